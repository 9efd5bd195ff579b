// The real program with and without a system tray, on a real X display (the test runs under Xvfb): with
// trayer as the tray, the icon docks, the main window can close while the program keeps running, a click
// on the icon opens the panel, whose "Open Spacehound" brings the window back; with the tray gone, closing
// the panel ends the program. Without a tray, closing the main window ends it. Windows are found and
// worked with xdotool, as a person's clicks and keys; the window is closed the way a window manager asks.
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>
#include <optional>

#include "ProgramEnvironment.hpp"

using namespace spacehound;

namespace {

constexpr int generousMs = 60'000;

// The standard output of a tool run to its end; empty when it fails.
QString output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(generousMs) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

void run(const QString& program, const QStringList& arguments)
{
    (void)output(program, arguments);
}

QRect geometry(const QString& window)
{
    const QString text = output("xdotool", { "getwindowgeometry", "--shell", window });
    const auto value = [&](const char* key) {
        const QRegularExpressionMatch match
            = QRegularExpression(QString("^%1=(-?\\d+)$").arg(key), QRegularExpression::MultilineOption)
                  .match(text);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    };
    return { value("X"), value("Y"), value("WIDTH"), value("HEIGHT") };
}

// A visible window titled "Spacehound": the main window is wide, the tray panel 260 points (the icon in the
// tray carries the title too, and is neither).
std::optional<QString> visibleWindow(bool panel)
{
    const QString ids = output("xdotool", { "search", "--onlyvisible", "--name", "^Spacehound$" });
    for (const QString& id : ids.split('\n', Qt::SkipEmptyParts)) {
        const int width = geometry(id).width();
        if (panel ? width == 260 : width > 600)
            return id;
    }
    return std::nullopt;
}

// The tray's panel once an icon has docked in it (trayer grows to hold its icons).
std::optional<QString> trayWithAnIcon()
{
    const QString ids = output("xdotool", { "search", "--onlyvisible", "--classname", "^panel$" });
    for (const QString& id : ids.split('\n', Qt::SkipEmptyParts)) {
        if (geometry(id).width() > 10)
            return id;
    }
    return std::nullopt;
}

// What `probe` finds, once it finds something; nothing after a generous wait.
std::optional<QString> waitFor(const std::function<std::optional<QString>()>& probe)
{
    std::optional<QString> found;
    (void)QTest::qWaitFor([&] { return (found = probe()).has_value(); }, generousMs);
    return found;
}

// Asks `window` to close as a window manager does (WM_DELETE_WINDOW), so the program sees a close request.
void askToClose(const QString& window)
{
    Display* display = XOpenDisplay(nullptr);
    QVERIFY(display);
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.toULong();
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

void clickAt(const QPoint& point)
{
    run("xdotool", { "mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1" });
}

// The program, with onboarding done, in its own home under `root`.
void startProgram(QProcess& program, const test::TemporaryFolder& root)
{
    QProcessEnvironment environment = test::programEnvironment(root);
    environment.remove("QT_QPA_PLATFORM");
    environment.remove("QT_FORCE_STDERR_LOGGING");
    QSettings(QString::fromStdString(root / "config/Spacehound/Spacehound.conf"), QSettings::IniFormat)
        .setValue("hasCompletedOnboarding", true);
    program.setProcessEnvironment(environment);
    program.start(SPACEHOUND_PROGRAM, {});
    QVERIFY(program.waitForStarted());
}

void expectCleanExit(QProcess& program)
{
    QVERIFY2(program.waitForFinished(generousMs), "the program did not end");
    const QByteArray errors = program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(errors.trimmed().isEmpty(), errors.constData());
}

} // namespace

class TrayTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (the test runs under xvfb-run)");
        for (const char* tool : { "xdotool", "trayer" }) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(QString("%1 is not installed").arg(tool)));
        }
    }

    void withATrayThePanelKeepsTheProgramAndActs()
    {
        QProcess tray;
        tray.start("trayer",
            { "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
                "--SetDockType", "false" });
        QVERIFY(tray.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            !output("xdotool", { "search", "--onlyvisible", "--classname", "^panel$" }).isEmpty(),
            generousMs);

        const test::TemporaryFolder root;
        QProcess program;
        startProgram(program, root);
        const std::optional<QString> main = waitFor([] { return visibleWindow(false); });
        QVERIFY(main);
        const std::optional<QString> trayPanel = waitFor(trayWithAnIcon);
        QVERIFY(trayPanel);

        // Closing the main window leaves the program in the tray.
        askToClose(*main);
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow(false), generousMs);
        QCOMPARE(program.state(), QProcess::Running);

        // A click on the icon opens the panel under it; its "Open Spacehound", chosen with the keyboard,
        // brings the window back and closes the panel.
        const QRect icon = geometry(*trayPanel);
        clickAt(icon.center());
        std::optional<QString> panel = waitFor([] { return visibleWindow(true); });
        QVERIFY(panel);
        const QRect placed = geometry(*panel);
        QVERIFY2(placed.top() >= icon.bottom(), "the panel opens under the tray");
        run("xdotool", { "windowfocus", "--sync", *panel });
        run("xdotool", { "key", "Tab", "Tab", "space" });
        const std::optional<QString> shownAgain = waitFor([] { return visibleWindow(false); });
        QVERIFY(shownAgain);
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow(true), generousMs);

        // Closed again, then the tray goes away while the panel is open: the panel still closes, and with
        // nothing left to reach the program by, it ends.
        askToClose(*shownAgain);
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow(false), generousMs);
        clickAt(icon.center());
        panel = waitFor([] { return visibleWindow(true); });
        QVERIFY(panel);
        tray.terminate();
        QVERIFY(tray.waitForFinished(generousMs));
        run("xdotool", { "windowfocus", "--sync", *panel });
        run("xdotool", { "key", "Escape" });
        expectCleanExit(program);
    }

    void withoutATrayClosingTheWindowQuits()
    {
        const test::TemporaryFolder root;
        QProcess program;
        startProgram(program, root);
        const std::optional<QString> main = waitFor([] { return visibleWindow(false); });
        QVERIFY(main);
        askToClose(*main);
        expectCleanExit(program);
    }
};

QTEST_GUILESS_MAIN(TrayTests)
#include "TrayTests.moc"
