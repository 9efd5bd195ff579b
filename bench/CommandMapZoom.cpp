// spacehound-bench map-zoom ROOT [--size WxH] [--zooms N]: scans ROOT through the app model, opens the map
// page in a window of the given size (default 1320x860) drawn by Qt Quick's software renderer (offscreen
// unless QT_QPA_PLATFORM says otherwise), then N times (default 10) clicks the largest folder of the first
// ring and, once that zoom has settled, the hole. It measures each click until the first frame after it is
// on screen, and each frame the zooms draw (polish, sync, paint and flush), and prints
// {"nodes","zooms","frames","click_to_frame_ms","click_to_frame_p95_ms","click_to_frame_max_ms","frame_ms",
// "frame_p95_ms","frame_max_ms"} (medians, 95th percentiles and maxima over both directions).
// Settings and data go to a temporary home, so the developer's own are left alone.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "App/Models/ScanModel.hpp"
#include "App/ViewCore/OverlaidTree.hpp"
#include "App/ViewCore/SunburstLayout.hpp"
#include "App/Views/Map/SpaceExplorer.hpp"
#include "App/Views/ViewKit.hpp"
#include "Bench.hpp"
#include "SunburstChartItem.hpp"
#include "ViewBench.hpp"
#include "ViewCommands.hpp"

namespace spacehound::bench {
namespace {

constexpr const char* mapPage = R"(
    MapPage {
        id: page
        anchors.fill: parent
        presenter: SpaceExplorer {
            app: AppModel
        }
    }
)";

// The window's point in the middle of the first ring's largest folder, or none when it has no folder.
std::optional<QPointF> largestFolderPoint(const SpaceExplorer& explorer, const SunburstChartItem& chart)
{
    const auto* overlay = &explorer.scan()->overlay();
    const SunburstLayout layout
        = SunburstLayout::build(explorer.center(), OverlaidTree(*explorer.tree(), *overlay), {});
    const SunburstSegment* largest = nullptr;
    for (const SunburstSegment& segment : layout.segments) {
        if (segment.depth == 1 && segment.isDirectory && (!largest || segment.size > largest->size))
            largest = &segment;
    }
    if (!largest)
        return std::nullopt;
    const auto geometry = SunburstGeometry::forSize(chart.width(), chart.height(), layout.maxDepth);
    const double radius = geometry.innerRadius(1) + geometry.ringWidth / 2;
    const double angle = (largest->start + largest->end) * std::numbers::pi;
    const QPointF local(
        geometry.center.x + radius * std::sin(angle), geometry.center.y - radius * std::cos(angle));
    return chart.mapToScene(local);
}

void click(QQuickWindow& window, QPointF point)
{
    for (const auto type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, point, point, window.mapToGlobal(point), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }
}

struct ZoomTimes {
    std::vector<double> clickToFrameMs;
    std::vector<double> frameMs;
};

// Clicks, then records the time to the first frame and every frame until the zoom has settled and been
// drawn. False when the click started no zoom or the zoom did not finish.
bool zoomOnce(QQuickWindow& window, const SunburstChartItem& chart, QPointF point, const FrameClock& clock,
    ZoomTimes& times)
{
    const std::size_t first = clock.count();
    const double clicked = monotonicSeconds();
    click(window, point);
    if (chart.transitionName() == QLatin1String("none"))
        return false;
    // The last frame is the first one that began after the zoom settled.
    std::optional<std::size_t> settledAt;
    const bool finished = runUntil([&] {
        if (!settledAt && chart.progress() >= 1)
            settledAt = clock.count();
        return settledAt && clock.count() > *settledAt;
    });
    if (!finished || clock.count() == first)
        return false;
    times.clickToFrameMs.push_back((clock.frames()[first].end - clicked) * 1000);
    for (std::size_t index = first; index <= *settledAt; ++index)
        times.frameMs.push_back(clock.frames()[index].ms);
    return true;
}

struct Options {
    std::string root;
    int width = 1320;
    int height = 860;
    int zooms = 10;
};

std::optional<Options> parse(const Arguments& arguments)
{
    const Arguments roots = positional(arguments, { "--size", "--zooms" });
    Options options;
    if (roots.size() != 1)
        return std::nullopt;
    options.root = roots[0];
    if (const auto size = option(arguments, "--size");
        size && !parseSize(*size, options.width, options.height))
        return std::nullopt;
    if (const auto zooms = option(arguments, "--zooms")) {
        options.zooms = positiveCount(*zooms).value_or(0);
        if (options.zooms < 1)
            return std::nullopt;
    }
    return options;
}

int fail(const char* why)
{
    std::fprintf(stderr, "spacehound-bench map-zoom: %s\n", why);
    return 1;
}

SpaceExplorer* explorerOf(const PageWindow& map)
{
    return map.page->property("presenter").value<SpaceExplorer*>();
}

SunburstChartItem* chartOf(const PageWindow& map)
{
    auto* view = map.page->property("explorerView").value<QQuickItem*>();
    auto* pane = view ? view->property("pane").value<QQuickItem*>() : nullptr;
    return pane ? pane->property("chart").value<SunburstChartItem*>() : nullptr;
}

void emitFigures(const ZoomTimes& times, const ScanTree& tree)
{
    const Figures click = figuresOf(times.clickToFrameMs);
    const Figures frame = figuresOf(times.frameMs);
    emit({ { "nodes", tree.nodeCount() }, { "zooms", times.clickToFrameMs.size() },
        { "frames", times.frameMs.size() }, { "click_to_frame_ms", click.median },
        { "click_to_frame_p95_ms", click.p95 }, { "click_to_frame_max_ms", click.max },
        { "frame_ms", frame.median }, { "frame_p95_ms", frame.p95 }, { "frame_max_ms", frame.max } });
}

int measure(const Options& options, ViewBenchProgram& program)
{
    if (!scanThroughModel(program.model(), options.root))
        return fail("the scan did not finish");
    QQmlEngine engine;
    program.kit().install(engine);
    const auto map = openPage(engine, QString::fromUtf8(mapPage), options.width, options.height);
    if (!map)
        return fail("the map page did not load");
    const FrameClock clock(*map->window);
    if (!runUntil([&] { return clock.count() > 0 && chartOf(*map) && explorerOf(*map)->hasTree(); }))
        return fail("the map was not drawn");
    const SunburstChartItem& chart = *chartOf(*map);
    const auto inward = largestFolderPoint(*explorerOf(*map), chart);
    if (!inward)
        return fail("the first ring holds no folder");
    const QPointF hole = chart.mapToScene(QPointF(chart.width() / 2, chart.height() / 2));
    ZoomTimes times;
    for (int zoom = 0; zoom < options.zooms; ++zoom) {
        if (!zoomOnce(*map->window, chart, *inward, clock, times)
            || !zoomOnce(*map->window, chart, hole, clock, times))
            return fail("a click did not zoom, or the zoom did not settle");
    }
    emitFigures(times, *explorerOf(*map)->tree());
    return 0;
}

int mapZoom(const Arguments& arguments)
{
    const auto options = parse(arguments);
    if (!options) {
        std::fprintf(stderr, "usage: spacehound-bench map-zoom %s\n", mapZoomUsage);
        return 2;
    }
    ViewBenchProgram program;
    if (!program.isValid())
        return fail("cannot make a temporary home");
    return measure(*options, program);
}

const Registration registration({ "map-zoom", mapZoomUsage, mapZoom });

} // namespace
} // namespace spacehound::bench
