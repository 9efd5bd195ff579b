// The screenshot tour of the real program over a small fixture home: twenty pictures, the pages at the
// window's size and the help sheet at its own, none blank, each dark one unlike its light one.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTest>

#include "ProgramEnvironment.hpp"

using namespace spacehound;

namespace {

// Runs the real program once with its tour switch over a made-up home, then judges the folder of
// pictures it leaves. The home is filled before the start, and the pictures are read only after a
// normal exit. Their names must match exactly the list built from these pages, whose order gives
// the numbers; then each picture is loaded and checked for size, variety of colours and
// brightness.
const QStringList pages { "overview", "breakdown", "map", "find", "suggestions", "duplicates", "applications",
    "compress", "history" };

// A home with something for every page: documents (two of them found by "report"), a pair of identical
// pictures, a cache, an old download and a project's dependencies.
void layOutHome(const std::string& home)
{
    for (const char* folder :
        { "/Documents", "/Pictures", "/.cache/pip", "/Downloads", "/Projects/app/node_modules/x" })
        test::makeFolder(home + folder);
    test::writeFile(home + "/Documents/report.txt", "The quarterly report.\n");
    test::writeFile(home + "/Documents/report-notes.md", "Notes for the report.\n");
    // One string written under two names makes the files equal byte for byte.
    const std::string picture(1'200'000, 'p');
    test::writeFile(home + "/Pictures/beach.jpg", picture);
    test::writeFile(home + "/Pictures/beach copy.jpg", picture);
    test::writeFile(home + "/.cache/pip/wheel.bin", std::string(40'000, 'w'));
    test::writeFile(home + "/Downloads/installer.zip", std::string(90'000, 'z'));
    test::writeFile(home + "/Projects/app/package.json", "{}");
    test::writeFile(home + "/Projects/app/node_modules/x/index.js", std::string(20'000, 'j'));
}

// Averages the grey value, 0 to 255, of every second pixel in every second row. The divisor rounds
// up as the loops do: a width of 5 samples columns 0, 2 and 4, and (5 + 1) / 2 is 3.
double meanLuminance(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            sum += qGray(image.pixel(x, y));
    return sum / ((image.height() + 1) / 2 * ((image.width() + 1) / 2));
}

// Counts exact colour values on a grid of every third pixel, so a picture of one flat colour gives
// 1.
int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

} // namespace

class ScreenshotTourTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theTourPicturesEveryPageInBothAppearances()
    {
        const test::TemporaryFolder root;
        QProcessEnvironment environment = test::programEnvironment(root);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        layOutHome(root / "home");

        // A relative output folder is taken from the program's current folder.
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(QString::fromStdString(root.path()));
        program.start(SPACEHOUND_PROGRAM, { "-SpacehoundScreenshotTour", "shots" });
        QVERIFY(program.waitForStarted());
        QVERIFY2(program.waitForFinished(600'000), "the tour did not end within ten minutes");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        const QDir shots(QString::fromStdString(root / "shots"));
        QStringList expected;
        for (const QString appearance : { "light", "dark" }) {
            for (int index = 0; index < pages.size(); ++index)
                expected.append(QStringLiteral("%1-%2-%3.png")
                                    .arg(index + 1, 2, 10, QLatin1Char('0'))
                                    .arg(pages[index], appearance));
            expected.append(QStringLiteral("10-help-%1.png").arg(appearance));
        }
        QStringList written = shots.entryList(QDir::Files);
        // The list was built one appearance at a time, so both are sorted before comparing; a
        // missing or an extra file fails.
        expected.sort();
        written.sort();
        QCOMPARE(written, expected);

        for (const QString& name : expected) {
            const QImage picture(shots.filePath(name));
            QVERIFY2(!picture.isNull(), qPrintable(name));
            const QSize size = name.contains("help") ? QSize(660, 640) : QSize(1320, 860);
            QCOMPARE(picture.size(), size);
            QVERIFY2(distinctColours(picture) >= 16, qPrintable(name + " looks blank"));
            if (name.endsWith("-light.png")) {
                // In sorted order "-dark" comes before "-light", so the dark twin has already
                // passed its own checks when it is loaded here.
                const QImage dark(shots.filePath(QString(name).replace("-light.png", "-dark.png")));
                // The margin is 40 grey levels: beside a dark picture averaging 60, the light one
                // must average above 100.
                QVERIFY2(meanLuminance(picture) > meanLuminance(dark) + 40,
                    qPrintable(name + " is as dark as its dark twin"));
            }
        }
    }
};

// QImage needs no GUI application, so this process runs without a display of its own.
QTEST_GUILESS_MAIN(ScreenshotTourTests)
#include "ScreenshotTourTests.moc"
