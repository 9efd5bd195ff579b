#pragma once

#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Bench.hpp"

class QQmlEngine;

namespace spacehound {
class AppModel;
class ViewKit;
} // namespace spacehound

// What the view commands of spacehound-bench-views share: a Qt Quick program drawn by the software
// renderer (offscreen unless QT_QPA_PLATFORM says otherwise) over a real app model in a temporary home, a
// page loaded in a window, the event loop run until something holds, and the timing of frames.
namespace spacehound::bench {

inline constexpr double viewWaitSeconds = 120;

// A median, 95th percentile and maximum.
struct Figures {
    double median = 0;
    double p95 = 0;
    double max = 0;
};
[[nodiscard]] Figures figuresOf(std::vector<double> times);

// Runs the event loop until `done` holds; false when it does not within `seconds`.
bool runUntil(const std::function<bool()>& done, double seconds = viewWaitSeconds);

// Times every frame of a window: from the start of its frame to the end of its flush.
class FrameClock {
public:
    struct Frame {
        double end = 0; // seconds on the monotonic clock
        double ms = 0;
    };

    explicit FrameClock(QQuickWindow& window);

    [[nodiscard]] const std::vector<Frame>& frames() const { return m_frames; }
    [[nodiscard]] std::size_t count() const { return m_frames.size(); }

private:
    double m_began = 0;
    std::vector<Frame> m_frames;
};

// Where a scroll through a list spent its time: each step until its frame was drawn, each frame, and how far
// it went.
struct ScrollTimes {
    std::vector<double> stepToFrameMs;
    std::vector<double> frameMs;
    double scrolled = 0;
};

// The options of a command that scrolls a page of many rows: how many rows it lays out (the command's own
// count option), the window's size (--size WxH), how many frames it scrolls (--frames N; none for a
// command that scrolls to the end) and how far a frame scrolls (--step PX).
struct ScrollOptions {
    int count = 10'000;
    int width = 1320;
    int height = 860;
    std::optional<int> frames = std::nullopt;
    double step = 240;
};

// `defaults` with what `arguments` gives for `countOption` ("--candidates" …), "--size", "--step" and,
// when `defaults` has frames, "--frames"; nothing for any other argument, a size that is not WxH, a count
// or frame count below 1, or a step that is not above 0.
[[nodiscard]] std::optional<ScrollOptions> parseScrollOptions(
    const Arguments& arguments, std::string_view countOption, const ScrollOptions& defaults);

// Moves the flickable `list` `step` points down a frame, `frames` times or until its end, timing each step
// to its frame on `clock`; false when a step was not drawn.
bool scrollThrough(QQuickItem& list, const FrameClock& clock, int frames, double step, ScrollTimes& times);

// The program's view side for one command: the application object, the view kit and an app model
// published to QML, with the home, settings and data folder in a temporary folder (the developer's own are
// left alone). Made once, first thing in the command.
class ViewBenchProgram {
public:
    // `seed`, when given, lays out the temporary home (its data folder is home + "/data") before the app
    // model reads it; the program is not valid when it answers false.
    explicit ViewBenchProgram(const std::function<bool(const QString& home)>& seed = {});
    ~ViewBenchProgram();

    [[nodiscard]] bool isValid() const;
    [[nodiscard]] QString home() const;
    [[nodiscard]] AppModel& model();
    [[nodiscard]] ViewKit& kit();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// Scans `root` through the app model and waits for the scan and its analysis; false (with the reason on
// standard error) when the scan fails or does not end.
bool scanThroughModel(AppModel& model, const std::string& root);

// A window of `width` × `height` on the page background holding the QML `page` (an object declaration
// of one page, filling the window), made from qrc so it loads at once.
struct PageWindow {
    std::unique_ptr<QObject> root;
    QQuickWindow* window = nullptr;
    QQuickItem* page = nullptr;
};
[[nodiscard]] std::unique_ptr<PageWindow> openPage(
    QQmlEngine& engine, const QString& page, int width, int height);

} // namespace spacehound::bench
