#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "App/Models/ScanValues.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/WindowState.hpp"

namespace spacehound {

// What the tray's panel shows and does: the startup disk's free space and name, what the suggestions could
// free, what waits in the cleanup tray, a running scan's count, and the four actions (a quick scan of the
// home folder, the main window, the review, quit). Everything is read from the app model's models as they
// change; the app model reads the disk again, off the main thread, each time the panel opens. The same
// actions serve the tray icon's menu. Made in main() (or a test's setup) over the app model; main thread.
class MenuBarModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString freeText READ freeText NOTIFY diskChanged)
    Q_PROPERTY(QString diskName READ diskName NOTIFY diskChanged)
    Q_PROPERTY(QString reclaimableText READ reclaimableText NOTIFY reclaimableChanged)
    // The ring's inputs, as a DiskBreakdownModel takes them: the disk (empty when "/" cannot be read) and
    // the current analysis's bytes by a category's raw value (empty without one).
    Q_PROPERTY(spacehound::VolumeDetails volume READ volume NOTIFY diskChanged)
    Q_PROPERTY(QVariantMap categoryBytes READ categoryBytes NOTIFY reclaimableChanged)
    Q_PROPERTY(QString trayText READ trayText NOTIFY trayChanged)
    Q_PROPERTY(bool hasTrayItems READ hasTrayItems NOTIFY trayChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY scanChanged)
    Q_PROPERTY(QString scanningText READ scanningText NOTIFY scanChanged)

public:
    explicit MenuBarModel(AppModel& model, QObject* parent = nullptr);
    ~MenuBarModel() override;

    // The name the disk goes by when "/" cannot be read.
    static constexpr const char* unknownDiskName = "Disk";

    // "120.5 GB free"; "0 bytes free" when "/" cannot be read.
    [[nodiscard]] QString freeText() const;
    [[nodiscard]] QString diskName() const;
    [[nodiscard]] const std::optional<VolumeInfo>& disk() const { return m_model.startupDisk(); }
    [[nodiscard]] QString reclaimableText() const;
    [[nodiscard]] VolumeDetails volume() const { return VolumeDetails(disk()); }
    [[nodiscard]] QVariantMap categoryBytes() const;
    // "Empty", or the tray's total.
    [[nodiscard]] QString trayText() const;
    [[nodiscard]] bool hasTrayItems() const;
    [[nodiscard]] bool isScanning() const;
    // "Scanning · 12,345 files", the count grouped as the locale groups it.
    [[nodiscard]] QString scanningText() const;

    // Has the startup disk read again, in the background; diskChanged follows when it changed.
    Q_INVOKABLE void refreshDisk();

    // Scans the home folder, whatever the default target is; nothing while a scan runs.
    Q_INVOKABLE void quickScan();
    // The overview in the main window, which comes forward.
    Q_INVOKABLE void openSpacehound();
    // The suggestions in the main window, which comes forward, with the review over them when anything is
    // staged.
    Q_INVOKABLE void reviewCleanup();
    // Asks the program to end, as File ▸ Quit does.
    Q_INVOKABLE void quit();

Q_SIGNALS:
    void diskChanged();
    void reclaimableChanged();
    void trayChanged();
    void scanChanged();
    // The main window is to be shown and brought in front.
    void mainWindowRequested();
    void quitRequested();
    // One of the actions ran: the panel closes.
    void actionTaken();

private:
    void showPage(WindowState::AppSection section);

    AppModel& m_model;
};

} // namespace spacehound
