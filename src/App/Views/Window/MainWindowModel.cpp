#include "MainWindowModel.hpp"

#include <QLocale>

#include <algorithm>

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/ScanTargetText.hpp"

namespace spacehound {

namespace {

QString byteText(std::uint64_t bytes)
{
    return ModelText::bytes(bytes);
}

QVariantList numbers(std::initializer_list<int> values)
{
    QVariantList list;
    for (const int value : values)
        list.append(value);
    return list;
}

QVariantMap group(const QString& title, std::initializer_list<int> sections)
{
    return { { QStringLiteral("title"), title }, { QStringLiteral("sections"), numbers(sections) } };
}

} // namespace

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
    followMountedVolumes();
    // The app model read the startup disk as it was made; the other volumes are read now.
    m_app.refreshVolumes();
}

MainWindowModel::~MainWindowModel() = default;

QVariantList MainWindowModel::sidebarGroups()
{
    // Section numbers follow the app model's AppSection order: overview 0 … history 8.
    return { group(QString(), { 0 }), group(QStringLiteral("Why is my disk full?"), { 1, 2, 3 }),
        group(QStringLiteral("Make room"), { 4, 5, 6, 7 }), group(QStringLiteral("What changed"), { 8 }) };
}

int MainWindowModel::sectionBeside(int section, int step)
{
    // The sidebar lists the sections in their case order, so a row's neighbours are the numbers beside it.
    int count = 0;
    for (const QVariant& group : sidebarGroups())
        count += static_cast<int>(group.toMap().value(QStringLiteral("sections")).toList().size());
    return std::clamp(section + step, 0, count - 1);
}

QVariantMap MainWindowModel::volumeBlock(const VolumeInfo& volume)
{
    const double total = volume.totalCapacity == 0 ? 1.0 : static_cast<double>(volume.totalCapacity);
    return { { QStringLiteral("name"), QString::fromStdString(volume.name) },
        { QStringLiteral("symbol"),
            volume.isInternal ? QStringLiteral("internaldrive") : QStringLiteral("externaldrive") },
        { QStringLiteral("fraction"), static_cast<double>(volume.usedCapacity()) / total },
        { QStringLiteral("text"),
            byteText(volume.availableCapacity) + QStringLiteral(" free of ")
                + byteText(volume.totalCapacity) } };
}

QVariantMap MainWindowModel::volumeBlock() const
{
    const std::optional<VolumeInfo>& volume = m_scan.volume() ? m_scan.volume() : m_app.startupDisk();
    return volume ? volumeBlock(*volume) : QVariantMap();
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
    QVariantList others;
    for (const VolumeInfo& volume : m_app.mountedVolumes()) {
        if (volume.mountPath == "/")
            continue;
        others.append(QVariantMap { { QStringLiteral("name"), QString::fromStdString(volume.name) },
            { QStringLiteral("symbol"),
                volume.isNetwork ? QStringLiteral("network") : QStringLiteral("externaldrive") },
            { QStringLiteral("path"), ModelText::exactBytes(volume.mountPath) } });
    }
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
