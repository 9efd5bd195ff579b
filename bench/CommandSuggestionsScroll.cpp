// spacehound-bench suggestions-scroll [--candidates N] [--size WxH] [--frames N] [--step PX]: lays out N
// app caches (default 10,000; a folder with one small file each) in the ~/.cache of a temporary home,
// scans the home through the app model and waits for its analysis, then opens the suggestions page in a
// window of the given size (default 1320x860) drawn by Qt Quick's software renderer, expands the group
// that holds the caches, asks it to show all, and scrolls the page down STEP points (default 240) a frame
// for N frames (default 1200) or until its end. Prints {"candidates","show_all_ms","frames",
// "step_to_frame_ms","step_to_frame_p95_ms","step_to_frame_max_ms","frame_ms","frame_p95_ms",
// "frame_max_ms","scrolled_px","peak_rss_bytes"}: the candidates of the group, the time from "Show all" to
// its frame on screen, each scroll step until its frame is on screen and each frame (polish, sync, paint
// and flush; medians, 95th percentiles and maxima).
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "App/Models/CleanupModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Views/Suggestions/CleanupViewModel.hpp"
#include "App/Views/ViewKit.hpp"
#include "Bench.hpp"
#include "ViewBench.hpp"
#include "ViewCommands.hpp"

namespace spacehound::bench {
namespace {

constexpr const char* suggestionsPage = R"(
    SuggestionsPage {
        id: page
        anchors.fill: parent
        presenter: CleanupViewModel {
            app: AppModel
        }
    }
)";

// The group of the rule that finds app caches.
constexpr const char* cachesGroup = "App caches";

int fail(const char* why)
{
    std::fprintf(stderr, "spacehound-bench suggestions-scroll: %s\n", why);
    return 1;
}

// `count` folders in ~/.cache of `home`, each with a file of a different size.
bool layOutCaches(const QString& home, int count)
{
    for (int index = 0; index < count; ++index) {
        const QString folder = home + QStringLiteral("/.cache/app-%1").arg(index, 5, 10, QLatin1Char('0'));
        QFile file(folder + QStringLiteral("/cache.bin"));
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly))
            return false;
        if (file.write(QByteArray(100 + index % 4000, 'c')) < 0)
            return false;
    }
    return true;
}

std::size_t candidatesOf(const AppModel& model)
{
    for (const CleanupModel::Group& group : model.cleanup()->groups()) {
        if (group.title == cachesGroup)
            return group.candidates().size();
    }
    return 0;
}

int measure(const ScrollOptions& options, ViewBenchProgram& program)
{
    AppModel& model = program.model();
    if (!scanThroughModel(model, program.home().toStdString()))
        return fail("the home was not scanned");
    const std::size_t candidates = candidatesOf(model);
    if (candidates < static_cast<std::size_t>(options.count))
        return fail("the analysis did not find every cache");

    QQmlEngine engine;
    program.kit().install(engine);
    const auto page = openPage(engine, QString::fromUtf8(suggestionsPage), options.width, options.height);
    if (!page)
        return fail("the suggestions page did not load");
    const FrameClock clock(*page->window);
    if (!runUntil([&] { return clock.count() > 0; }))
        return fail("the suggestions page was not drawn");
    auto* presenter = page->page->property("presenter").value<CleanupViewModel*>();
    auto* list = page->page->property("flickable").value<QQuickItem*>();
    if (!presenter || !list)
        return fail("the page has no presenter or no list");

    presenter->toggleExpanded(QString::fromUtf8(cachesGroup));
    std::size_t before = clock.count();
    if (!runUntil([&] { return clock.count() > before; }, 30))
        return fail("the expanded group was not drawn");
    before = clock.count();
    const double asked = monotonicSeconds();
    presenter->showAll(QString::fromUtf8(cachesGroup));
    if (!runUntil([&] { return clock.count() > before; }, 30))
        return fail("the group showing all was not drawn");
    const double showAllMs = (clock.frames()[before].end - asked) * 1000;

    ScrollTimes times;
    if (!scrollThrough(*list, clock, *options.frames, options.step, times))
        return fail("a scroll step was not drawn");

    const Figures step = figuresOf(times.stepToFrameMs);
    const Figures frame = figuresOf(times.frameMs);
    emit({ { "candidates", candidates }, { "show_all_ms", showAllMs }, { "frames", times.frameMs.size() },
        { "step_to_frame_ms", step.median }, { "step_to_frame_p95_ms", step.p95 },
        { "step_to_frame_max_ms", step.max }, { "frame_ms", frame.median }, { "frame_p95_ms", frame.p95 },
        { "frame_max_ms", frame.max }, { "scrolled_px", times.scrolled },
        { "peak_rss_bytes", peakResidentBytes() } });
    return 0;
}

int suggestionsScroll(const Arguments& arguments)
{
    const auto options = parseScrollOptions(arguments, "--candidates", { .frames = 1200 });
    if (!options) {
        std::fprintf(stderr, "usage: spacehound-bench suggestions-scroll %s\n", suggestionsScrollUsage);
        return 2;
    }
    ViewBenchProgram program([&](const QString& home) { return layOutCaches(home, options->count); });
    if (!program.isValid())
        return fail("cannot lay out the caches in a temporary home");
    return measure(*options, program);
}

const Registration registration({ "suggestions-scroll", suggestionsScrollUsage, suggestionsScroll });

} // namespace
} // namespace spacehound::bench
