// The real program on a real X display (Xvfb): it starts, shows its main window and quits from the File
// menu's Quit without a word on its error output. Offscreen: it notes the moments the app benchmark times.
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <fstream>
#include <map>
#include <string>

#include "Persistence/Lzfse.hpp"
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

        // This program chooses File ▸ Quit once its window has been drawn; it never quits otherwise.
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(xvfbRun, { "-a", "-s", "-screen 0 1600x1000x24", SPACEHOUND_QUITTING_PROGRAM });
        QVERIFY(program.waitForStarted());
        QVERIFY2(program.waitForFinished(120'000), "the program did not quit from its menu");
        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(errors.trimmed().isEmpty(), errors.constData());
    }

    // A data folder whose record files are pipes nobody writes, or a kilobyte of lists nested a million
    // deep: the program starts, quits from its menu and ends promptly, leaving the pipes where they are.
    void startsAndQuitsOverRecordFilesThatArePipesOrNestedAMillionDeep()
    {
        const test::TemporaryFolder root;
        const QProcessEnvironment environment = test::programEnvironment(root);
        const std::string data = root / "spacehound";
        for (const char* pipe : { "activity.json.lzfse", "tray.json.lzfse" })
            QCOMPARE(::mkfifo((data + "/" + pipe).c_str(), 0600), 0);
        test::writeFile(data + "/lasting.json.lzfse",
            Lzfse::encode(std::string(1'000'000, '[') + std::string(1'000'000, ']')));

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(SPACEHOUND_QUITTING_PROGRAM);
        QVERIFY(program.waitForStarted());
        if (!program.waitForFinished(120'000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end after its quit");
        }
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        struct stat status { };
        QCOMPARE(::lstat((data + "/activity.json.lzfse").c_str(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }

    // Handed a folder with SPACEHOUND_MILESTONES set, the program notes its first frame, the scan's start,
    // the tree's publication and the first frame after it, in that order, on the shared monotonic clock.
    void notesTheMomentsOfAStartWhenAsked()
    {
        const test::TemporaryFolder root;
        QProcessEnvironment environment = test::programEnvironment(root);
        QSettings(QString::fromStdString(root / "config/Spacehound/Spacehound.conf"), QSettings::IniFormat)
            .setValue("hasCompletedOnboarding", true);
        test::makeFolder(root / "scanned/inner");
        test::writeFile(root / "scanned/inner/notes.txt", "notes");
        const std::string milestones = root / "milestones";
        environment.insert("SPACEHOUND_MILESTONES", QString::fromStdString(milestones));

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(SPACEHOUND_PROGRAM, { QString::fromStdString(root / "scanned") });
        QVERIFY(program.waitForStarted());
        std::map<std::string, double> moments;
        const auto read = [&] {
            std::ifstream in(milestones);
            std::string name;
            double seconds = 0;
            while (in >> name >> seconds)
                moments[name] = seconds;
            return moments.contains("tree-frame") && moments.contains("first-frame");
        };
        QTRY_VERIFY_WITH_TIMEOUT(read() || program.state() == QProcess::NotRunning, 120'000);
        program.kill();
        program.waitForFinished();
        QVERIFY2(moments.contains("tree-frame"), program.readAllStandardError().constData());
        QCOMPARE(moments.size(), 4u);
        QVERIFY(moments["scan-started"] < moments["tree-published"]);
        QVERIFY(moments["tree-published"] < moments["tree-frame"]);
        QVERIFY(moments["first-frame"] <= moments["tree-frame"]);
    }
};

QTEST_GUILESS_MAIN(ProgramStartTests)
#include "ProgramStartTests.moc"
