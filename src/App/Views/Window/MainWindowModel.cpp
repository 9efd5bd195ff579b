/*
 * Works out what the window shows around its page from the app model, its scan and its cleanup
 * tray, whose change signals the constructor ties to this object's own. The volume block, the
 * tooltip and the tray texts are computed afresh on each read, so a signal only has to say that a
 * value may differ. The scan menu's volumes are the exception: they are kept as a list and
 * replaced when a new reading differs. The volume block prefers the scan's volume, and a change of
 * the startup disk is passed on only while the scan has none.
 */
#include "MainWindowModel.hpp"

#include <QLocale>

#include <algorithm>

#include "App/Models/CleanupTray.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/ViewCore/ScanTargetText.hpp"

namespace spacehound {

namespace {

QString byteText(std::uint64_t bytes)
{
    return ModelText::bytes(bytes);
}

} // namespace

// The scan and the tray are dereferenced here and kept as references, so the app model must
// already have both, and all three must outlive this object.
MainWindowModel::MainWindowModel(AppModel& app, QObject* parent)
    : QObject(parent)
    , m_app(app)
    , m_scan(*app.scan())
    , m_tray(*app.tray())
{
    connect(&m_scan, &ScanModel::volumeChanged, this, &MainWindowModel::volumeBlockChanged);
    connect(&m_app, &AppModel::startupDiskChanged, this, &MainWindowModel::followStartupDisk);
    connect(&m_app, &AppModel::mountedVolumesChanged, this, &MainWindowModel::followMountedVolumes);
    connect(&m_scan, &ScanModel::targetChanged, this, &MainWindowModel::scanningTooltipChanged);
    connect(&m_tray, &CleanupTray::itemsChanged, this, &MainWindowModel::trayChanged);
    // Connecting does not replay earlier changes, so the list is first filled from what the app
    // model already holds.
    followMountedVolumes();
    // The app model read the startup disk as it was made; the other volumes are read now.
    m_app.refreshVolumes();
}

MainWindowModel::~MainWindowModel() = default;

QList<SidebarGroup> MainWindowModel::sidebarGroups()
{
    // Section numbers follow the app model's AppSection order: overview 0 … history 8.
    return { { QString(), { 0 } }, { QStringLiteral("Why is my disk full?"), { 1, 2, 3 } },
        { QStringLiteral("Make room"), { 4, 5, 6, 7 } }, { QStringLiteral("What changed"), { 8 } } };
}

int MainWindowModel::sectionBeside(int section, int step)
{
    // The sidebar lists the sections in their case order, so a row's neighbours are the numbers beside it.
    int count = 0;
    for (const SidebarGroup& group : sidebarGroups())
        count += static_cast<int>(group.sections.size());
    // With nine sections the result stays within 0 to 8: a step of 1 from 8 gives 8, and a step of
    // -1 from 0 gives 0.
    return std::clamp(section + step, 0, count - 1);
}

VolumeBlock MainWindowModel::volumeBlock(const VolumeInfo& volume)
{
    // Dividing by 1 instead of 0 keeps the fraction finite for a volume that reports no capacity.
    const double total = volume.totalCapacity == 0 ? 1.0 : static_cast<double>(volume.totalCapacity);
    return { .valid = true,
        .name = QString::fromStdString(volume.name),
        .symbol = volume.isInternal ? QStringLiteral("internaldrive") : QStringLiteral("externaldrive"),
        .fraction = static_cast<double>(volume.usedCapacity()) / total,
        .text
        = byteText(volume.availableCapacity) + QStringLiteral(" free of ") + byteText(volume.totalCapacity) };
}

VolumeBlock MainWindowModel::volumeBlock() const
{
    const std::optional<VolumeInfo>& volume = m_scan.volume() ? m_scan.volume() : m_app.startupDisk();
    return volume ? volumeBlock(*volume) : VolumeBlock();
}

QString MainWindowModel::targetName(const ScanTarget& target)
{
    return ModelText::display(scanPlaceName(target));
}

QString MainWindowModel::scanningTooltip() const
{
    const QString scanning = QStringLiteral("Scanning");
    return m_scan.target() ? scanning + QLatin1Char(' ') + targetName(*m_scan.target()) : scanning;
}

QString MainWindowModel::trayTitle() const
{
    // The number of items decides, not their size, so a tray holding only empty files still reads
    // as staged.
    return m_tray.count() == 0 ? QStringLiteral("Cleanup tray") : trayBadge() + QStringLiteral(" staged");
}

QString MainWindowModel::trayBadge() const
{
    return byteText(m_tray.totalBytes());
}

void MainWindowModel::refreshVolumes()
{
    m_app.refreshStartupDisk();
    m_app.refreshVolumes();
}

void MainWindowModel::followStartupDisk()
{
    if (!m_scan.volume())
        Q_EMIT volumeBlockChanged();
}

void MainWindowModel::followMountedVolumes()
{
    QList<MenuVolume> others;
    for (const VolumeInfo& volume : m_app.mountedVolumes()) {
        if (volume.mountPath == "/")
            continue;
        // The name is decoded as UTF-8 for display, while the path stays bytes because a Linux
        // path need not be valid UTF-8.
        others.append({ QString::fromStdString(volume.name),
            volume.isNetwork ? QStringLiteral("network") : QStringLiteral("externaldrive"),
            ModelText::exactBytes(volume.mountPath) });
    }
    // Equality covers name, symbol, path and order, so a renamed volume or a new order also
    // announces a change.
    if (others != m_otherVolumes) {
        m_otherVolumes = others;
        Q_EMIT otherVolumesChanged();
    }
}

QString MainWindowModel::countText(qint64 count) const
{
    return QLocale().toString(count);
}

} // namespace spacehound
