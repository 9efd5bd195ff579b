#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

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
// actions, fixed pauses and polling waits; every failure is silent and the tour goes on.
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
        std::chrono::milliseconds pause { 0 }; // then wait this long
        std::function<bool()> waitWhile; // or poll this every 0.25 s until false or `limit` passed
        std::chrono::seconds limit { 0 };
    };

    void run(std::function<void()> action);
    void pause(double seconds);
    void waitWhile(std::function<bool()> condition, int limitSeconds);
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
};

} // namespace spacehound
