#include "ChartFixture.hpp"

#include <QColor>
#include <QPointer>
#include <QQmlEngine>

#include <string>

#include "App/Models/ModelText.hpp"
#include "App/Views/Charts/MapChartItem.hpp"
#include "App/Views/ViewKit.hpp"
#include "ViewTestSupport.hpp"
#include "support/SampleHome.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {

ChartFixture::ChartFixture(QObject* parent)
    : QObject(parent)
{
    test::layOutSampleHome(m_folder.path());
    m_otherTree = test::makeTree("/other", 0, 0, {});
    connect(&m_scan, &ScanModel::treeChanged, this, &ChartFixture::buildColoring);
}

void ChartFixture::start()
{
    m_scan.start(ScanTarget::folder(m_folder.path()), {});
}

void ChartFixture::buildColoring()
{
    const auto& tree = m_scan.tree();
    if (!tree)
        return;
    const std::string root = m_folder.path();
    const auto coloring = std::make_shared<const MapColoring>(MapColoring { tree,
        NodeColoring::build(*tree,
            { { root + "/Projects/stale-app/node_modules", ReclaimCategory::developer },
                { root + "/.cache", ReclaimCategory::caches } },
            { { root + "/Downloads/old-installer.zip", ReclaimCategory::oldDownloads } }) });
    m_coloring = QVariant::fromValue<SharedColoring>(coloring);
    ++m_scansFinished;
    Q_EMIT coloringChanged();
}

int ChartFixture::nodeAt(const QString& relativePath) const
{
    const auto& tree = m_scan.tree();
    if (!tree)
        return -1;
    const auto node = tree->node(m_folder.path() + "/" + relativePath.toStdString());
    return node ? *node : -1;
}

QVariant ChartFixture::trashColoring(int node, bool forScannedTree) const
{
    MapColoring coloring { forScannedTree ? m_scan.tree() : m_otherTree, {} };
    coloring.coloring.categories[node] = ReclaimCategory::trash;
    return QVariant::fromValue<SharedColoring>(std::make_shared<const MapColoring>(std::move(coloring)));
}

QVariantMap ChartFixture::rootVolume() const
{
    const auto volume = VolumeInfo::forPath("/");
    if (!volume)
        return {};
    return { { "totalCapacity", QVariant::fromValue(volume->totalCapacity) },
        { "availableCapacity", QVariant::fromValue(volume->availableCapacity) },
        { "availableForImportantUsage", QVariant::fromValue(volume->availableForImportantUsage) } };
}

double ChartFixture::rootBytes() const
{
    const auto& tree = m_scan.tree();
    return tree ? static_cast<double>(tree->allocatedSize(0)) : 0;
}

QVariantList ChartFixture::barSegments() const
{
    const auto& tree = m_scan.tree();
    QVariantList segments;
    if (!tree)
        return segments;
    const double opacities[] = { 0.92, 0.72, 0.56, 0.42, 0.30, 0.22 };
    int position = 0;
    for (const std::int32_t child : tree->children(0)) {
        QColor colour(0x2D4DF5);
        colour.setAlphaF(static_cast<float>(opacities[std::min(position++, 5)]));
        segments.append(QVariantMap { { "id", child }, { "title", ModelText::display(tree->name(child)) },
            { "bytes", static_cast<double>(tree->allocatedSize(child)) }, { "color", colour } });
    }
    return segments;
}

// The fixture lives as long as the test file's engine: the scan model must go while Qt's thread pool,
// which frees its tree, still runs, and the application object outlives it.
void setUpViewTest(QQmlEngine& engine)
{
    static QPointer<ChartFixture> fixture;
    if (!fixture) {
        fixture = new ChartFixture(&engine);
        qmlRegisterSingletonInstance("SpacehoundTest", 1, 0, "ChartFixture", fixture.data());
    }
}

} // namespace spacehound
