// spacehound-bench layout ROOT [--size WxH]: scans ROOT, then lays out the map at the root as sunburst
// and treemap and paints each into an image of the given size (default 1320x860), as the map page does.
// Prints {"segments","sunburst_ms","tiles","treemap_ms","paint_sunburst_ms","paint_treemap_ms"}, each time
// the median of 21 runs.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "App/ViewCore/NodeColoring.hpp"
#include "App/ViewCore/OverlaidTree.hpp"
#include "App/ViewCore/SunburstLayout.hpp"
#include "App/ViewCore/TreemapTile.hpp"
#include "Bench.hpp"
#include "BenchScan.hpp"
#include "ChartStyle.hpp"
#include "ScanEngine/TreeOverlay.hpp"
#include "SunburstPainter.hpp"
#include "TreemapPainter.hpp"
#include "ViewCommands.hpp"

namespace spacehound::bench {
namespace {

// Odd, so that one run is the exact median: index 21 / 2 = 10 has ten times on either side.
constexpr int runs = 21;

// Calls `body` for each run and counts the first, cold one like the others. Whatever `body`
// assigns outside itself is left as the last run made it, which `layout` relies on.
double medianMilliseconds(const std::function<void()>& body)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double began = monotonicSeconds();
        body();
        times.push_back((monotonicSeconds() - began) * 1000);
    }
    // Puts only the middle time in its sorted place, which is all the median needs; the rest stay
    // unsorted.
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}

// Returns 2 for bad arguments, 1 when the scan gives no tree and 0 once the figures are printed.
int layout(const Arguments& arguments)
{
    const Arguments roots = positional(arguments, { "--size" });
    int width = 1320;
    int height = 860;
    if (roots.size() != 1
        || (option(arguments, "--size") && !parseSize(*option(arguments, "--size"), width, height))) {
        std::fprintf(stderr, "usage: spacehound-bench layout %s\n", layoutUsage);
        return 2;
    }
    const auto tree = scanForBench(roots[0]);
    if (!tree)
        return 1;
    // Has to come before the QGuiApplication, which picks its platform plugin while it is
    // constructed. An empty value counts as unset, so a run without a display still works.
    qputenv(
        "QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Qt keeps referring to argc and argv, so both are locals that live as long as `application`.
    int argc = 1;
    char name[] = "spacehound-bench-views";
    char* argv[] = { name, nullptr };
    const QGuiApplication application(argc, argv);

    const TreeOverlay overlay;
    const NodeColoring coloring;
    const OverlaidTree overlaid(*tree, overlay);
    // The same width and height as the image below, so the tiles are laid out for the surface they
    // are painted on. The sunburst layout takes no size; its painter gets the image's instead.
    const ChartRect chart { 0, 0, static_cast<double>(width), static_cast<double>(height) };
    SunburstLayout sunburst;
    std::vector<TreemapTile> tiles;
    // Each run replaces `sunburst`, and the next measurement `tiles`; the last results are what
    // gets painted and counted below.
    const double sunburstMs
        = medianMilliseconds([&] { sunburst = SunburstLayout::build(0, overlaid, coloring); });
    const double treemapMs
        = medianMilliseconds([&] { tiles = TreemapTile::build(0, chart, overlaid, coloring); });

    const ChartStyle style = ChartStyle::of(nullptr, nullptr);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Clearing to white is part of each paint time. The painter ends with this call, so its work
    // is finished before the clock is read.
    const auto paintInto = [&](const std::function<void(QPainter&)>& paint) {
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter);
    };
    SunburstFrame sunburstFrame;
    // Points at the local `sunburst`, which must not be rebuilt or go away while the frame is
    // painted.
    sunburstFrame.layout = &sunburst;
    TreemapFrame treemapFrame;
    treemapFrame.tiles = tiles;
    const double paintSunburstMs = medianMilliseconds([&] {
        paintInto([&](QPainter& painter) { paintSunburst(painter, image.size(), sunburstFrame, style); });
    });
    const double paintTreemapMs = medianMilliseconds(
        [&] { paintInto([&](QPainter& painter) { paintTreemap(painter, treemapFrame, style); }); });
    emit({ { "segments", sunburst.segments.size() }, { "sunburst_ms", sunburstMs }, { "tiles", tiles.size() },
        { "treemap_ms", treemapMs }, { "paint_sunburst_ms", paintSunburstMs },
        { "paint_treemap_ms", paintTreemapMs } });
    return 0;
}

const Registration registration({ "layout", layoutUsage, layout });

} // namespace
} // namespace spacehound::bench
