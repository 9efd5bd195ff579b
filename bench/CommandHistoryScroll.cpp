// spacehound-bench history-scroll [--cleanups N] [--size WxH] [--frames N] [--step PX]: writes a history
// of N cleanups (default 10,000; three items each, every fourth with a skipped item, every fifth put back)
// into the data folder of a temporary home before the app model reads it, then opens the history page in
// a window of the given size (default 1320x860) drawn by Qt Quick's software renderer and scrolls it down
// STEP points (default 240) a frame for N frames (default 1200) or until its end, then jumps to its end.
// Prints {"cleanups","open_ms","frames","step_to_frame_ms","step_to_frame_p95_ms","step_to_frame_max_ms",
// "frame_ms","frame_p95_ms","frame_max_ms","jump_to_end_ms","scrolled_px","peak_rss_bytes"}: the time from
// opening the page to its first frame, each scroll step until its frame is on screen, each frame (polish,
// sync, paint and flush) and the jump (medians, 95th percentiles and maxima).
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "App/Models/ActivityModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Views/ViewKit.hpp"
#include "Bench.hpp"
#include "Persistence/ActivityLog.hpp"
#include "Persistence/CompressedJSON.hpp"
#include "ViewBench.hpp"
#include "ViewCommands.hpp"

namespace spacehound::bench {
namespace {

constexpr const char* historyPage = R"(
    HistoryPage {
        id: page
        anchors.fill: parent
        presenter: HistoryPresenter {
            app: AppModel
        }
    }
)";

int fail(const char* why)
{
    std::fprintf(stderr, "spacehound-bench history-scroll: %s\n", why);
    return 1;
}

// `count` cleanups, newest first, of files in `home` that are no longer in the Trash.
std::vector<CleanupTransaction> makeHistory(int count, const std::string& home)
{
    std::vector<CleanupTransaction> history;
    history.reserve(static_cast<std::size_t>(count));
    const double newest = 1'800'000'000;
    for (int index = 0; index < count; ++index) {
        CleanupTransaction cleanup;
        cleanup.id = UUID::random();
        cleanup.date = Date { newest - index * 3600.0 };
        cleanup.source = index % 3 == 0 ? "Suggestions" : index % 3 == 1 ? "Find" : "several places";
        for (int part = 0; part < 3; ++part) {
            const std::string name = "file-" + std::to_string(index) + "-" + std::to_string(part) + ".zip";
            TrashedItem item;
            item.id = UUID::random();
            item.originalPath = home + "/Downloads/" + name;
            item.trashPath = home + "/.local/share/Trash/files/" + name;
            item.allocatedSize = 4096u * static_cast<std::uint64_t>(1 + (index * 7 + part) % 5000);
            item.category = part == 0 ? ReclaimCategory::oldDownloads : ReclaimCategory::caches;
            item.trashedAt = cleanup.date;
            if (index % 5 == 0) {
                item.restoredAt = cleanup.date.addingSeconds(60);
                item.restoredPath = item.originalPath;
            }
            cleanup.items.push_back(std::move(item));
        }
        if (index % 4 == 0)
            cleanup.skipped.push_back({ home + "/Downloads/held-" + std::to_string(index) + ".log",
                SkipReason::missing(), ReclaimCategory::oldDownloads });
        history.push_back(std::move(cleanup));
    }
    return history;
}

int measure(const ScrollOptions& options, ViewBenchProgram& program)
{
    AppModel& model = program.model();
    const auto& transactions = model.activity()->transactions();
    if (!runUntil([&] { return transactions.size() == static_cast<std::size_t>(options.count); }))
        return fail("the history did not load");

    QQmlEngine engine;
    program.kit().install(engine);
    const double opening = monotonicSeconds();
    const auto page = openPage(engine, QString::fromUtf8(historyPage), options.width, options.height);
    if (!page)
        return fail("the history page did not load");
    const FrameClock clock(*page->window);
    if (!runUntil([&] { return clock.count() > 0; }))
        return fail("the history page was not drawn");
    const double openMs = (clock.frames().front().end - opening) * 1000;
    // What can still be put back is counted off the main thread; the scroll starts once it arrived.
    if (!runUntil([&] { return model.activity()->trashRevision() > 0; }))
        return fail("the Trash was not looked at");
    auto* list = page->page->property("flickable").value<QQuickItem*>();
    if (!list)
        return fail("the page has no list");

    ScrollTimes times;
    if (!scrollThrough(*list, clock, *options.frames, options.step, times))
        return fail("a scroll step was not drawn");
    // A list already at its end (or shorter than the window) has nothing to jump: its figure is 0.
    double jumpMs = 0;
    const double end
        = list->property("originY").toDouble() + list->property("contentHeight").toDouble() - list->height();
    if (list->property("contentY").toDouble() < end) {
        const std::size_t before = clock.count();
        const double jumped = monotonicSeconds();
        QMetaObject::invokeMethod(list, "positionViewAtEnd", Qt::QueuedConnection);
        if (!runUntil([&] { return clock.count() > before; }, 30))
            return fail("the jump to the end was not drawn");
        jumpMs = (clock.frames()[before].end - jumped) * 1000;
    }

    const Figures step = figuresOf(times.stepToFrameMs);
    const Figures frame = figuresOf(times.frameMs);
    emit({ { "cleanups", transactions.size() }, { "open_ms", openMs }, { "frames", times.frameMs.size() },
        { "step_to_frame_ms", step.median }, { "step_to_frame_p95_ms", step.p95 },
        { "step_to_frame_max_ms", step.max }, { "frame_ms", frame.median }, { "frame_p95_ms", frame.p95 },
        { "frame_max_ms", frame.max }, { "jump_to_end_ms", jumpMs }, { "scrolled_px", times.scrolled },
        { "peak_rss_bytes", peakResidentBytes() } });
    return 0;
}

int historyScroll(const Arguments& arguments)
{
    const auto options = parseScrollOptions(arguments, "--cleanups", { .frames = 1200 });
    if (!options) {
        std::fprintf(stderr, "usage: spacehound-bench history-scroll %s\n", historyScrollUsage);
        return 2;
    }
    // The history is in the data folder before the app model reads it at its start.
    ViewBenchProgram program([&](const QString& home) {
        const std::string dataFolder = home.toStdString() + "/data";
        return QDir().mkpath(QString::fromStdString(dataFolder))
            && CompressedJSON::write(
                makeHistory(options->count, home.toStdString()), dataFolder + "/" + ActivityLog::fileName);
    });
    if (!program.isValid())
        return fail("cannot write the history into a temporary home");
    return measure(*options, program);
}

const Registration registration({ "history-scroll", historyScrollUsage, historyScroll });

} // namespace
} // namespace spacehound::bench
