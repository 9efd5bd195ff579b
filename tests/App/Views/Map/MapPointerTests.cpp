// The map charts' pointer path over a scanned home: what a hover names, what a click or a double click
// does to the explorer's centre and selection, and what a tooltip says when the pointer rests.
#include <QtTest/QtTest>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/Staging.hpp"
#include "App/ViewCore/OverlaidTree.hpp"
#include "App/ViewCore/SunburstLayout.hpp"
#include "App/ViewCore/TreemapTile.hpp"
#include "App/Views/Charts/SunburstChartItem.hpp"
#include "App/Views/Charts/TreemapChartItem.hpp"
#include "App/Views/Map/SpaceExplorer.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

constexpr double side = 400;

// A home of one large folder (which frames its two files in the treemap), one file and ten tiny files
// that the sunburst folds into its smaller items.
void layOutHome(const std::string& home)
{
    test::makeFolder(home + "/big");
    test::writeFile(home + "/big/inner.bin", std::string(1'000'000, 'i'));
    test::writeFile(home + "/big/other.bin", std::string(400'000, 'o'));
    test::writeFile(home + "/file.bin", std::string(600'000, 'f'));
    for (int index = 0; index < 10; ++index)
        test::writeFile(home + "/tiny" + std::to_string(index), std::string(2000, 't'));
}

// The middle of the sunburst segment that `pick` chooses, as the chart lays it out now.
template <class Pick> std::optional<QPointF> segmentPoint(const SpaceExplorer& explorer, Pick pick)
{
    const SunburstLayout layout = SunburstLayout::build(explorer.center(),
        OverlaidTree(*explorer.tree(), explorer.scan()->overlay()), explorer.nodeColoring());
    for (const SunburstSegment& segment : layout.segments) {
        if (!pick(segment))
            continue;
        const auto geometry = SunburstGeometry::forSize(side, side, layout.maxDepth);
        const double radius = geometry.innerRadius(segment.depth) + geometry.ringWidth / 2;
        const double angle = (segment.start + segment.end) * std::numbers::pi;
        return QPointF(
            geometry.center.x + radius * std::sin(angle), geometry.center.y - radius * std::cos(angle));
    }
    return std::nullopt;
}

// The middle of the treemap tile of `node`.
std::optional<QPointF> tilePoint(const SpaceExplorer& explorer, std::int32_t node)
{
    const auto tiles = TreemapTile::build(explorer.center(), { 0, 0, side, side },
        OverlaidTree(*explorer.tree(), explorer.scan()->overlay()), explorer.nodeColoring());
    for (const TreemapTile& tile : tiles) {
        if (tile.node == node && !tile.framesChildren)
            return QPointF(tile.rect.x + tile.rect.width / 2, tile.rect.y + tile.rect.height / 2);
    }
    return std::nullopt;
}

} // namespace

class MapPointerTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        layOutHome(m_home.home());
        AppSettings().setHasCompletedOnboarding(true);
        m_app = std::make_unique<AppModel>();
        m_explorer.setApp(m_app.get());
        m_app->scanFolder(QByteArray::fromStdString(m_home.home()));
        QTRY_VERIFY_WITH_TIMEOUT(m_explorer.hasTree() && !m_app->cleanup()->isAnalyzing(), 30000);
        m_sunburst.setSize({ side, side });
        m_sunburst.setExplorer(&m_explorer);
        m_treemap.setSize({ side, side });
        m_treemap.setExplorer(&m_explorer);
    }

    void init()
    {
        m_explorer.zoom(0);
        m_sunburst.setProgress(1);
        m_explorer.select(node("tiny0"));
        m_sunburst.leave();
        m_treemap.leave();
    }

    void sunburstHoverAndClick_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QVariant>("hovered");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("inHole");
        QTest::addColumn<QString>("centerAfterClick");
        QTest::addColumn<QString>("selectedAfterClick");
        // A file is named and selected; a folder is named and zoomed into, with nothing selected.
        QTest::newRow("file") << "file.bin" << QVariant(*node("file.bin")) << "file.bin" << false << ""
                              << "file.bin";
        QTest::newRow("folder") << "big" << QVariant(*node("big")) << "big" << false << "big"
                                << "";
        // The smaller items are no node: named in the tooltip, hovered as nothing; a click clears.
        QTest::newRow("smaller items") << "smaller" << QVariant() << "Smaller items" << false << ""
                                       << "";
        // The hole at the root names nothing and has nothing to zoom out to: the selection stays.
        QTest::newRow("hole") << "hole" << QVariant() << "" << true << ""
                              << "tiny0";
        QTest::newRow("outside the rings") << "corner" << QVariant() << "" << false << ""
                                           << "";
    }

    void sunburstHoverAndClick()
    {
        QFETCH(QString, place);
        QFETCH(QVariant, hovered);
        QFETCH(QString, title);
        QFETCH(bool, inHole);
        QFETCH(QString, centerAfterClick);
        QFETCH(QString, selectedAfterClick);
        const QPointF point = placeOf(place);

        m_sunburst.hoverAt(point.x(), point.y());
        QCOMPARE(m_explorer.hovered(), hovered);
        QCOMPARE(m_sunburst.tooltip().title, title);
        QCOMPARE(m_sunburst.pointerInHole(), inHole);

        m_sunburst.clickAt(point.x(), point.y(), Qt::LeftButton);
        QCOMPARE(m_explorer.center(), centerAfterClick.isEmpty() ? 0 : *node(centerAfterClick));
        QCOMPARE(m_explorer.selected(),
            selectedAfterClick.isEmpty() ? QVariant() : QVariant(*node(selectedAfterClick)));
    }

    // A click in the hole goes back up and marks the folder it came from; while the zoom moves nothing
    // lies under the pointer, and the tooltip goes with the hit.
    void sunburstZoomsOutInTheHoleAndNamesNothingWhileMoving()
    {
        const QPointF folder = placeOf("big");
        m_sunburst.hoverAt(folder.x(), folder.y());
        QVERIFY(m_sunburst.tooltip().shown);
        m_sunburst.clickAt(folder.x(), folder.y(), Qt::LeftButton);
        QCOMPARE(m_explorer.center(), *node("big"));
        QCOMPARE(m_sunburst.progress(), 0.0); // not animated: the zoom waits at its start
        QVERIFY2(!m_sunburst.tooltip().shown, "a new centre leaves no tooltip");
        m_sunburst.hoverAt(folder.x(), folder.y());
        QCOMPARE(m_explorer.hovered(), QVariant());
        QVERIFY(!m_sunburst.tooltip().shown);

        m_sunburst.setProgress(1);
        const QPointF hole(side / 2, side / 2);
        m_sunburst.clickAt(hole.x(), hole.y(), Qt::LeftButton);
        QCOMPARE(m_explorer.center(), 0);
        QCOMPARE(m_explorer.selected(), QVariant(*node("big")));
    }

    // The secondary button names what lies there, for the menu, and leaves the selection alone; leaving
    // the chart names nothing.
    void secondaryClickHoversAndLeavingClears()
    {
        const QPointF file = placeOf("file.bin");
        m_sunburst.clickAt(file.x(), file.y(), Qt::RightButton);
        QCOMPARE(m_explorer.menuNode(), QVariant(*node("file.bin")));
        QCOMPARE(m_explorer.selected(), QVariant(*node("tiny0")));
        m_sunburst.leave();
        QCOMPARE(m_explorer.hovered(), QVariant());
        QVERIFY(!m_sunburst.tooltip().shown);
        QVERIFY(!m_sunburst.pointerInHole());
    }

    // The pointer rests while the hovered file goes into the tray: the tooltip says so without a move.
    void aRestingTooltipFollowsTheTray()
    {
        const QPointF file = placeOf("file.bin");
        m_sunburst.hoverAt(file.x(), file.y());
        QCOMPARE(m_sunburst.tooltip().categoryLine, QString());
        const std::string path = m_home.home() + "/file.bin";
        m_app->staging()->stage({ path }, "Map");
        QTRY_VERIFY_WITH_TIMEOUT(m_app->tray()->isStaged(path), 10000);
        QCOMPARE(m_sunburst.tooltip().categoryLine, QStringLiteral("In Cleanup tray"));
        QCOMPARE(m_explorer.hovered(), QVariant(*node("file.bin")));
        m_app->tray()->unstage({ path });
        QCOMPARE(m_sunburst.tooltip().categoryLine, QString());
    }

    // A click selects a tile (nothing outside every tile); a double click on a file in a framed folder
    // zooms into the folder.
    void treemapClickSelectsAndDoubleClickZooms()
    {
        const auto inner = tilePoint(m_explorer, *node("big/inner.bin"));
        QVERIFY(inner);
        m_treemap.hoverAt(inner->x(), inner->y());
        QCOMPARE(m_explorer.hovered(), QVariant(*node("big/inner.bin")));
        QCOMPARE(m_treemap.tooltip().title, QStringLiteral("inner.bin"));
        m_treemap.clickAt(inner->x(), inner->y(), Qt::LeftButton);
        QCOMPARE(m_explorer.selected(), QVariant(*node("big/inner.bin")));
        QCOMPARE(m_explorer.center(), 0);

        m_treemap.hoverAt(-5, 5);
        QCOMPARE(m_explorer.hovered(), QVariant());
        QVERIFY(!m_treemap.tooltip().shown);
        m_treemap.clickAt(-5, 5, Qt::LeftButton);
        QCOMPARE(m_explorer.selected(), QVariant());

        m_treemap.doubleClickAt(inner->x(), inner->y());
        QCOMPARE(m_explorer.center(), *node("big"));
    }

private:
    [[nodiscard]] std::optional<std::int32_t> node(const QString& relative) const
    {
        return m_explorer.tree()->node(m_home.home() + "/" + relative.toStdString());
    }

    // A point of the sunburst: over an item (by its path), its smaller items, the hole or a corner.
    [[nodiscard]] QPointF placeOf(const QString& place) const
    {
        if (place == "hole")
            return { side / 2, side / 2 };
        if (place == "corner")
            return { 2, 2 };
        const std::optional<std::int32_t> item = place == "smaller" ? std::optional(-1) : node(place);
        const auto point = segmentPoint(m_explorer,
            [&](const SunburstSegment& segment) { return segment.depth == 1 && segment.node == item; });
        if (!point)
            qFatal("no segment for %s", qPrintable(place));
        return *point;
    }

    test::TemporaryHome m_home;
    std::unique_ptr<AppModel> m_app;
    SpaceExplorer m_explorer;
    SunburstChartItem m_sunburst;
    TreemapChartItem m_treemap;
};

QTEST_MAIN(MapPointerTests)
#include "MapPointerTests.moc"
