// spacehound-bench duplicates-scroll [--groups N] [--size WxH] [--step PX]: writes N groups (default
// 10,000) of two identical 4 KiB files into a temporary folder, scans it through the app model and runs the
// duplicate search over it, then opens the duplicates page in a window of the given size (default
// 1320x860) drawn by Qt Quick's software renderer and scrolls its list from the top to the bottom, STEP
// points (default 60) a frame. Prints {"groups","open_ms","frames","frame_ms","frame_p95_ms",
// "frame_max_ms"}: the time from opening the page to its first frame, and each frame of the scroll
// (polish, sync, paint and flush; medians, 95th percentiles and maxima).
#include <QByteArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "App/Models/DuplicatesModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Views/ViewKit.hpp"
#include "Bench.hpp"
#include "ViewBench.hpp"
#include "ViewCommands.hpp"

namespace spacehound::bench {
namespace {

constexpr const char* duplicatesPage = R"(
    DuplicatesPage {
        id: page
        anchors.fill: parent
        presenter: DuplicatesPresenter {
            app: AppModel
        }
    }
)";

int fail(const char* why)
{
    std::fprintf(stderr, "spacehound-bench duplicates-scroll: %s\n", why);
    return 1;
}

bool writeFile(const std::string& path, const std::string& contents)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written
        = ::write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
    return ::close(fd) == 0 && written;
}

// N groups of two copies each, a hundred groups to a folder, every content its own.
bool writeCopies(const std::string& root, int groups)
{
    std::string contents(4096, 'd');
    for (int group = 0; group < groups; ++group) {
        const std::string folder = root + "/set" + std::to_string(group / 100);
        if (group % 100 == 0 && ::mkdir(folder.c_str(), 0755) != 0)
            return false;
        const std::string number = std::to_string(group);
        contents.replace(0, number.size() + 1, number + "\n");
        for (const char* copy : { "/a", "/b" }) {
            if (!writeFile(folder + copy + number + ".bin", contents))
                return false;
        }
    }
    return true;
}

// How long the search and the scroll may take before the command gives up: hashing the default 20,000
// copies, and scrolling through their 10,000 cards a frame at a time, each take minutes on a busy machine,
// so the limits only catch work that never ends.
constexpr double searchLimitSeconds = 3600;
constexpr double scrollLimitSeconds = 3600;

// Runs the duplicate search to its end; false, with the reason on standard error, when it fails, does
// not end within the limit or finds other groups than the ones written.
bool findDuplicates(AppModel& model, int groups)
{
    DuplicatesModel& duplicates = *model.duplicates();
    model.settings()->setDuplicateMinimumSize(1);
    model.findDuplicates();
    const bool ended = runUntil(
        [&] { return duplicates.phaseKind() != DuplicatesModel::PhaseKind::running; }, searchLimitSeconds);
    if (!ended) {
        std::fprintf(stderr,
            "spacehound-bench duplicates-scroll: the duplicate search did not finish within %.0f minutes "
            "(at \"%s\", %lld of %lld)\n",
            searchLimitSeconds / 60, qPrintable(duplicates.stageTitle()),
            static_cast<long long>(duplicates.completed()), static_cast<long long>(duplicates.total()));
        return false;
    }
    if (duplicates.phaseKind() == DuplicatesModel::PhaseKind::failed) {
        std::fprintf(stderr, "spacehound-bench duplicates-scroll: the duplicate search failed: %s\n",
            qPrintable(duplicates.failureMessage()));
        return false;
    }
    if (duplicates.groupCount() != groups) {
        std::fprintf(stderr,
            "spacehound-bench duplicates-scroll: the search found %d groups of the %d written\n",
            duplicates.groupCount(), groups);
        return false;
    }
    return true;
}

// Scrolls the list `step` points after each frame until its end has been drawn; the frames' times.
std::optional<std::vector<double>> scrollThrough(QQuickItem& list, const FrameClock& clock, double step)
{
    const std::size_t first = clock.count();
    std::size_t seen = first;
    bool atEnd = false;
    const bool done = runUntil(
        [&] {
            if (clock.count() == seen)
                return false;
            seen = clock.count();
            if (atEnd)
                return true;
            const double end = list.property("originY").toDouble() + list.property("contentHeight").toDouble()
                - list.height();
            const double next = std::min(list.property("contentY").toDouble() + step, end);
            list.setProperty("contentY", next);
            atEnd = next >= end;
            return false;
        },
        scrollLimitSeconds);
    if (!done)
        return std::nullopt;
    std::vector<double> times;
    for (std::size_t index = first + 1; index < clock.count(); ++index)
        times.push_back(clock.frames()[index].ms);
    return times;
}

int measure(const ScrollOptions& options, ViewBenchProgram& program)
{
    const std::string root = program.home().toStdString() + "/copies";
    if (::mkdir(root.c_str(), 0755) != 0 || !writeCopies(root, options.count))
        return fail("cannot write the copies");
    AppModel& model = program.model();
    if (!scanThroughModel(model, root))
        return fail("the scan did not finish");
    if (!findDuplicates(model, options.count))
        return 1;

    QQmlEngine engine;
    program.kit().install(engine);
    const double opening = monotonicSeconds();
    const auto page = openPage(engine, QString::fromUtf8(duplicatesPage), options.width, options.height);
    if (!page)
        return fail("the duplicates page did not load");
    const FrameClock clock(*page->window);
    if (!runUntil([&] { return clock.count() > 0; }))
        return fail("the duplicates page was not drawn");
    const double openMs = (clock.frames().front().end - opening) * 1000;
    auto* list = page->page->property("list").value<QQuickItem*>();
    if (!list)
        return fail("the page has no list");
    const auto times = scrollThrough(*list, clock, options.step);
    if (!times)
        return fail("the scroll did not reach the end within an hour");
    const Figures frame = figuresOf(*times);
    emit({ { "groups", options.count }, { "open_ms", openMs }, { "frames", times->size() },
        { "frame_ms", frame.median }, { "frame_p95_ms", frame.p95 }, { "frame_max_ms", frame.max } });
    return 0;
}

int duplicatesScroll(const Arguments& arguments)
{
    const auto options = parseScrollOptions(arguments, "--groups", { .step = 60 });
    if (!options) {
        std::fprintf(stderr, "usage: spacehound-bench duplicates-scroll %s\n", duplicatesScrollUsage);
        return 2;
    }
    ViewBenchProgram program;
    if (!program.isValid())
        return fail("cannot make a temporary home");
    return measure(*options, program);
}

const Registration registration({ "duplicates-scroll", duplicatesScrollUsage, duplicatesScroll });

} // namespace
} // namespace spacehound::bench
