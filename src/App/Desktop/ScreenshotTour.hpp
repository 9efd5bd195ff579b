#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "TourMedia.hpp"

namespace spacehound {

class AppModel;
class ViewPalette;

// The screenshot tour, a developer mode of the program: it scans the home folder, lets everything that
// follows a scan finish (each wait within its limit), then shows every page of the main window in the
// light and the dark appearance, writes a PNG of the window for each and one of the help sheet per
// appearance, puts the stored appearance back and quits. It runs on the main thread as a script of steps:
// actions and polling waits. Before each picture it waits for the window to settle: a frame drawn after
// the change, then a poll with no frame drawn, no image or page loading and no model work on the
// background pool (motion is reduced for the tour, so only spinners and running work keep drawing; those
// are pictured as they are after a few seconds). Every failure is silent and the tour goes on.
class ScreenshotTour : public QObject {
    Q_OBJECT

public:
    ScreenshotTour(AppModel& model, ViewPalette& palette, QString folder, QObject* parent = nullptr);

    // Runs the tour; the program quits at its end.
    void start();

    // "%02d-%@-%@.png" and "%02d-help-%@.png" as the tour names its files.
    [[nodiscard]] static QString pageFileName(int number, const QString& page, const QString& appearance);
    [[nodiscard]] static QString helpFileName(const QString& appearance);

private:
    using Clock = std::chrono::system_clock;

    struct Step {
        std::function<void()> action; // run at once, then the next step
        std::function<bool()> waitWhile; // then poll this every 0.1 s until false or `limit` passed
        std::chrono::seconds limit { 0 };
    };

    // What a settle step has seen of the window so far.
    struct Settling {
        int frames = 0;
        bool drawn = false;
        Clock::time_point started;
    };

    void run(std::function<void()> action);
    void waitWhile(std::function<bool()> condition, int limitSeconds);
    // Waits for the window to settle (see the class comment), and while `busy` says so.
    void settle(std::function<bool()> busy = {});
    void script();
    void scriptAppearance(const QString& appearance);
    void next();
    void poll();
    void arrangeWindow();
    // The largest installed application with a bundle identifier that has a running instance.
    [[nodiscard]] std::optional<std::string> largestRunningApplication() const;
    void capturePage(int number, const QString& page, const QString& appearance);
    void captureHelp(const QString& appearance);

    AppModel& m_model;
    ViewPalette& m_palette;
    QString m_folder;
    std::deque<Step> m_steps;
    std::function<bool()> m_waitingWhile;
    Clock::time_point m_deadline;
    QTimer m_timer;
    std::unique_ptr<TourMedia> m_media;
    QPointer<QQuickWindow> m_window;
    std::atomic<int> m_frames { 0 };
    bool m_reduceMotion = false; // the palette's own, put back at the end
};

} // namespace spacehound
