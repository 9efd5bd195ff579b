#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "App/Shell/AppModel.hpp"

namespace spacehound {

// What the main window shows around its page that is worked out rather than bound: the sidebar's groups,
// the footer's volume block, the toolbar's scanning tooltip and tray button title, and the volumes of the
// scan menu. The singleton "MainWindowModel", made in main() (or a test's setup) over the app model, whose
// volumes it shows: they are read off the main thread, so a hung network mount never stalls the window.
class MainWindowModel : public QObject {
    Q_OBJECT
    // The four sidebar groups: [{"title" (empty for none), "sections": [section numbers in case order]}].
    Q_PROPERTY(QVariantList sidebarGroups READ sidebarGroups CONSTANT)
    // The footer's volume block, {"name", "symbol", "fraction", "text"}; empty when no volume is known.
    Q_PROPERTY(QVariantMap volumeBlock READ volumeBlock NOTIFY volumeBlockChanged)
    Q_PROPERTY(QString scanningTooltip READ scanningTooltip NOTIFY scanningTooltipChanged)
    Q_PROPERTY(QString trayTitle READ trayTitle NOTIFY trayChanged)
    Q_PROPERTY(QString trayBadge READ trayBadge NOTIFY trayChanged)
    // The scan menu's volumes, the startup disk left out: [{"name", "symbol", "path" (exact bytes)}].
    Q_PROPERTY(QVariantList otherVolumes READ otherVolumes NOTIFY otherVolumesChanged)

public:
    explicit MainWindowModel(AppModel& app, QObject* parent = nullptr);
    ~MainWindowModel() override;

    [[nodiscard]] static QVariantList sidebarGroups();
    [[nodiscard]] QVariantMap volumeBlock() const;
    [[nodiscard]] QString scanningTooltip() const;
    [[nodiscard]] QString trayTitle() const;
    [[nodiscard]] QString trayBadge() const;
    [[nodiscard]] QVariantList otherVolumes() const { return m_otherVolumes; }

    // Has the startup disk and the mounted volumes read again, in the background.
    Q_INVOKABLE void refreshVolumes();
    // The section `step` rows below `section` in the sidebar (above for a negative step), kept within it.
    Q_INVOKABLE [[nodiscard]] static int sectionBeside(int section, int step);
    // A whole number as the sidebar's count badge shows it.
    Q_INVOKABLE [[nodiscard]] QString countText(qint64 count) const;

    // "Home folder", "Whole Computer", or a folder's name.
    [[nodiscard]] static QString targetName(const ScanTarget& target);
    // The footer's block for `volume`.
    [[nodiscard]] static QVariantMap volumeBlock(const VolumeInfo& volume);

Q_SIGNALS:
    void volumeBlockChanged();
    void scanningTooltipChanged();
    void trayChanged();
    void otherVolumesChanged();

private:
    void followStartupDisk();
    void followMountedVolumes();

    AppModel& m_app;
    ScanModel& m_scan;
    CleanupTray& m_tray;
    QVariantList m_otherVolumes;
};

} // namespace spacehound
