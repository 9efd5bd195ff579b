// spacehound-bench updates-check [--apps N] [--size WxH]: lays out N AppImages (default 1,200) in the
// Applications folder of a temporary home, opens the applications page on its Updates tab in a window of
// the given size (default 1320x860) drawn by Qt Quick's software renderer, and times the window while the
// applications are found and measured, while the tab's own first check stores their N update states, and
// while "Check Again" stores them again. A small animation keeps the window drawing, so that a main thread
// held up by the work shows as a gap between two frames. Prints {"apps","open_ms","load_ms",
// "load_gap_max_ms","check_ms","check_gap_max_ms","again_ms","frames","frame_ms","frame_p95_ms",
// "frame_max_ms","gap_ms","gap_p95_ms","gap_max_ms","peak_rss_bytes"}: the time from opening the page to
// its first frame; from there each phase's length and its longest gap between frames; and for "Check
// Again" every frame (polish, sync, paint and flush) and every gap (medians, 95th percentiles and maxima).
#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "App/Models/AppsModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Views/ViewKit.hpp"
#include "Bench.hpp"
#include "ViewBench.hpp"
#include "ViewCommands.hpp"

namespace spacehound::bench {
namespace {

// The page, and a square that turns for as long as the command runs.
constexpr const char* applicationsPage = R"(
    ApplicationsPage {
        id: page
        anchors.fill: parent
        presenter: ApplicationsPresenter {
            app: AppModel
        }
    }
    Rectangle {
        width: 4
        height: 4
        color: AppPalette.accent
        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
        }
    }
)";

constexpr double phaseLimitSeconds = 600;

int fail(const char* why)
{
    std::fprintf(stderr, "spacehound-bench updates-check: %s\n", why);
    return 1;
}

// N small files named as AppImages are, "Tool 0001-1.0.AppImage" …
bool writeAppImages(const QString& home, int count)
{
    const QString folder = home + QStringLiteral("/Applications");
    if (!QDir().mkpath(folder))
        return false;
    for (int index = 0; index < count; ++index) {
        QFile file(folder
            + QStringLiteral("/Tool %1-1.%2.AppImage").arg(index, 4, 10, QLatin1Char('0')).arg(index % 9));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(4096, 'a')) != 4096)
            return false;
    }
    return true;
}

// A phase of the work: how long it took and the gaps between the frames drawn meanwhile.
struct Phase {
    double ms = 0;
    std::vector<double> gapsMs;
    std::vector<double> framesMs;
};

// From `began` (seconds on the monotonic clock), after `start`, runs the event loop until `done` holds and
// one more frame is drawn; nothing when it does not within the limit.
std::optional<Phase> timePhase(const FrameClock& clock, double began, const std::function<void()>& start,
    const std::function<bool()>& done)
{
    const std::size_t first = clock.count();
    start();
    double ended = 0;
    const bool finished = runUntil(
        [&] {
            if (ended == 0 && done())
                ended = monotonicSeconds();
            return ended > 0 && clock.count() > first && clock.frames().back().end > ended;
        },
        phaseLimitSeconds);
    if (!finished)
        return std::nullopt;
    Phase phase { (ended - began) * 1000, {}, {} };
    double previous = began;
    for (std::size_t index = first; index < clock.count(); ++index) {
        phase.gapsMs.push_back((clock.frames()[index].end - previous) * 1000);
        phase.framesMs.push_back(clock.frames()[index].ms);
        previous = clock.frames()[index].end;
    }
    return phase;
}

double longest(const std::vector<double>& times)
{
    return times.empty() ? 0 : *std::max_element(times.begin(), times.end());
}

int measure(int count, int width, int height, ViewBenchProgram& program)
{
    AppModel& model = program.model();
    AppsModel& apps = *model.apps();
    apps.setTab(AppsModel::Tab::updates);
    QQmlEngine engine;
    program.kit().install(engine);
    // The page reads the applications as it opens; its tab then checks them once by itself.
    const double opening = monotonicSeconds();
    const auto page = openPage(engine, QString::fromUtf8(applicationsPage), width, height);
    if (!page)
        return fail("the applications page did not load");
    const FrameClock clock(*page->window);
    if (!runUntil([&] { return clock.count() > 0; }))
        return fail("the applications page was not drawn");
    const double openMs = (clock.frames().front().end - opening) * 1000;
    const auto loaded = [&] { return !apps.isLoading() && apps.measuredCount() == count; };
    const auto load = timePhase(
        clock, clock.frames().front().end, [] {}, loaded);
    if (!load)
        return fail("the applications were not measured");
    if (static_cast<int>(apps.apps().size()) != count)
        return fail("the page did not find every AppImage");
    const auto checked
        = [&] { return !apps.isCheckingUpdates() && apps.updates().size() == apps.apps().size(); };
    const auto check = timePhase(
        clock, monotonicSeconds(), [] {}, checked);
    if (!check)
        return fail("the first check did not end");
    const auto again = timePhase(
        clock, monotonicSeconds(), [&] { apps.checkUpdates(); }, checked);
    if (!again)
        return fail("\"Check Again\" did not end");

    const Figures frame = figuresOf(again->framesMs);
    const Figures gap = figuresOf(again->gapsMs);
    emit({ { "apps", count }, { "open_ms", openMs }, { "load_ms", load->ms },
        { "load_gap_max_ms", longest(load->gapsMs) }, { "check_ms", check->ms },
        { "check_gap_max_ms", longest(check->gapsMs) }, { "again_ms", again->ms },
        { "frames", again->framesMs.size() }, { "frame_ms", frame.median }, { "frame_p95_ms", frame.p95 },
        { "frame_max_ms", frame.max }, { "gap_ms", gap.median }, { "gap_p95_ms", gap.p95 },
        { "gap_max_ms", gap.max }, { "peak_rss_bytes", peakResidentBytes() } });
    return 0;
}

int updatesCheck(const Arguments& arguments)
{
    int count = 1200;
    int width = 1320;
    int height = 860;
    if (const auto apps = option(arguments, "--apps"))
        count = positiveCount(*apps).value_or(0);
    const auto size = option(arguments, "--size");
    if (!positional(arguments, { "--apps", "--size" }).empty() || count < 1
        || (size && !parseSize(*size, width, height))) {
        std::fprintf(stderr, "usage: spacehound-bench updates-check %s\n", updatesCheckUsage);
        return 2;
    }
    ViewBenchProgram program([&](const QString& home) { return writeAppImages(home, count); });
    if (!program.isValid())
        return fail("cannot lay out the AppImages in a temporary home");
    return measure(count, width, height, program);
}

const Registration registration({ "updates-check", updatesCheckUsage, updatesCheck });

} // namespace
} // namespace spacehound::bench
