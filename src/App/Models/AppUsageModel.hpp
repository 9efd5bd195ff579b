#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/RowListModel.hpp"
#include "SystemMonitor/MonitorService.hpp"

namespace spacehound {

// Live usage for the applications page: which applications are running now, and the processor and memory
// history of the one application the page shows. While sampling, the monitor service takes a reading every
// interval on its own thread; each reading refreshes the running set and the shown history here. Owned by
// the app model, on the main thread; the readings are awaited on a thread of the model's own.
class AppUsageModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* history READ historyList CONSTANT)
    Q_PROPERTY(QStringList running READ runningList NOTIFY runningChanged)
    Q_PROPERTY(bool isSampling READ isSampling NOTIFY isSamplingChanged)
    Q_PROPERTY(QString bundleID READ bundleIDText WRITE setBundleIDText NOTIFY bundleIDChanged)

public:
    // The roles of its list, named by its table of fields.
    enum PointRole {
        PointDateRole = Qt::UserRole + 1,
        PointCpuPercentRole,
        PointMemoryBytesRole,
    };

    static constexpr int historyLimit = 3600; // points kept per application: an hour of readings

    using Point = MonitorService::AppUsagePoint;

    // `interval` is the time between readings while sampling.
    explicit AppUsageModel(std::shared_ptr<MonitorService> service,
        std::chrono::milliseconds interval = std::chrono::seconds(1), QObject* parent = nullptr);
    // Stops sampling.
    ~AppUsageModel() override;

    // The monitor service the app model gives this model: `historyLimit` points per application, the
    // running applications being the processes inside the applications installed for `home` (the system's
    // places under `systemRoot`, empty on a real system).
    [[nodiscard]] static std::shared_ptr<MonitorService> makeMonitorService(
        const std::string& home, const std::string& systemRoot = {});

    // Starts taking readings; nothing while sampling.
    Q_INVOKABLE void startSampling();
    // Stops taking readings: none is recorded or shown after this returns.
    Q_INVOKABLE void stopSampling();
    // Brings `history` up to date for the shown application: empty at once without one, else fetched from
    // the service and shown if that application is still the one shown.
    void refreshHistory();

    [[nodiscard]] const std::vector<Point>& history() const { return m_history.rows(); }
    [[nodiscard]] const std::set<std::string>& running() const { return m_running; }
    [[nodiscard]] bool isSampling() const { return m_isSampling; }
    [[nodiscard]] const std::optional<std::string>& bundleID() const { return m_bundleID; }
    // A different value is stored and its history fetched; the same value does nothing.
    void setBundleID(std::optional<std::string> bundleID);

    [[nodiscard]] QAbstractItemModel* historyList() { return &m_history; }
    [[nodiscard]] QStringList runningList() const;
    [[nodiscard]] QString bundleIDText() const;
    // "" means no application.
    void setBundleIDText(const QString& bundleID);
    Q_INVOKABLE bool isRunning(const QString& bundleID) const;

Q_SIGNALS:
    void historyChanged();
    void runningChanged();
    void isSamplingChanged();
    void bundleIDChanged();

private:
    void applyReading(std::uint64_t sampling, std::set<std::string> running);
    void setIsSampling(bool isSampling);

    std::shared_ptr<MonitorService> m_service;
    std::chrono::milliseconds m_interval;
    RowFieldListModel<AppUsageModel, Point> m_history;
    std::set<std::string> m_running;
    bool m_isSampling = false;
    std::optional<std::string> m_bundleID;
    // Readings of a stream that was stopped are not shown.
    std::uint64_t m_samplingNumber = 0;
    MainThreadPoster m_poster;
    BackgroundTask m_historyTask;
    std::jthread m_sampler; // awaits the readings; stopped and joined before the poster goes
};

} // namespace spacehound
