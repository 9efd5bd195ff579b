// The real program on a real X display (Xvfb): it starts, shows its main window and quits from the File
// menu's Quit without a word on its error output.
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "ProgramEnvironment.hpp"

using namespace spacehound;

class ProgramStartTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsShowsItsWindowAndQuitsFromTheMenu()
    {
        const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
        if (xvfbRun.isEmpty())
            QSKIP("xvfb-run is not installed");
        const test::TemporaryFolder root;
        QProcessEnvironment environment = test::programEnvironment(root);
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("QT_FORCE_STDERR_LOGGING");
        // The program chooses File ▸ Quit once its window has been drawn; it never quits otherwise.
        environment.insert("SPACEHOUND_TEST_QUIT_FROM_MENU", "1");

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(xvfbRun, { "-a", "-s", "-screen 0 1600x1000x24", SPACEHOUND_PROGRAM });
        QVERIFY(program.waitForStarted());
        QVERIFY2(program.waitForFinished(120'000), "the program did not quit from its menu");
        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(errors.trimmed().isEmpty(), errors.constData());
    }
};

QTEST_GUILESS_MAIN(ProgramStartTests)
#include "ProgramStartTests.moc"
