#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "App/Shell/AppModel.hpp"

namespace spacehound {

// A group of the sidebar: its title (empty for none) and its sections' numbers, in case order.
struct SidebarGroup {
    Q_GADGET
    QML_VALUE_TYPE(sidebarGroup)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QList<int> sections MEMBER sections CONSTANT)

public:
    QString title;
    QList<int> sections;

    friend bool operator==(const SidebarGroup&, const SidebarGroup&) = default;
};

// The sidebar footer's block for a volume; not `valid` while no volume is known.
struct VolumeBlock {
    Q_GADGET
    QML_VALUE_TYPE(volumeBlock)
    Q_PROPERTY(bool valid MEMBER valid CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    // The used share of the volume, 0 to 1.
    Q_PROPERTY(double fraction MEMBER fraction CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)

public:
    bool valid = false;
    QString name;
    QString symbol;
    double fraction = 0;
    QString text;

    friend bool operator==(const VolumeBlock&, const VolumeBlock&) = default;
};

// A volume of the scan menu: its name, its symbol and its mount path as exact bytes.
struct MenuVolume {
    Q_GADGET
    QML_VALUE_TYPE(menuVolume)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString symbol MEMBER symbol CONSTANT)
    Q_PROPERTY(QByteArray path MEMBER path CONSTANT)

public:
    QString name;
    QString symbol;
    QByteArray path;

    friend bool operator==(const MenuVolume&, const MenuVolume&) = default;
};

// What the main window shows around its page that is worked out rather than bound: the sidebar's groups,
// the footer's volume block, the toolbar's scanning tooltip and tray button title, and the volumes of the
// scan menu. The singleton "MainWindowModel", made in main() (or a test's setup) over the app model, whose
// volumes it shows: they are read off the main thread, so a hung network mount never stalls the window.
class MainWindowModel : public QObject {
    Q_OBJECT
    // The four sidebar groups.
    Q_PROPERTY(QList<spacehound::SidebarGroup> sidebarGroups READ sidebarGroups CONSTANT)
    // The footer's volume block: the scanned volume's, else the startup disk's.
    Q_PROPERTY(spacehound::VolumeBlock volumeBlock READ volumeBlock NOTIFY volumeBlockChanged)
    Q_PROPERTY(QString scanningTooltip READ scanningTooltip NOTIFY scanningTooltipChanged)
    Q_PROPERTY(QString trayTitle READ trayTitle NOTIFY trayChanged)
    Q_PROPERTY(QString trayBadge READ trayBadge NOTIFY trayChanged)
    // The scan menu's volumes, the startup disk left out.
    Q_PROPERTY(QList<spacehound::MenuVolume> otherVolumes READ otherVolumes NOTIFY otherVolumesChanged)

public:
    explicit MainWindowModel(AppModel& app, QObject* parent = nullptr);
    ~MainWindowModel() override;

    [[nodiscard]] static QList<SidebarGroup> sidebarGroups();
    [[nodiscard]] VolumeBlock volumeBlock() const;
    [[nodiscard]] QString scanningTooltip() const;
    [[nodiscard]] QString trayTitle() const;
    [[nodiscard]] QString trayBadge() const;
    [[nodiscard]] QList<MenuVolume> otherVolumes() const { return m_otherVolumes; }

    // Has the startup disk and the mounted volumes read again, in the background.
    Q_INVOKABLE void refreshVolumes();
    // The section `step` rows below `section` in the sidebar (above for a negative step), kept within it.
    Q_INVOKABLE [[nodiscard]] static int sectionBeside(int section, int step);
    // A whole number as the sidebar's count badge shows it.
    Q_INVOKABLE [[nodiscard]] QString countText(qint64 count) const;

    // "Home folder", "Whole Computer", or a folder's name.
    [[nodiscard]] static QString targetName(const ScanTarget& target);
    // The footer's block for `volume`.
    [[nodiscard]] static VolumeBlock volumeBlock(const VolumeInfo& volume);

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
    QList<MenuVolume> m_otherVolumes;
};

} // namespace spacehound
