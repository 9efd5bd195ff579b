#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace spacehound {

// Whether the program may read the places a system privacy setting guards (what the pages call Full Disk
// Access), kept current while the user might be changing it: judged when the model is made, each time the
// application becomes active, and every 2 s while polling. Linux has no such setting, so the standard
// probe always answers granted. Owned by the app model; main thread only.
class AccessModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasFullDiskAccess READ hasFullDiskAccess NOTIFY hasFullDiskAccessChanged)
    Q_PROPERTY(bool isPolling READ isPolling NOTIFY isPollingChanged)

public:
    using Probe = std::function<bool()>;

    static constexpr int pollIntervalMs = 2000;

    // The standard probe: granted, since nothing on Linux withholds it.
    [[nodiscard]] static bool probeFullDiskAccess();

    // Judges access at once with `probe` (the standard probe when empty).
    explicit AccessModel(QObject* parent = nullptr);
    AccessModel(Probe probe, QObject* parent);

    [[nodiscard]] bool hasFullDiskAccess() const { return m_hasFullDiskAccess; }
    [[nodiscard]] bool isPolling() const { return m_poll.isActive(); }

    // Judges again now and then every 2 s, until stopPolling(); nothing when already polling.
    Q_INVOKABLE void startPolling();
    Q_INVOKABLE void stopPolling();
    // Judges again; the application calls it each time it becomes active.
    Q_INVOKABLE void applicationBecameActive();

Q_SIGNALS:
    void hasFullDiskAccessChanged();
    void isPollingChanged();

private:
    void judge();

    Probe m_probe;
    bool m_hasFullDiskAccess = false;
    QTimer m_poll;
};

} // namespace spacehound
