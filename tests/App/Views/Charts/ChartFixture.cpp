/*
 * Scans a sample home with the real app model and hands the charts values read from the resulting
 * tree. The home is laid out before the app is made, and each tree change emits scanned(), which
 * makes QML read the bar segments and the root's size again. Until a tree exists those two are
 * empty and zero.
 */
#include "ChartFixture.hpp"

#include <QColor>

#include <string>

#include "App/Models/CleanupTray.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/Staging.hpp"
#include "App/Views/ViewKit.hpp"
#include "ViewTestSupport.hpp"
#include "support/SampleHome.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound {

ChartFixture::ChartFixture()
{
    test::layOutSampleHome(homePath());
    makeApp();
    connect(app().scan(), &ScanModel::treeChanged, this, [this] {
        // The signal can also come without a tree; that notifies QML but is not counted as a scan.
        if (app().scan()->tree())
            ++m_scansFinished;
        Q_EMIT scanned();
    });
}

void ChartFixture::stageAsTrash(const QString& relative, bool staged)
{
    if (staged)
        app().staging()->stage({ at(relative) }, "Map", ReclaimCategory::trash);
    else
        app().tray()->unstage({ at(relative) });
}

VolumeDetails ChartFixture::rootVolume() const
{
    return VolumeDetails(VolumeInfo::forPath("/"));
}

double ChartFixture::rootBytes() const
{
    const auto& tree = app().scan()->tree();
    // Node 0 is the root. The size becomes a double because QML numbers are doubles, exact up to
    // 2^53 bytes.
    return tree ? static_cast<double>(tree->allocatedSize(0)) : 0;
}

QVariantList ChartFixture::barSegments() const
{
    const auto& tree = app().scan()->tree();
    QVariantList segments;
    if (!tree)
        return segments;
    const double opacities[] = { 0.92, 0.72, 0.56, 0.42, 0.30, 0.22 };
    int position = 0;
    for (const std::int32_t child : tree->children(0)) {
        QColor colour(0x2D4DF5);
        // The first six children fade from 0.92 to 0.22; the seventh has position 6, is held at
        // index 5 and stays at 0.22.
        colour.setAlphaF(static_cast<float>(opacities[std::min(position++, 5)]));
        segments.append(QVariantMap { { "id", child }, { "title", ModelText::display(tree->name(child)) },
            { "bytes", static_cast<double>(tree->allocatedSize(child)) }, { "color", colour } });
    }
    return segments;
}

void setUpViewTest(QQmlEngine&)
{
    publishAppFixture<ChartFixture>("ChartFixture", HomePlace::systemTemporary);
}

} // namespace spacehound
