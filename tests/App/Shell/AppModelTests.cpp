#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>

#include "App/Models/ActivityModel.hpp"
#include "App/Models/BackgroundTask.hpp"
#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/DuplicatesModel.hpp"
#include "App/Models/LastingSpaceModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/CleanupFlow.hpp"
#include "App/Shell/Staging.hpp"
#include "App/Shell/WindowState.hpp"
#include "Persistence/ActivityLog.hpp"
#include "Persistence/CleanupJournal.hpp"
#include "Persistence/CompressedJSON.hpp"
#include "Persistence/Lzfse.hpp"
#include "Persistence/PutBackJournal.hpp"
#include "Persistence/SnapshotStore.hpp"
#include "Platform/FreedesktopTrash.hpp"
#include "SafetyGuard/OpenFileInspector.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"
#include "support/BusyPool.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

constexpr int generousMs = 60000;
using Section = WindowState::AppSection;

bool exists(const std::string& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0;
}

// A small home with a Trash: caches, old downloads, a stale project's build output, documents (one with a
// name that is not UTF-8) and places the safety guard refuses. The environment points into it.
class FixtureHome {
public:
    FixtureHome()
    {
        file(".cache/pip/http/wheel.bin", 12000);
        file(".cache/oldapp/blob.bin", 8000);
        test::backdate(at(".cache/oldapp"), 60);
        file(".cache/freshapp/blob.bin", 3000);
        file("Projects/stale-app/package.json", 40);
        file("Projects/stale-app/node_modules/left-pad/index.js", 9000);
        test::backdate(at("Projects/stale-app"), 100);
        file("Downloads/old-installer.zip", 20000);
        test::backdate(at("Downloads/old-installer.zip"), 200);
        file("Documents/held-open.log", 4000);
        file("Documents/r\xE9sum\xE9.txt", 5000);
        file("Documents/keep-a.txt", 100);
        file("Documents/keep-b.txt", 200);
        file(".ssh/id_ed25519", 400);
        // Two copies of one photo, the first one older.
        file("Pictures/beach.jpg", 1'000'000);
        test::backdate(at("Pictures/beach.jpg"), 10);
        test::makeFolder(at("Pictures/Copies"));
        test::writeFile(at("Pictures/Copies/beach.jpg"), test::readFile(at("Pictures/beach.jpg")));
    }

    [[nodiscard]] const std::string& home() const { return m_home.home(); }
    [[nodiscard]] std::string at(const std::string& relative) const { return home() + "/" + relative; }
    [[nodiscard]] std::string trash() const { return home() + "/.local/share/Trash"; }
    [[nodiscard]] std::string dataFolder() const { return m_home.dataDirectory(); }

    std::string file(const std::string& relative, std::size_t size)
    {
        const std::string path = at(relative);
        test::makeFolder(Paths::parent(path));
        std::string contents(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            contents[i] = static_cast<char>('a' + (i * 7 + relative.size()) % 26);
        test::writeFile(path, contents);
        return path;
    }

private:
    test::TemporaryHome m_home;
};

void completeOnboarding()
{
    AppSettings().setHasCompletedOnboarding(true);
}

// Waits until the analysis that is running (or about to start) has published and been staged.
void waitForAutoStage(QSignalSpy& autoStaged, int count)
{
    if (!QTest::qWaitFor([&] { return autoStaged.count() >= count; }, generousMs))
        qFatal("no analysis was staged");
}

std::set<std::string> trayPaths(const AppModel& model)
{
    std::set<std::string> paths;
    for (const StagedItem& item : model.tray()->items())
        paths.insert(item.path);
    return paths;
}

const StagedItem* trayItem(const AppModel& model, const std::string& path)
{
    for (const StagedItem& item : model.tray()->items()) {
        if (item.path == path)
            return &item;
    }
    return nullptr;
}

// Calls an operation that reports through a callback and waits for the report.
template <class Value, class Call> Value await(Call call)
{
    std::optional<Value> value;
    call([&](Value reported) { value = std::move(reported); });
    if (!QTest::qWaitFor([&] { return value.has_value(); }, generousMs))
        qFatal("an operation did not finish");
    return *std::move(value);
}

int stage(AppModel& model, const std::vector<std::string>& paths, const std::string& source)
{
    return await<int>(
        [&](auto done) { model.staging()->stage(paths, source, std::nullopt, std::nullopt, done); });
}

CleanupTransaction cleanUp(AppModel& model)
{
    bool finished = false;
    model.cleanupFlow()->performCleanup([&] { finished = true; });
    if (!QTest::qWaitFor([&] { return finished; }, generousMs))
        qFatal("the cleanup did not finish");
    return model.cleanupFlow()->completion()->transaction;
}

// The lines trash-list (of trash-cli) prints for the home Trash.
QStringList trashListing()
{
    QProcess trashList;
    trashList.start("trash-list", {});
    if (!trashList.waitForFinished(generousMs) || trashList.exitCode() != 0)
        qFatal("trash-list failed");
    return QString::fromUtf8(trashList.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

bool listed(const QStringList& listing, const std::string& path)
{
    const QString shown = QString::fromStdString(Text::displayString(path));
    return std::ranges::any_of(listing, [&](const QString& line) { return line.endsWith(" " + shown); });
}

// The names in a folder (none when it is missing), sorted.
QStringList namesIn(const std::string& folder)
{
    return QDir(QString::fromStdString(folder))
        .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QStringList journalsIn(const std::string& folder)
{
    return QDir(QString::fromStdString(folder)).entryList({ "*.journal" }, QDir::Files);
}

// Set in a copy of this program that a test starts to play a part: what it should do.
constexpr const char* childRoleVariable = "SPACEHOUND_TEST_CHILD_ROLE";
constexpr const char* childDataVariable = "SPACEHOUND_TEST_CHILD_DATA";

QString childRole()
{
    return qEnvironmentVariable(childRoleVariable);
}

// The folders of the batch that the killed cleanup moves, each with a few files.
std::vector<std::string> batchFolders(const std::string& home)
{
    std::vector<std::string> folders;
    for (const QString& name : QDir(QString::fromStdString(home + "/Batch"))
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.push_back(home + "/Batch/" + name.toStdString());
    return folders;
}

// Runs this test program's `function` as a child process in the environment of the test plus `role`.
std::unique_ptr<QProcess> startChild(const QString& function, const QString& role)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childRoleVariable, role);
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::ForwardedChannels);
    child->start(QCoreApplication::applicationFilePath(), { function });
    if (!child->waitForStarted(generousMs))
        qFatal("the child did not start");
    return child;
}

} // namespace

class AppModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theNineSections()
    {
        test::TemporaryHome home;
        const QList<SectionDetails> sections = AppModel().window()->sectionList();
        QCOMPARE(sections.size(), 9);
        const QStringList raw { "overview", "breakdown", "map", "find", "suggestions", "duplicates",
            "applications", "compress", "history" };
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(sections[i].rawValue, raw[i]);
            QCOMPARE(sections[i].shortcutDigit, QString::number(i + 1));
            QCOMPARE(WindowState::sectionFromRawValue(raw[i]), std::optional(Section(i)));
        }
        QCOMPARE(WindowState::title(Section::history), QString("History"));
        QCOMPARE(WindowState::symbol(Section::map), QString("chart.pie"));
        QCOMPARE(WindowState::symbol(Section::overview), QString("gauge.with.dots.needle.67percent"));
        QCOMPARE(WindowState::sectionFromRawValue("History"), std::nullopt);
    }

    void theMainRoadFromFirstStartToUndo()
    {
        FixtureHome fixture;
        const std::string heldOpen = fixture.at("Documents/held-open.log");
        const std::string oddName = fixture.at("Documents/r\xE9sum\xE9.txt");
        const std::string oldDownload = fixture.at("Downloads/old-installer.zip");
        const std::set<std::string> suggested { fixture.at(".cache/pip"), fixture.at(".cache/oldapp"),
            fixture.at("Projects/stale-app/node_modules") };
        std::map<std::string, std::string> contents;
        for (const char* file : { ".cache/pip/http/wheel.bin", ".cache/oldapp/blob.bin",
                 "Projects/stale-app/node_modules/left-pad/index.js", "Downloads/old-installer.zip",
                 "Documents/r\xE9sum\xE9.txt", "Pictures/beach.jpg" })
            contents[fixture.at(file)] = test::readFile(fixture.at(file));

        QProcess holder;
        holder.setStandardInputFile(QString::fromStdString(heldOpen));
        holder.start("sleep", { "600" });
        QVERIFY(holder.waitForStarted());

        std::set<std::string> moved;
        {
            AppModel model;
            QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
            QSignalSpy analyses(model.cleanup(), &CleanupModel::analysisChanged);

            // 1. A first start shows onboarding and analyses nothing; finishing it scans the home folder,
            // whose analysis runs once and stages its preselected suggestions once.
            QVERIFY(model.window()->showOnboarding());
            QVERIFY(!model.cleanup()->isAnalyzing());
            model.finishOnboarding(true);
            QVERIFY(model.settings()->hasCompletedOnboarding());
            QVERIFY(!model.window()->showOnboarding());
            waitForAutoStage(autoStaged, 1);
            QCOMPARE(model.scan()->phaseKind(), ScanModel::PhaseKind::finished);
            QCOMPARE(model.scan()->tree()->rootPath(), fixture.home());
            QCOMPARE(analyses.count(), 1);
            QCOMPARE(trayPaths(model), suggested);
            for (const StagedItem& item : model.tray()->items())
                QCOMPARE(item.source, std::string("Suggestions"));
            model.autoStage(*model.cleanup()->analysis());
            model.analyze();
            waitForAutoStage(autoStaged, 2);
            QCOMPARE(analyses.count(), 2);
            QCOMPARE(model.tray()->count(), 3);

            // 2. A folder handed in is scanned (the home folder's URL ends with "/"); a file is refused.
            QSignalSpy trees(model.scan(), &ScanModel::treeChanged);
            model.open(QUrl::fromLocalFile(QString::fromStdString(fixture.home() + "/")));
            QVERIFY(trees.wait(generousMs));
            QCOMPARE(model.window()->section(), Section::map);
            QCOMPARE(model.scan()->target(), std::optional(ScanTarget::home()));
            waitForAutoStage(autoStaged, 3);
            const auto tree = model.scan()->tree();
            model.open(QUrl::fromLocalFile(QString::fromStdString(oldDownload)));
            QTRY_VERIFY_WITH_TIMEOUT(model.window()->hasAlert(), generousMs);
            QCOMPARE(model.window()->alertTitle(), QString(AppModel::notAFolderTitle));
            QCOMPARE(model.window()->alertMessage(), QString(AppModel::notAFolderMessage));
            QCOMPARE(model.scan()->tree(), tree);
            model.window()->dismissAlert();

            // 3. Staging from another page: two refusals, one alert; the category comes from the analysis.
            const std::vector<std::string> fromFind { heldOpen, fixture.at(".ssh"), oddName,
                fixture.at(".config") };
            QCOMPARE(stage(model, fromFind, "Find"), 2);
            QCOMPARE(model.window()->alertTitle(), QString("2 items can't be cleaned up"));
            const SafetyGuard guard(fixture.home(), "/nonexistent");
            QCOMPARE(model.window()->alertMessage().toStdString(),
                std::string(explanation(*guard.check(fixture.at(".ssh")).reason)));
            QCOMPARE(trayItem(model, oddName)->source, std::string("Find"));
            QCOMPARE(stage(model, { oldDownload }, "Map"), 1);
            QCOMPARE(trayItem(model, oldDownload)->category, ReclaimCategory::oldDownloads);

            // Both copies of the photo staged from the duplicates page.
            const std::string olderCopy = fixture.at("Pictures/beach.jpg");
            const std::string newerCopy = fixture.at("Pictures/Copies/beach.jpg");
            model.findDuplicates();
            QTRY_COMPARE_WITH_TIMEOUT(
                model.duplicates()->phaseKind(), DuplicatesModel::PhaseKind::finished, generousMs);
            QCOMPARE(model.duplicates()->groups().size(), 1u);
            QCOMPARE(model.duplicates()->selection(), PathSelection { olderCopy });
            QCOMPARE(await<int>([&](auto done) {
                model.staging()->stageDuplicates({ olderCopy, newerCopy }, done);
            }),
                2);
            QCOMPARE(model.tray()->count(), 8);

            // 4. The cleanup: one copy of the photo stays, progress, the held file skipped with its reason,
            // the rest in the Trash.
            model.staging()->requestCleanup();
            QVERIFY(model.window()->isConfirmingCleanup());
            QSignalSpy progress(model.cleanupFlow(), &CleanupFlow::cleaningProgressChanged);
            QSignalSpy cleaning(model.cleanupFlow(), &CleanupFlow::isCleaningChanged);
            bool finished = false;
            // The copies that are to stay are looked at first, off the main thread; then the move starts.
            model.cleanupFlow()->performCleanup([&] { finished = true; });
            QVERIFY(cleaning.wait(generousMs));
            QCOMPARE(model.window()->alertTitle(), QString(CleanupFlow::keptCopyTitle));
            QCOMPARE(model.window()->alertMessage(), QString(CleanupFlow::keptCopyMessage));
            QVERIFY(!model.tray()->isStaged(newerCopy));
            QVERIFY(model.cleanupFlow()->isCleaning());
            QCOMPARE(model.cleanupFlow()->cleaningProgress(), (CleanupFlow::CleaningProgress { 0, 7 }));
            model.cleanupFlow()->performCleanup();
            QCOMPARE(progress.count(), 1);
            QTRY_VERIFY_WITH_TIMEOUT(finished, generousMs);
            QCOMPARE(model.cleanupFlow()->cleaningProgress(), (CleanupFlow::CleaningProgress { 7, 7 }));
            QVERIFY(progress.count() > 2);
            QVERIFY(!model.cleanupFlow()->isCleaning());

            const CleanupTransaction transaction = model.cleanupFlow()->completion()->transaction;
            QCOMPARE(transaction.source, std::string(CleanupFlow::severalPlaces));
            QCOMPARE(transaction.skipped.size(), 1u);
            QCOMPARE(transaction.skipped[0].path, heldOpen);
            QVERIFY(std::holds_alternative<SkipReason::InUse>(transaction.skipped[0].reason.value));
            QVERIFY(exists(heldOpen));
            QCOMPARE(transaction.items.size(), 6u);
            QVERIFY(exists(newerCopy));
            const QStringList listing = trashListing();
            for (const TrashedItem& item : transaction.items) {
                moved.insert(item.originalPath);
                QVERIFY2(!exists(item.originalPath), item.originalPath.c_str());
                QVERIFY(Paths::isDescendant(item.trashPath, fixture.trash() + "/files"));
                QVERIFY(exists(item.trashPath));
                QVERIFY2(listed(listing, item.originalPath), item.originalPath.c_str());
            }
            QCOMPARE(model.cleanupFlow()->completionMap().skipped.size(), 1);

            // The models follow: an empty tray, the cleanup in the history, the moved nodes hidden, the
            // suggestions without them.
            QCOMPARE(model.tray()->count(), 0);
            QCOMPARE(model.activity()->transactions().front(), transaction);
            const ScanTree& scanned = *model.scan()->tree();
            for (const std::string& path : moved) {
                QVERIFY(model.scan()->overlay().hasHiddenAncestor(*scanned.node(path), scanned));
                QVERIFY(!model.cleanup()->analysis()->candidate(path));
            }
            QVERIFY(!model.scan()->overlay().hasHiddenAncestor(*scanned.node(heldOpen), scanned));
            QVERIFY(model.duplicates()->groups().empty());
            QVERIFY(model.duplicates()->selection().empty());
            // Every moved item is watched for regrowth, under the rule that suggested it.
            QCOMPARE(model.lasting()->records().size(), 6u);
            for (const RegrowthRecord& record : model.lasting()->records()) {
                if (record.path == fixture.at("Projects/stale-app/node_modules"))
                    QCOMPARE(record.ruleID, std::optional<std::string>("project-artifacts"));
                if (record.path == oddName)
                    QCOMPARE(record.ruleID, std::nullopt);
            }
            model.cleanupFlow()->dismissCompletion();
            QVERIFY(!model.window()->isConfirmingCleanup());
            QVERIFY(!model.cleanupFlow()->hasCompletion());

            QCOMPARE(stage(model, { fixture.at("Documents/keep-a.txt"), fixture.at("Documents/keep-b.txt") },
                         "Map"),
                2);
        }

        // 5. A restart loads the tray and the history in the background.
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        QSignalSpy trayLoaded(model.tray(), &CleanupTray::loaded);
        QVERIFY(!model.window()->showOnboarding());
        QVERIFY(trayLoaded.wait(generousMs));
        QCOMPARE(trayPaths(model),
            (std::set<std::string> {
                fixture.at("Documents/keep-a.txt"), fixture.at("Documents/keep-b.txt") }));
        QTRY_COMPARE_WITH_TIMEOUT(model.activity()->transactions().size(), 1u, generousMs);
        QTRY_COMPARE_WITH_TIMEOUT(model.lasting()->records().size(), 6u, generousMs);
        waitForAutoStage(autoStaged, 1);

        // Undo brings every item back byte for byte, and analyses once more.
        const std::vector<std::string> restored = await<ActivityModel::PutBackOutcome>([&](auto done) {
            model.cleanupFlow()->undo(model.activity()->transactions().front(), done);
        }).restoredPaths;
        QCOMPARE(std::set<std::string>(restored.begin(), restored.end()), moved);
        for (const auto& [path, bytes] : contents)
            QCOMPARE(test::readFile(path), bytes);
        QVERIFY(model.activity()->transactions().front().isFullyRestored());
        QCOMPARE(model.lasting()->restored().size(), moved.size());
        QCOMPARE(model.lasting()->totals(), LastingSpace::Totals {});
        waitForAutoStage(autoStaged, 2);

        // A second cleanup of the two documents; one comes back alone, the other has left the Trash.
        model.tray()->unstage(std::vector<std::string>(suggested.begin(), suggested.end()));
        QCOMPARE(model.tray()->count(), 2);
        const CleanupTransaction second = cleanUp(model);
        QCOMPARE(second.items.size(), 2u);
        const TrashedItem& first = second.items[0];
        const TrashedItem& other = second.items[1];
        QVERIFY(await<bool>([&](auto done) { model.cleanupFlow()->undoItem(first, second, done); }));
        QVERIFY(exists(first.originalPath));
        test::removeTree(fixture.trash() + "/files");
        test::removeTree(fixture.trash() + "/info");
        QVERIFY(!await<bool>([&](auto done) {
            model.cleanupFlow()->undoItem(other, model.activity()->transactions().front(), done);
        }));
        QVERIFY(!exists(other.originalPath));
        QVERIFY(model.activity()->lastError().has_value());
        holder.kill();
        holder.waitForFinished();
    }

    void stagingChecksMeasuresAndReportsEveryRefusal()
    {
        FixtureHome fixture;
        AppSettings().setExcludedFolders({ fixture.at("Projects") });
        completeOnboarding();
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        // Without a scan the stale project is found by walking; the excluded folder keeps it out.
        QCOMPARE(trayPaths(model),
            (std::set<std::string> { fixture.at(".cache/pip"), fixture.at(".cache/oldapp") }));

        // One refusal names the item; a folder inside an excluded one is the user's.
        QCOMPARE(stage(model, { fixture.at("Projects/stale-app") }, "Map"), 0);
        QCOMPARE(model.window()->alertTitle(), QString("\u201Cstale-app\u201D can't be cleaned up"));
        QCOMPARE(model.window()->alertMessage().toStdString(),
            std::string(explanation(DenialReason::userProtected)));
        model.window()->dismissAlert();
        // Staged already: nothing, no alert. Inside a staged folder: measured and counted, not added.
        QCOMPARE(stage(model, { fixture.at(".cache/pip") }, "Find"), 0);
        QCOMPARE(stage(model, { fixture.at(".cache/pip/http/wheel.bin") }, "Find"), 1);
        QVERIFY(!model.window()->hasAlert());
        QCOMPARE(model.tray()->count(), 2);
        // Inside a suggestion the item takes its category; elsewhere it is the user's choice.
        QCOMPARE(stage(model, { fixture.at(".cache/freshapp/blob.bin"), fixture.at("Documents/keep-a.txt") },
                     "Find"),
            2);
        QCOMPARE(trayItem(model, fixture.at(".cache/freshapp/blob.bin"))->category, ReclaimCategory::caches);
        QCOMPARE(
            trayItem(model, fixture.at("Documents/keep-a.txt"))->category, ReclaimCategory::userSelected);
        // A path that is gone is the guard's to refuse.
        QCOMPARE(stage(model, { fixture.at("Documents/gone.txt") }, "Find"), 0);
        QCOMPARE(model.window()->alertMessage().toStdString(),
            std::string(explanation(DenialReason::doesNotExist)));
        model.window()->dismissAlert();

        // The suggestion switches: a group stages only what is missing, and unstages all of it.
        const std::vector<CleanupCandidate> all = model.cleanup()->analysis()->allCandidates();
        model.staging()->setStaged(all, false);
        QCOMPARE(trayPaths(model),
            (std::set<std::string> {
                fixture.at(".cache/freshapp/blob.bin"), fixture.at("Documents/keep-a.txt") }));
        model.staging()->toggleStaged(*model.cleanup()->analysis()->candidate(fixture.at(".cache/pip")));
        // Staging the fresh cache folder takes the place of the file staged inside it.
        model.staging()->setStaged(all, true);
        std::set<std::string> expected { fixture.at("Documents/keep-a.txt") };
        for (const CleanupCandidate& candidate : all) {
            if (!candidate.reportOnly)
                expected.insert(candidate.path);
        }
        QCOMPARE(trayPaths(model), expected);

        // Reviewing an empty tray shows the suggestions instead.
        model.tray()->unstageAll();
        model.staging()->requestCleanup();
        QVERIFY(!model.window()->isConfirmingCleanup());
        QCOMPARE(model.window()->section(), Section::suggestions);
        // Duplicates: staged with their own source and category, then the review opens.
        bool reviewed = false;
        model.staging()->stageDuplicatesAndReview(
            { fixture.at("Documents/keep-b.txt") }, [&] { reviewed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(reviewed, generousMs);
        QVERIFY(model.window()->isConfirmingCleanup());
        QCOMPARE(trayItem(model, fixture.at("Documents/keep-b.txt"))->category, ReclaimCategory::duplicates);
        QCOMPARE(trayItem(model, fixture.at("Documents/keep-b.txt"))->source, std::string("Duplicates"));
    }

    void anItemThatChangedAfterStagingStaysAndLeavesTheTray()
    {
        FixtureHome fixture;
        completeOnboarding();
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        model.tray()->unstageAll();
        bool nothing = true;
        model.cleanupFlow()->performCleanup([&] { nothing = false; });
        QVERIFY(nothing);
        QVERIFY(!model.cleanupFlow()->hasCompletion());
        QCOMPARE(model.cleanupFlow()->cleaningProgress(), CleanupFlow::CleaningProgress {});

        model.scanHome();
        waitForAutoStage(autoStaged, 2);
        model.tray()->unstageAll();
        const std::string changed = fixture.at("Documents/keep-a.txt");
        QCOMPARE(stage(model, { changed, fixture.at("Documents/keep-b.txt") }, "Map"), 2);
        fixture.file("Documents/keep-a.txt", 50000);
        const CleanupTransaction transaction = cleanUp(model);
        QCOMPARE(transaction.source, std::string("Map"));
        QCOMPARE(transaction.items.size(), 1u);
        QCOMPARE(transaction.skipped.size(), 1u);
        QCOMPARE(transaction.skipped[0].reason, SkipReason::changedSinceScan());
        QVERIFY(exists(changed));
        QCOMPARE(model.tray()->count(), 0);
        const ScanTree& tree = *model.scan()->tree();
        QVERIFY(!model.scan()->overlay().hasHiddenAncestor(*tree.node(changed), tree));

        // Putting the moved one back twice: the second finds nothing to do and runs no analysis.
        const auto first = await<ActivityModel::PutBackOutcome>([&](auto done) {
            model.cleanupFlow()->undo(transaction, done);
        }).restoredPaths;
        QCOMPARE(first, std::vector<std::string> { fixture.at("Documents/keep-b.txt") });
        waitForAutoStage(autoStaged, 3);
        const auto second = await<ActivityModel::PutBackOutcome>([&](auto done) {
            model.cleanupFlow()->undo(model.activity()->transactions().front(), done);
        }).restoredPaths;
        QVERIFY(second.empty());
        QVERIFY(!model.cleanup()->isAnalyzing());
    }

    // Copies deleted by hand after the search: one picked for cleanup is refused with the reason and
    // leaves its group; when the copy that was to stay is the one deleted, the cleanup still keeps one.
    void aCopyDeletedAfterTheSearchLeavesItsGroupAndNeverCountsAsTheOneThatStays()
    {
        FixtureHome fixture;
        const std::string oldest = fixture.at("Pictures/beach.jpg");
        const std::string middle = fixture.at("Pictures/Old/beach.jpg");
        const std::string newest = fixture.at("Pictures/Copies/beach.jpg");
        test::makeFolder(Paths::parent(middle));
        test::writeFile(middle, test::readFile(oldest));
        test::backdate(middle, 5);
        completeOnboarding();
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        model.scanHome();
        waitForAutoStage(autoStaged, 2);
        model.tray()->unstageAll();
        model.findDuplicates();
        QTRY_COMPARE_WITH_TIMEOUT(
            model.duplicates()->phaseKind(), DuplicatesModel::PhaseKind::finished, generousMs);
        QCOMPARE(model.duplicates()->groups().size(), 1u);
        QCOMPARE(model.duplicates()->selection(), (PathSelection { oldest, middle }));

        QVERIFY(::unlink(middle.c_str()) == 0);
        QCOMPARE(await<int>([&](auto done) {
            model.staging()->stageDuplicates({ oldest, middle }, done);
        }),
            1);
        QCOMPARE(model.window()->alertTitle(), QString("\u201Cbeach.jpg\u201D can't be cleaned up"));
        QCOMPARE(model.window()->alertMessage().toStdString(),
            std::string(explanation(DenialReason::doesNotExist)));
        model.window()->dismissAlert();
        QCOMPARE(model.duplicates()->groups().front().files.size(), 2u);
        QCOMPARE(model.duplicates()->selection(), PathSelection { oldest });

        // With the newest copy gone too, keeping one copy takes the last staged item out: nothing moves.
        QVERIFY(::unlink(newest.c_str()) == 0);
        model.cleanupFlow()->performCleanup();
        QTRY_COMPARE_WITH_TIMEOUT(
            model.window()->alertTitle(), QString(CleanupFlow::keptCopyTitle), generousMs);
        QVERIFY(!model.cleanupFlow()->isCleaning());
        QVERIFY(!model.cleanupFlow()->hasCompletion());
        QVERIFY(model.activity()->transactions().empty());
        QVERIFY(exists(oldest));
    }

    // The copy that stays is checked right before the move as a moved item is: put aside after the review
    // and its name given to a link to the copy that moves, it keeps that copy where it is, and the
    // completion says why.
    void theCopyThatStaysIsCheckedRightBeforeTheMove()
    {
        FixtureHome fixture;
        const std::string older = fixture.at("Pictures/beach.jpg");
        const std::string newer = fixture.at("Pictures/Copies/beach.jpg");
        completeOnboarding();
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        model.scanHome();
        waitForAutoStage(autoStaged, 2);
        model.tray()->unstageAll();
        model.findDuplicates();
        QTRY_COMPARE_WITH_TIMEOUT(
            model.duplicates()->phaseKind(), DuplicatesModel::PhaseKind::finished, generousMs);
        QCOMPARE(model.duplicates()->selection(), PathSelection { older });
        QCOMPARE(await<int>([&](auto done) { model.staging()->stageDuplicates({ older }, done); }), 1);
        model.staging()->requestCleanup();
        QCOMPARE(model.cleanupFlow()->cleanupPlan().moves.size(), 1u);

        QVERIFY(::rename(newer.c_str(), (newer + ".aside").c_str()) == 0);
        QVERIFY(::symlink(older.c_str(), newer.c_str()) == 0);
        const CleanupTransaction transaction = cleanUp(model);

        QVERIFY(transaction.items.empty());
        QCOMPARE(transaction.skipped.size(), 1u);
        QCOMPARE(transaction.skipped[0].path, older);
        QCOMPARE(transaction.skipped[0].reason, SkipReason::keptCopyChanged());
        QVERIFY(exists(older));
        QVERIFY(namesIn(fixture.trash() + "/files").isEmpty());
        const QList<CompletionSkip> skipped = model.cleanupFlow()->completionMap().skipped;
        QCOMPARE(skipped.size(), 1);
        QCOMPARE(skipped[0].reason.toStdString(), SkipReason::keptCopyChanged().summary());
        QCOMPARE(model.activity()->transactions().front().skipped, transaction.skipped);
    }

    // The names of one file are one copy: staging it stages all of them, and the cleanup's plan and its
    // completion count its space once. A copy with a name the search leaves out (in a hidden folder)
    // frees nothing when moved: the selection does not count it, and the plan and the completion count
    // nothing for it.
    void theNamesOfOneFileAreOneCopy()
    {
        FixtureHome fixture;
        const std::string photo = fixture.at("Pictures/beach.jpg");
        const std::string twoNames = fixture.file("Links/hl.bin", 1'200'000);
        const std::string secondName = fixture.at("Links/hl-link.bin");
        test::makeHardLink(twoNames, secondName);
        test::backdate(twoNames, 20);
        const std::string copy = fixture.at("Links/Copies/hl-copy.bin");
        test::makeFolder(Paths::parent(copy));
        test::writeFile(copy, test::readFile(twoNames));
        const std::string halfSeen = fixture.file("Half/seen.bin", 1'100'000);
        test::backdate(halfSeen, 20);
        test::makeFolder(fixture.at(".stash"));
        test::makeHardLink(halfSeen, fixture.at(".stash/seen-link.bin"));
        test::makeFolder(fixture.at("Half/Copies"));
        test::writeFile(fixture.at("Half/Copies/seen.bin"), test::readFile(halfSeen));
        const auto allocated
            = [](const std::string& path) { return ItemInspector::stats(path)->allocatedSize; };
        completeOnboarding();
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        model.scanHome();
        waitForAutoStage(autoStaged, 2);
        model.tray()->unstageAll();
        model.findDuplicates();
        QTRY_COMPARE_WITH_TIMEOUT(
            model.duplicates()->phaseKind(), DuplicatesModel::PhaseKind::finished, generousMs);
        QCOMPARE(model.duplicates()->groups().size(), 3u);
        const std::uint64_t freed = allocated(photo) + allocated(twoNames);
        QCOMPARE(model.duplicates()->selection().size(), 3u);
        QCOMPARE(model.duplicates()->selectedBytes(), freed);

        std::vector<std::string> selected(
            model.duplicates()->selection().begin(), model.duplicates()->selection().end());
        QCOMPARE(await<int>([&](auto done) { model.staging()->stageDuplicates(selected, done); }), 4);
        QVERIFY(model.tray()->isStaged(twoNames) && model.tray()->isStaged(secondName));
        const CleanupPlan plan = model.cleanupFlow()->cleanupPlan();
        QCOMPARE(plan.moves.size(), 4u);
        QCOMPARE(plan.freedBytes(), freed);
        for (const CleanupPlan::Move& move : plan.moves) {
            if (move.item.path == halfSeen)
                QCOMPARE(move.freed.share, FreedSpace::Share::anotherNameStays);
        }

        const CleanupTransaction transaction = cleanUp(model);
        QCOMPARE(transaction.items.size(), 4u);
        QCOMPARE(transaction.totalBytes(), freed);
        QVERIFY(!exists(twoNames) && !exists(secondName) && exists(copy));
        QVERIFY(exists(fixture.at(".stash/seen-link.bin")) && exists(fixture.at("Half/Copies/seen.bin")));
    }

    void quittingDuringAMoveStillRecordsIt()
    {
        FixtureHome fixture;
        completeOnboarding();
        const std::vector<std::string> paths { fixture.at("Documents/keep-a.txt"),
            fixture.at("Documents/keep-b.txt"), fixture.at("Downloads/old-installer.zip") };
        {
            AppModel model;
            QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
            waitForAutoStage(autoStaged, 1);
            model.tray()->unstageAll();
            QCOMPARE(stage(model, paths, "Find"), 3);
            model.cleanupFlow()->performCleanup();
            QVERIFY(model.cleanupFlow()->isCleaning());
            // The program ends before the move reports back.
        }
        for (const std::string& path : paths)
            QVERIFY2(!exists(path), path.c_str());
        // The tray file was written without the moved items, and the history has the cleanup.
        AppModel model;
        QCOMPARE(model.tray()->count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(model.activity()->transactions().size(), 1u, generousMs);
        const CleanupTransaction recorded = model.activity()->transactions().front();
        QCOMPARE(recorded.items.size(), 3u);
        QTRY_COMPARE_WITH_TIMEOUT(model.lasting()->records().size(), 3u, generousMs);
        const auto restored = await<ActivityModel::PutBackOutcome>([&](auto done) {
            model.cleanupFlow()->undo(recorded, done);
        }).restoredPaths;
        QCOMPARE(std::set<std::string>(restored.begin(), restored.end()),
            std::set<std::string>(paths.begin(), paths.end()));
    }

    // The crash recovery of the next start reads the notes of moves from the model's data folder, so the
    // moves of its cleanups must be noted there, not in the environment's.
    void movesAreNotedInTheModelsOwnDataFolder()
    {
        FixtureHome fixture;
        completeOnboarding();
        const std::string dataFolder = fixture.at("own-data");
        AppModel::Options options;
        options.dataFolder = dataFolder;
        AppModel model(std::move(options), nullptr);
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        model.tray()->unstageAll();
        QCOMPARE(stage(model, { fixture.at("Documents/keep-a.txt") }, "Map"), 1);
        QCOMPARE(cleanUp(model).items.size(), 1u);
        QVERIFY(exists(FreedesktopTrash::movesFolder(dataFolder)));
        QVERIFY(!exists(FreedesktopTrash::movesFolder(fixture.dataFolder())));
    }

    void aFolderHandedInOnAFirstStartIsTheScanOnboardingKeeps()
    {
        FixtureHome fixture;
        {
            AppModel model;
            QVERIFY(model.window()->showOnboarding());
            QSignalSpy trees(model.scan(), &ScanModel::treeChanged);
            // A folder handed in is looked at off the main thread before its scan starts.
            model.open(fixture.at("Documents"));
            QTRY_VERIFY_WITH_TIMEOUT(model.scan()->phaseKind() != ScanModel::PhaseKind::idle, generousMs);
            model.finishOnboarding(true);
            QTRY_VERIFY_WITH_TIMEOUT(
                trees.count() >= 1 && model.scan()->phaseKind() == ScanModel::PhaseKind::finished,
                generousMs);
            QCOMPARE(model.scan()->tree()->rootPath(), fixture.at("Documents"));

            // Finished before the last button: still that folder, and nothing scans again.
            model.window()->setShowOnboarding(true);
            trees.clear();
            model.open(fixture.at("Projects"));
            QVERIFY(trees.wait(generousMs));
            model.finishOnboarding(true);
            QCOMPARE(model.scan()->phaseKind(), ScanModel::PhaseKind::finished);
            QCOMPARE(model.scan()->tree()->rootPath(), fixture.at("Projects"));

            // Shown again without anything handed in, its end scans the default target.
            model.window()->setShowOnboarding(true);
            trees.clear();
            model.finishOnboarding(true);
            QCOMPARE(model.scan()->phaseKind(), ScanModel::PhaseKind::scanning);
            QVERIFY(trees.wait(generousMs));
            QCOMPARE(model.scan()->tree()->rootPath(), fixture.home());
        }
        // Finished once, it never shows again.
        const AppModel restarted;
        QVERIFY(!restarted.window()->showOnboarding());
    }

    void damagedRuleSettingsFallBackToTheDefaults()
    {
        FixtureHome fixture;
        fixture.file("Projects/fresh-app/package.json", 40);
        fixture.file("Projects/fresh-app/node_modules/left-pad/index.js", 9000);
        // A negative count would take a project changed today for an untouched one.
        QSettings(AppSettings::standardFilePath(), QSettings::IniFormat)
            .setValue("ruleSettings",
                QByteArray(R"({"oldDownloadsDays":90,"projectStaleDays":-30,"archivesAgeDays":90,)"
                           R"("largeFileMinimumBytes":500000000,"largeFileAgeDays":365})"));
        completeOnboarding();
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        QCOMPARE(model.settings()->rules(), RuleSettings {});
        const std::set<std::string> staged = trayPaths(model);
        QVERIFY(staged.contains(fixture.at("Projects/stale-app/node_modules")));
        QVERIFY(!staged.contains(fixture.at("Projects/fresh-app/node_modules")));
    }

    void excludedFoldersKeepTheirBytesAndStayOutOfTheNextScan()
    {
        FixtureHome fixture;
        const std::string odd = fixture.at("Archive \xE9t\xE9");
        fixture.file("Archive \xE9t\xE9/old.bin", 4000);
        AppSettings().setExcludedFolders({ odd });
        completeOnboarding();
        AppModel model;
        QSignalSpy trees(model.scan(), &ScanModel::treeChanged);
        model.scanHome();
        QVERIFY(trees.wait(generousMs));
        const auto tree = model.scan()->tree();
        const std::optional<std::int32_t> node = tree->node(odd);
        QVERIFY(node);
        QVERIFY(tree->flags(*node).contains(NodeFlags::excluded));
        QCOMPARE(tree->fileCount(*node), std::int64_t(0));
        // The guard refuses what lies inside it.
        QCOMPARE(stage(model, { odd + "/old.bin" }, "Map"), 0);
        QCOMPARE(model.window()->alertMessage().toStdString(),
            std::string(explanation(DenialReason::userProtected)));
    }

    // The list names folders a scan finds and skips, never the folder it starts from: one that holds the
    // home folder, or is the home itself, leaves a home scan whole but makes everything in it the user's, so
    // nothing is suggested and staging says why. One that no longer exists changes nothing and stays listed.
    void excludedFoldersAboveTheHomeOrGoneAreHonoured()
    {
        struct Case {
            const char* name;
            std::function<std::string(const FixtureHome&)> folder;
            bool protectsTheHome;
        };
        const Case cases[] = {
            { "the folder holding the home", [](const FixtureHome& f) { return Paths::parent(f.home()); },
                true },
            { "the home itself", [](const FixtureHome& f) { return f.home(); }, true },
            { "the root", [](const FixtureHome&) { return std::string("/"); }, true },
            { "a folder that is gone", [](const FixtureHome& f) { return f.at("Gone"); }, false },
        };
        for (const Case& entry : cases) {
            FixtureHome fixture;
            const std::string excluded = entry.folder(fixture);
            AppSettings().setExcludedFolders({ excluded });
            completeOnboarding();
            AppModel model;
            QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
            waitForAutoStage(autoStaged, 1);
            QSignalSpy trees(model.scan(), &ScanModel::treeChanged);
            model.scanHome();
            QVERIFY2(trees.wait(generousMs), entry.name);
            waitForAutoStage(autoStaged, 2);

            const auto tree = model.scan()->tree();
            QCOMPARE(tree->rootPath(), fixture.home());
            QVERIFY2(tree->node(fixture.at("Downloads/old-installer.zip")), entry.name);
            QVERIFY(model.cleanup()->analysis());
            QCOMPARE(model.cleanup()->analysis()->allCandidates().empty(), entry.protectsTheHome);
            QCOMPARE(
                stage(model, { fixture.at("Documents/keep-a.txt") }, "Map"), entry.protectsTheHome ? 0 : 1);
            if (entry.protectsTheHome) {
                QCOMPARE(model.window()->alertMessage().toStdString(),
                    std::string(explanation(DenialReason::userProtected)));
            }
            QCOMPARE(AppSettings().excludedFolders(), std::vector<std::string> { excluded });
        }
    }

    void badFoldersAndStoppedScansKeepThePreviousTree()
    {
        FixtureHome fixture;
        completeOnboarding();
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        model.window()->setSection(Section::find);
        QSignalSpy trees(model.scan(), &ScanModel::treeChanged);
        model.open(QUrl::fromLocalFile(QString::fromStdString(fixture.at("Projects"))));
        QVERIFY(trees.wait(generousMs));
        QCOMPARE(model.window()->section(), Section::find);
        QCOMPARE(model.scan()->target(), std::optional(ScanTarget::folder(fixture.at("Projects"))));
        waitForAutoStage(autoStaged, 2);
        const auto tree = model.scan()->tree();
        const std::vector<StagedItem> staged = model.tray()->items();
        QVERIFY(!staged.empty());

        // Not folders: a path that does not exist, a file, a link to a folder.
        test::makeSymlink(fixture.at("Projects"), fixture.at("projects-link"));
        // What a path is, is asked off the main thread: the answer comes after the call.
        for (const std::string& path :
            { fixture.at("nowhere"), fixture.at("Documents/keep-a.txt"), fixture.at("projects-link") }) {
            model.window()->dismissAlert();
            model.openPath(ModelText::exactBytes(path));
            QVERIFY(!model.window()->hasAlert());
            QTRY_VERIFY_WITH_TIMEOUT(model.window()->hasAlert(), generousMs);
            QCOMPARE(model.window()->alertTitle(), QString(AppModel::notAFolderTitle));
            QCOMPARE(model.scan()->tree(), tree);
        }

        // A scan that cannot start, and one stopped at once: the previous tree stays, nothing follows.
        model.scanFolder(ModelText::exactBytes(fixture.at("nowhere")));
        QTRY_COMPARE_WITH_TIMEOUT(model.scan()->phaseKind(), ScanModel::PhaseKind::failed, generousMs);
        QCOMPARE(model.scan()->failureMessage().toStdString(),
            "\u201C" + fixture.at("nowhere") + "\u201D doesn't exist.");
        model.scanHome();
        model.scan()->cancel();
        QCOMPARE(model.scan()->phaseKind(), ScanModel::PhaseKind::finished);
        QCOMPARE(model.scan()->tree(), tree);
        QVERIFY(!model.cleanup()->isAnalyzing());
        QCOMPARE(model.tray()->items(), staged);
        QCOMPARE(autoStaged.count(), 2);
        QCOMPARE(model.window()->section(), Section::find);
    }

    // A scan builds no search index until the find page is opened; from then on the current tree and
    // every new one get theirs in the background.
    // The startup disk is there from the start; a read asked for while one runs is followed by one of its
    // own, so a disk that became unreadable meanwhile ends absent rather than with the older figures.
    void theStartupDiskFollowsAReadAskedForWhileOneRuns()
    {
        FixtureHome fixture;
        completeOnboarding();
        AppModel::Options options;
        options.startupDiskFolder = fixture.at("Documents");
        AppModel model(options, nullptr);
        QVERIFY(model.startupDisk().has_value());
        QVERIFY(model.startupDisk()->totalCapacity > 0);
        QCOMPARE(model.startupDiskName(), model.startupDisk()->name);

        bool removedDuringRead = false;
        model.refreshStartupDisk();
        model.refreshStartupDisk();
        // Queued behind the read's start: the read has looked, and its answer waits behind this call.
        QMetaObject::invokeMethod(
            &model,
            [&] {
                backgroundPool().waitForDone();
                std::filesystem::remove_all(fixture.at("Documents"));
                model.refreshStartupDisk();
                removedDuringRead = true;
            },
            Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(removedDuringRead, generousMs);
        QTRY_VERIFY_WITH_TIMEOUT(!model.startupDisk().has_value(), generousMs);
        QCOMPARE(model.startupDiskName(), std::string(VolumeInfo::unnamed));
    }

    void theSearchIndexWaitsForTheFindPage()
    {
        FixtureHome fixture;
        completeOnboarding();
        AppModel model;
        QSignalSpy trees(model.scan(), &ScanModel::treeChanged);
        model.open(QUrl::fromLocalFile(QString::fromStdString(fixture.at("Documents"))));
        QVERIFY(trees.wait(generousMs));
        QCOMPARE(model.scan()->phaseKind(), ScanModel::PhaseKind::finished);
        backgroundPool().waitForDone();
        QVERIFY(!model.scan()->tree()->hasSearchIndex());

        model.window()->setSection(Section::find);
        const auto searched = model.scan()->tree();
        QTRY_VERIFY_WITH_TIMEOUT(searched->hasSearchIndex(), generousMs);
        model.window()->setSection(Section::map);
        model.open(QUrl::fromLocalFile(QString::fromStdString(fixture.at("Projects"))));
        QVERIFY(trees.wait(generousMs));
        QVERIFY(model.scan()->tree() != searched);
        QTRY_VERIFY_WITH_TIMEOUT(model.scan()->tree()->hasSearchIndex(), generousMs);
    }

    void damagedRecordsAreSetAsideAndNothingElseIsLost()
    {
        FixtureHome fixture;
        completeOnboarding();
        test::makeFolder(fixture.dataFolder());
        test::writeFile(fixture.dataFolder() + "/tray.json.lzfse", "not a tray");
        test::writeFile(fixture.dataFolder() + "/activity.json.lzfse", "not a history");
        const auto setAside = [&] {
            return QDir(QString::fromStdString(fixture.dataFolder())).entryList({ "*.damaged-*" }).size();
        };
        CleanupTransaction transaction;
        {
            AppModel model;
            QCOMPARE(model.tray()->count(), 0);
            QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
            waitForAutoStage(autoStaged, 1);
            QVERIFY(model.activity()->transactions().empty());
            QVERIFY(model.tray()->count() > 0);
            transaction = cleanUp(model);
            QVERIFY(!transaction.items.empty());
            // The damaged files are kept aside before the new tray and history are written.
            QTRY_COMPARE_WITH_TIMEOUT(setAside(), 2, generousMs);
            QVERIFY(!model.activity()->lastError());
            QCOMPARE(stage(model, { fixture.at("Documents/keep-a.txt") }, "Map"), 1);
        }
        AppModel restarted;
        QSignalSpy trayLoaded(restarted.tray(), &CleanupTray::loaded);
        QVERIFY(trayLoaded.wait(generousMs));
        QCOMPARE(trayPaths(restarted), std::set<std::string> { fixture.at("Documents/keep-a.txt") });
        QTRY_COMPARE_WITH_TIMEOUT(restarted.activity()->transactions().size(), 1u, generousMs);
        QCOMPARE(restarted.activity()->transactions().front().id, transaction.id);
    }

    // A data folder whose every record file is a crafted kilobyte, lists nested a million deep, and whose
    // snapshot index is that too: the start keeps each file aside at once, lists the snapshot whose own
    // file still reads, goes on to its analysis, and says what it found in one alert, once.
    void aStartOnRecordFilesNestedAMillionDeepSetsThemAsideAndSaysSoOnce()
    {
        FixtureHome fixture;
        completeOnboarding();
        const std::string data = fixture.dataFolder();
        ScanSnapshot saved;
        saved.summary.id = UUID::random();
        saved.summary.date = Date { 1'700'000'000 };
        saved.summary.rootPath = fixture.home();
        saved.entries = { { "", 5'000'000, 3 } };
        QVERIFY(SnapshotStore(data + "/Snapshots").save(saved));
        const std::string deep = Lzfse::encode(std::string(1'000'000, '[') + std::string(1'000'000, ']'));
        const std::vector<std::string> files { "activity.json.lzfse", "Snapshots/index.json.lzfse",
            "tray.json.lzfse", "lasting.json.lzfse" };
        for (const std::string& file : files)
            test::writeFile(data + "/" + file, deep);
        const auto setAside = [&](const std::string& file) {
            const QStringList names
                = QDir(QString::fromStdString(Paths::parent(data + "/" + file)))
                      .entryList({ QString::fromStdString(Paths::lastComponent(file)) + ".damaged-*" });
            return names.size() == 1 ? Paths::parent(data + "/" + file) + "/" + names[0].toStdString()
                                     : std::string();
        };
        {
            AppModel model;
            QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
            QTRY_COMPARE_WITH_TIMEOUT(
                model.window()->alertTitle(), QString(StoreNotices::severalTitle), generousMs);
            const QStringList paragraphs = model.window()->alertMessage().split("\n\n");
            QCOMPARE(paragraphs.size(), 4);
            const auto keptIn = [&](const std::string& file) {
                const std::string aside = setAside(file);
                return aside.empty() ? QString()
                                     : " is in \u201C" + QString::fromStdString(aside) + "\u201D.";
            };
            QCOMPARE(paragraphs[0],
                "The one cleanup in the history couldn't be read. The history file as it was"
                    + keptIn(files[0]));
            QCOMPARE(paragraphs[1],
                "1 snapshot was listed again from its file, with the label it was saved with. The list as it "
                "was"
                    + keptIn(files[1]));
            QCOMPARE(paragraphs[2],
                "The list of staged items couldn't be read, so the Cleanup tray starts empty. The file as it "
                "was"
                    + keptIn(files[2]));
            QCOMPARE(paragraphs[3],
                "Space that lasts starts again from the history, without its earlier measurements. The file "
                "as "
                "it was"
                    + keptIn(files[3]));
            for (const std::string& file : files)
                QVERIFY(test::readFile(setAside(file)) == deep);
            QCOMPARE(model.activity()->snapshots().size(), 1u);
            QCOMPARE(model.activity()->snapshots().front().id, saved.summary.id);
            waitForAutoStage(autoStaged, 1);
            QVERIFY(model.tray()->count() > 0);
        }
        AppModel again;
        QSignalSpy trayLoaded(again.tray(), &CleanupTray::loaded);
        QSignalSpy lastingLoaded(again.lasting(), &LastingSpaceModel::loaded);
        QVERIFY(trayLoaded.wait(generousMs));
        QVERIFY(lastingLoaded.count() > 0 || lastingLoaded.wait(generousMs));
        QCoreApplication::processEvents();
        QVERIFY(!again.window()->hasAlert());
        QCOMPARE(again.activity()->snapshots().size(), 1u);
    }

    // A pipe in the history file's place is told at start, and a cleanup then moves its items but never
    // promises an undo from History, which cannot take it; nothing waits on the pipe, and the quit that
    // follows is not held up.
    void aHistoryFileThatIsNoRegularFilePromisesNoUndo()
    {
        FixtureHome fixture;
        completeOnboarding();
        const std::string history = fixture.dataFolder() + "/activity.json.lzfse";
        test::makeFolder(fixture.dataFolder());
        QCOMPARE(::mkfifo(history.c_str(), 0600), 0);
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        if (!QTest::qWaitFor([&] { return model.window()->hasAlert(); }, generousMs)) {
            const int writer = ::open(history.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            QFAIL("the load waited on the pipe");
        }
        QCOMPARE(model.window()->alertTitle(), QString("The cleanup history can't be saved"));
        waitForAutoStage(autoStaged, 1);
        model.tray()->unstageAll();
        QCOMPARE(stage(model, { fixture.at("Documents/keep-a.txt") }, "Map"), 1);
        std::optional<bool> promised;
        model.cleanupFlow()->performCleanup(
            [&] { promised = !model.cleanupFlow()->completion()->notRecorded; });
        QTRY_VERIFY_WITH_TIMEOUT(promised.has_value(), generousMs);
        QCOMPARE(*promised, false);
        QCOMPARE(model.cleanupFlow()->completion()->transaction.items.size(), 1u);
        QTRY_COMPARE_WITH_TIMEOUT(
            model.activity()->lastErrorText(), QString(ActivityModel::historyWriteFailed), generousMs);
        QTRY_VERIFY_WITH_TIMEOUT(model.cleanupFlow()->requestQuit(), generousMs);
        struct stat status { };
        QCOMPARE(::lstat(history.c_str(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }

    // A save of the tray that fails is told in an alert, as a cleanup the history cannot take is.
    void aTraySaveThatFailsIsTold()
    {
        FixtureHome fixture;
        completeOnboarding();
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        QVERIFY(model.tray()->count() > 0);
        // The auto-staged items' own save ends first: one still on its way would find no folder at all.
        model.tray()->flush();
        // A file where the data folder was: nothing can be written below it.
        test::removeTree(fixture.dataFolder());
        test::writeFile(fixture.dataFolder(), "not a folder");
        model.tray()->unstageAll();
        QTRY_COMPARE_WITH_TIMEOUT(
            model.window()->alertTitle(), QString(AppModel::trayNotSavedTitle), generousMs);
        QCOMPARE(model.window()->alertMessage(),
            "Spacehound couldn't write \u201C" + QString::fromStdString(fixture.dataFolder())
                + "\u201D: Not a directory. The items stay staged, and the next change saves them again.");
    }

    // A run killed part way left a half-written record file and Trash records of items that never moved:
    // the next start clears them before it reads anything.
    void leftoversOfAKilledRunAreClearedAtStart()
    {
        FixtureHome fixture;
        const std::string leftover = fixture.dataFolder() + "/.tray.json.lzfse.tmp-0123456789ab";
        const std::string record = fixture.trash() + "/info/never-moved.txt.trashinfo";
        const std::string note = FreedesktopTrash::movesFolder(fixture.dataFolder()) + "/move-1";
        test::makeFolder(Paths::parent(note));
        test::makeFolder(Paths::parent(record));
        test::writeFile(leftover, "half a tray");
        test::writeFile(record, "[Trash Info]\nPath=" + fixture.at("never-moved.txt") + "\n");
        struct stat status { };
        QCOMPARE(::stat(record.c_str(), &status), 0);
        test::writeFile(
            note, std::to_string(status.st_dev) + " " + std::to_string(status.st_ino) + "\n" + record);
        // Killed between noting a record and noting which file it made: an empty record that trash-list
        // could not read.
        const std::string empty = fixture.trash() + "/info/killed-while-recording.txt.trashinfo";
        test::writeFile(empty, "");
        const std::string pending = FreedesktopTrash::movesFolder(fixture.dataFolder()) + "/move-2";
        test::writeFile(pending, "pending\n" + empty);

        // The clearing runs off the main thread: with the pool held, the model is built and nothing is gone.
        test::BusyPool busy;
        AppModel model;
        QSignalSpy trayLoaded(model.tray(), &CleanupTray::loaded);
        QVERIFY(ItemInspector::exists(leftover));
        QVERIFY(ItemInspector::exists(record));
        busy.release();
        QVERIFY(trayLoaded.wait(generousMs));
        QVERIFY(!ItemInspector::exists(leftover));
        QVERIFY(!ItemInspector::exists(record));
        QVERIFY(!ItemInspector::exists(note));
        QVERIFY(!ItemInspector::exists(empty));
        QVERIFY(!ItemInspector::exists(pending));
        QVERIFY(trashListing().isEmpty());
    }

    // A program killed with SIGKILL in the middle of a move: the next start over the same folders finds
    // every item that reached the Trash in the history, as a cleanup cut short that can be put back, and
    // says so once.
    void aCleanupKilledPartWayIsFoundAtTheNextStart()
    {
        if (childRole() == "killed cleanup") {
            // The child: stages the batch and moves it until it is killed.
            AppModel model;
            QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
            waitForAutoStage(autoStaged, 1);
            model.tray()->unstageAll();
            const std::vector<std::string> folders = batchFolders(Paths::home());
            QCOMPARE(stage(model, folders, "Find"), static_cast<int>(folders.size()));
            model.cleanupFlow()->performCleanup();
            QVERIFY(!QTest::qWaitFor([] { return false; }, 10 * generousMs));
            QFAIL("the child was not killed");
        }
        FixtureHome fixture;
        completeOnboarding();
        constexpr int folderCount = 600;
        for (int folder = 0; folder < folderCount; ++folder) {
            for (int file = 0; file < 4; ++file)
                fixture.file(
                    "Batch/folder-" + std::to_string(1000 + folder) + "/file-" + std::to_string(file), 3000);
        }
        const std::string files = fixture.trash() + "/files";
        const auto inTrash = [&] { return namesIn(files).size(); };

        const std::unique_ptr<QProcess> child
            = startChild("aCleanupKilledPartWayIsFoundAtTheNextStart", "killed cleanup");
        QVERIFY(QTest::qWaitFor(
            [&] { return inTrash() >= folderCount / 10 || child->state() == QProcess::NotRunning; },
            4 * generousMs));
        // Stopped where it is, then killed: nothing it did after the look counts.
        ::kill(static_cast<pid_t>(child->processId()), SIGSTOP);
        const auto seen = inTrash();
        ::kill(static_cast<pid_t>(child->processId()), SIGKILL);
        QVERIFY(child->waitForFinished(generousMs));
        QVERIFY2(seen > 0 && seen < folderCount, "the move was not cut short part way");
        QVERIFY(journalsIn(fixture.dataFolder()).size() == 1);

        AppModel model;
        QTRY_COMPARE_WITH_TIMEOUT(model.activity()->transactions().size(), 1u, generousMs);
        const CleanupTransaction cutShort = model.activity()->transactions().front();
        QVERIFY(cutShort.cutShort);
        QCOMPARE(cutShort.source, std::string("Find"));
        // Every item in the Trash is in the history.
        QStringList recorded;
        for (const TrashedItem& item : cutShort.items) {
            QVERIFY(TrashService::isInTrash(item));
            recorded.append(QString::fromStdString(Paths::lastComponent(item.trashPath)));
        }
        recorded.sort();
        QCOMPARE(recorded, namesIn(files));
        QTRY_COMPARE_WITH_TIMEOUT(model.window()->alertTitle(), QString(AppModel::cutShortTitle), generousMs);
        QVERIFY(model.window()->alertMessage().contains(
            QLocale().toString(static_cast<qulonglong>(cutShort.items.size()))
            + " items that reached the Trash are in History"));
        QVERIFY(journalsIn(fixture.dataFolder()).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(model.lasting()->records().size(), cutShort.items.size(), generousMs);

        const ActivityModel::PutBackOutcome undone = await<ActivityModel::PutBackOutcome>(
            [&](auto done) { model.cleanupFlow()->undo(cutShort, done); });
        QVERIFY(undone.failures.empty());
        QCOMPARE(undone.restoredPaths.size(), cutShort.items.size());
        QVERIFY(namesIn(files).isEmpty());
        QVERIFY(trashListing().isEmpty());
        for (const std::string& folder : batchFolders(fixture.home()))
            QCOMPARE(namesIn(folder).size(), qsizetype { 4 });

        // Said once.
        model.window()->dismissAlert();
        AppModel again;
        QTRY_COMPARE_WITH_TIMEOUT(again.activity()->transactions().size(), 1u, generousMs);
        QTest::qWait(0);
        QVERIFY(!again.window()->hasAlert());
    }

    // What an undo killed part way leaves: the history with none of the cleanup's items put back, some of
    // them back in their places, and the undo's journal. The next start records those as restored, so
    // the card offers the rest, Space that lasts stops counting them, and putting the rest back fails on
    // none.
    void anUndoCutShortIsRecordedAsFarAsItCameAtTheNextStart()
    {
        FixtureHome fixture;
        completeOnboarding();
        std::vector<TrashRequest> requests;
        for (int index = 0; index < 40; ++index) {
            const std::string path = fixture.file("Batch/file-" + std::to_string(10 + index), 3000);
            requests.push_back({ path, *ItemInspector::stats(path), ReclaimCategory::userSelected });
        }
        TrashService service(SafetyGuard(fixture.home(), "/opt/Spacehound.app"),
            [] { return OpenFileInspector().snapshot(); });
        const CleanupTransaction cleanup = service.trash(requests, "Find");
        QCOMPARE(cleanup.items.size(), 40u);
        QVERIFY(ActivityLog(fixture.dataFolder()).record(cleanup).has_value());
        {
            CleanupTransaction firstPart = cleanup;
            firstPart.items.resize(15);
            auto journal = PutBackJournal::begin(fixture.dataFolder(), cleanup);
            QVERIFY(journal.has_value());
            QVERIFY(service.undo(firstPart, {}, journal->get()).failures.empty());
        }

        AppModel model;
        QTRY_COMPARE_WITH_TIMEOUT(model.activity()->transactions().size(), 1u, generousMs);
        const CleanupTransaction recorded = model.activity()->transactions().front();
        QCOMPARE(recorded.restoredCount(), 15);
        QTRY_VERIFY_WITH_TIMEOUT(model.activity()->isCounted(recorded), generousMs);
        QCOMPARE(model.activity()->restorableCount(recorded), 25);
        QTRY_COMPARE_WITH_TIMEOUT(model.lasting()->restored().size(), 15u, generousMs);
        QVERIFY(namesIn(fixture.dataFolder()).filter(".journal").isEmpty());

        const ActivityModel::PutBackOutcome rest = await<ActivityModel::PutBackOutcome>(
            [&](auto done) { model.cleanupFlow()->undo(recorded, done); });
        QVERIFY(rest.failures.empty());
        QCOMPARE(rest.restoredPaths.size(), 25u);
        QVERIFY(!model.activity()->lastError().has_value());
        for (const TrashRequest& request : requests)
            QVERIFY(exists(request.path));
        QVERIFY(trashListing().isEmpty());
    }

    // A cleanup that ran to its end on a data disk that then could not take its history: the next start
    // records it with every item it skipped, not as cut short, and says what happened.
    void aCleanupThatEndedWithoutItsHistoryIsRecordedAsItEnded()
    {
        FixtureHome fixture;
        completeOnboarding();
        std::vector<TrashRequest> requests;
        for (const char* name : { "Downloads/old-installer.zip", "Documents/keep-a.txt" })
            requests.push_back(
                { fixture.at(name), *ItemInspector::stats(fixture.at(name)), ReclaimCategory::userSelected });
        for (int index = 0; index < 3; ++index)
            requests.push_back({ fixture.at("gone-" + std::to_string(index)), {}, ReclaimCategory::logs });
        TrashService service(SafetyGuard(fixture.home(), "/opt/Spacehound.app"),
            [] { return OpenFileInspector().snapshot(); });
        {
            auto journal = CleanupJournal::begin(fixture.dataFolder(), "Find", Date::now(), requests);
            QVERIFY(journal.has_value());
            const CleanupTransaction ran = service.trash(requests, "Find", {}, journal->get());
            QCOMPARE(ran.skipped.size(), 3u);
            QVERIFY((*journal)->finish(ran.date).has_value());
        }

        AppModel model;
        QTRY_COMPARE_WITH_TIMEOUT(model.activity()->transactions().size(), 1u, generousMs);
        const CleanupTransaction recorded = model.activity()->transactions().front();
        QVERIFY(!recorded.cutShort);
        QCOMPARE(recorded.items.size(), 2u);
        QCOMPARE(recorded.skipped.size(), 3u);
        QTRY_COMPARE_WITH_TIMEOUT(
            model.window()->alertTitle(), QString(AppModel::savedLateTitle), generousMs);
        QCOMPARE(model.window()->alertMessage(),
            QString("The last cleanup finished, but it couldn't be saved to the history at the time. It's in "
                    "History now: 2 items moved to the Trash, where you can put them back, and 3 items "
                    "skipped."));
    }

    // Where the cleanup's journal cannot be written (a full disk, a folder the user cannot write), nothing
    // moves and the alert says why.
    void aDataFolderThatCannotBeWrittenMovesNothingAndSaysWhy()
    {
        const QString role = childRole();
        if (role == "full data folder" || role == "read-only data folder") {
            FixtureHome fixture;
            completeOnboarding();
            std::string data = fixture.dataFolder();
            if (role == "full data folder") {
                data = qEnvironmentVariable(childDataVariable).toStdString();
                qputenv("SPACEHOUND_DATA_DIR", QByteArray::fromStdString(data));
            } else {
                test::makeFolder(data);
                QCOMPARE(::chmod(data.c_str(), 0555), 0);
            }
            AppModel model;
            QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
            waitForAutoStage(autoStaged, 1);
            model.tray()->unstageAll();
            const std::vector<std::string> paths { fixture.at("Documents/keep-a.txt"),
                fixture.at("Downloads/old-installer.zip") };
            QCOMPARE(stage(model, paths, "Find"), 2);
            model.staging()->requestCleanup();
            bool finished = false;
            model.cleanupFlow()->performCleanup([&] { finished = true; });
            QTRY_VERIFY_WITH_TIMEOUT(!model.cleanupFlow()->isCleaning(), generousMs);
            QVERIFY(!finished);
            QVERIFY(!model.cleanupFlow()->hasCompletion());
            QVERIFY(model.window()->isConfirmingCleanup());
            QCOMPARE(model.window()->alertTitle(), QString(CleanupFlow::notRecordedTitle));
            const QString reason
                = role == "full data folder" ? "No space left on device" : "Permission denied";
            QCOMPARE(model.window()->alertMessage(),
                QString::fromUtf8(
                    "Spacehound records every cleanup in its data folder before anything moves, and it "
                    "couldn't write to \u201C%1\u201D: %2. Nothing was moved.")
                    .arg(QString::fromStdString(data), reason));
            for (const std::string& path : paths)
                QVERIFY(exists(path));
            QCOMPARE(model.tray()->count(), 2);
            QVERIFY(journalsIn(data).isEmpty());
            QVERIFY(namesIn(fixture.trash() + "/files").isEmpty());
            return;
        }
        FixtureHome fixture;
        const std::string full = fixture.at("full-data");
        test::makeFolder(full);
        const std::string program = QCoreApplication::applicationFilePath().toStdString();
        const std::string function = "aDataFolderThatCannotBeWrittenMovesNothingAndSaysWhy";
        std::vector<std::string> environment { std::string(childRoleVariable) + "=full data folder",
            std::string(childDataVariable) + "=" + full };
        for (char** variable = environ; *variable; ++variable)
            environment.emplace_back(*variable);
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        char* const argv[]
            = { const_cast<char*>(program.c_str()), const_cast<char*>(function.c_str()), nullptr };
        int status = test::runInPrivateMountNamespace([&] {
            if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
                return 10;
            // Filled to the last page.
            const int filler = ::open((full + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            const std::string page(4096, 'x');
            while (filler >= 0 && ::write(filler, page.data(), page.size()) > 0) { }
            ::execve(program.c_str(), argv, envp.data());
            return 126;
        });
        if (status != test::noMountNamespace) {
            QCOMPARE(status, 0);
            return;
        }
        // Without a mount namespace: a folder the user cannot write, in a process of an unprivileged user.
        if (!test::canDropPrivileges())
            QSKIP("needs a mount namespace, or root to drop to an unprivileged user");
        environment.front() = std::string(childRoleVariable) + "=read-only data folder";
        envp.front() = environment.front().data();
        status = test::runInChild(
            [&] {
                ::execve(program.c_str(), argv, envp.data());
                return 126;
            },
            true);
        QCOMPARE(status, 0);
    }

    // A history that holds one record it cannot read keeps every other one, and says what it set aside and
    // where, once.
    void oneBadRecordInTheHistoryKeepsTheOthers()
    {
        FixtureHome fixture;
        completeOnboarding();
        std::vector<CleanupTransaction> stored;
        for (int cleanup = 0; cleanup < 3; ++cleanup) {
            CleanupTransaction transaction;
            transaction.id = UUID::random();
            transaction.date = Date { 1'700'000'000.0 + cleanup };
            transaction.source = "Find";
            for (int item = 0; item < 3; ++item) {
                TrashedItem moved;
                moved.id = UUID::random();
                moved.originalPath
                    = fixture.at("gone-" + std::to_string(cleanup) + "-" + std::to_string(item));
                moved.trashPath = fixture.trash() + "/files/gone";
                moved.allocatedSize = 4096;
                transaction.items.push_back(moved);
            }
            stored.push_back(transaction);
        }
        JSON json = stored;
        json[1]["items"][2]["category"] = "somethingNew";
        test::makeFolder(fixture.dataFolder());
        test::writeFile(fixture.dataFolder() + "/activity.json.lzfse", *CompressedJSON::encodeJSON(json));

        {
            AppModel model;
            QTRY_COMPARE_WITH_TIMEOUT(
                model.window()->alertTitle(), QString("Part of the history couldn't be read"), generousMs);
            QCOMPARE(model.activity()->transactions().size(), 3u);
            QCOMPARE(model.activity()->transactions()[1].items.size(), 2u);
            QCOMPARE(model.activity()->setAsideCount(), 1);
            const QString aside = model.activity()->setAsidePathText();
            QVERIFY(aside.startsWith(
                QString::fromStdString(fixture.dataFolder() + "/activity.json.lzfse.damaged-")));
            QCOMPARE(model.window()->alertMessage(),
                "3 cleanups in the history were kept. One item of the kept cleanups couldn't be read. The "
                "history file as it was is in \u201C"
                    + aside + "\u201D.");
        }
        AppModel again;
        QTRY_COMPARE_WITH_TIMEOUT(again.activity()->transactions().size(), 3u, generousMs);
        QTest::qWait(0);
        QVERIFY(!again.window()->hasAlert());
        QVERIFY(!again.activity()->hasSetAside());
    }

    // When keeping one copy of each duplicate takes the last staged item out of the tray, nothing runs:
    // no progress, no completion, no history. A staged folder that leaves the tray so is named.
    void keepingOneCopyOfEachDuplicateMayLeaveNothingToMove()
    {
        FixtureHome fixture;
        completeOnboarding();
        // Both copies of a photo in one folder.
        const std::string album = fixture.at("Album");
        test::makeFolder(album + "/Copies");
        fixture.file("Album/photo.jpg", 1'000'000);
        test::writeFile(album + "/Copies/photo.jpg", test::readFile(album + "/photo.jpg"));
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        model.scanHome();
        waitForAutoStage(autoStaged, 2);
        model.findDuplicates();
        QTRY_COMPARE_WITH_TIMEOUT(
            model.duplicates()->phaseKind(), DuplicatesModel::PhaseKind::finished, generousMs);
        QCOMPARE(model.duplicates()->groups().size(), 2u);
        model.tray()->unstageAll();
        QCOMPARE(stage(model, { album }, "Map"), 1);
        model.staging()->requestCleanup();
        QSignalSpy progress(model.cleanupFlow(), &CleanupFlow::cleaningProgressChanged);
        bool finished = false;
        model.cleanupFlow()->performCleanup([&] { finished = true; });
        QTRY_COMPARE_WITH_TIMEOUT(
            model.window()->alertTitle(), QString(CleanupFlow::keptCopyTitle), generousMs);
        QVERIFY(!model.cleanupFlow()->isCleaning());
        QCOMPARE(progress.count(), 0);
        QCOMPARE(model.tray()->count(), 0);
        QCOMPARE(model.window()->alertMessage().toStdString(), CleanupFlow::keptCopyMessageFor({ album }));
        QVERIFY(model.window()->alertMessage().contains(
            QString::fromUtf8("the folder \u201CAlbum\u201D out of the cleanup")));
        QTest::qWait(0);
        QVERIFY(!finished);
        QVERIFY(!model.cleanupFlow()->hasCompletion());
        QVERIFY(model.activity()->transactions().empty());
        QVERIFY(journalsIn(fixture.dataFolder()).isEmpty());
        QVERIFY(exists(album + "/photo.jpg") && exists(album + "/Copies/photo.jpg"));
        QCOMPARE(CleanupFlow::keptCopyMessageFor({}), std::string(CleanupFlow::keptCopyMessage));
    }

    // A cleanup the history file cannot take is said so on the completion sheet; its journal stays, and the
    // next start records it.
    void aCleanupTheHistoryCannotTakeSaysSoAndIsRecordedAtTheNextStart()
    {
        FixtureHome fixture;
        completeOnboarding();
        const std::string lock = fixture.dataFolder() + "/.activity.json.lzfse.lock";
        CleanupTransaction moved;
        {
            AppModel model;
            QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
            waitForAutoStage(autoStaged, 1);
            model.tray()->unstageAll();
            QCOMPARE(stage(model, { fixture.at("Documents/keep-a.txt") }, "Map"), 1);
            // The history's writers cannot take their turn: its write fails, the journal's do not.
            test::makeFolder(lock);
            moved = cleanUp(model);
            QCOMPARE(moved.items.size(), 1u);
            QTRY_VERIFY_WITH_TIMEOUT(model.cleanupFlow()->completion()->notRecorded, generousMs);
            QCOMPARE(model.activity()->lastErrorText(), QString(ActivityModel::historyWriteFailed));
            QCOMPARE(journalsIn(fixture.dataFolder()).size(), qsizetype { 1 });
            test::removeTree(lock);
        }
        AppModel model;
        QTRY_COMPARE_WITH_TIMEOUT(model.activity()->transactions().size(), 1u, generousMs);
        QCOMPARE(model.activity()->transactions().front().id, moved.id);
        // The move ran to its end; only its history write failed.
        QVERIFY(!model.activity()->transactions().front().cutShort);
        QTRY_COMPARE_WITH_TIMEOUT(
            model.window()->alertTitle(), QString(AppModel::savedLateTitle), generousMs);
        QVERIFY(journalsIn(fixture.dataFolder()).isEmpty());
    }

    // Asked to quit while items move, the model says no, shows that it is finishing, and says when the
    // move and its record are done.
    void aQuitWaitsForTheMoveAndItsRecord()
    {
        FixtureHome fixture;
        completeOnboarding();
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        QVERIFY(model.cleanupFlow()->requestQuit());
        model.tray()->unstageAll();
        QCOMPARE(
            stage(model, { fixture.at("Documents/keep-a.txt"), fixture.at("Documents/keep-b.txt") }, "Map"),
            2);
        QSignalSpy ready(model.cleanupFlow(), &CleanupFlow::readyToQuit);
        model.cleanupFlow()->performCleanup();
        QVERIFY(!model.cleanupFlow()->requestQuit());
        QVERIFY(model.cleanupFlow()->isFinishing());
        QVERIFY(ready.wait(generousMs));
        QCOMPARE(ready.count(), 1);
        QVERIFY(!model.cleanupFlow()->isCleaning());
        // By then the history file holds the cleanup.
        QCOMPARE(ActivityLog(fixture.dataFolder()).all().size(), 1u);
        QVERIFY(model.cleanupFlow()->requestQuit());
    }

    void anUnreadableHomeFolderIsCountedAndTheRestGoesOn()
    {
        if (::geteuid() == 0) {
            // Root reads every folder: the case runs again in a process of an unprivileged user.
            if (!test::canDropPrivileges())
                QSKIP("needs root to drop to an unprivileged user");
            const std::string program = QCoreApplication::applicationFilePath().toStdString();
            const std::string function = "anUnreadableHomeFolderIsCountedAndTheRestGoesOn";
            char* const argv[]
                = { const_cast<char*>(program.c_str()), const_cast<char*>(function.c_str()), nullptr };
            const int status = test::runInChild(
                [&] {
                    ::execv(program.c_str(), argv);
                    return 126;
                },
                true);
            QCOMPARE(status, 0);
            return;
        }
        FixtureHome fixture;
        completeOnboarding();
        fixture.file("Private/secret.txt", 100);
        QCOMPARE(::chmod(fixture.at("Private").c_str(), 0), 0);
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        const std::vector<StagedItem> staged = model.tray()->items();
        model.scanHome();
        waitForAutoStage(autoStaged, 2);
        QCOMPARE(model.scan()->phaseKind(), ScanModel::PhaseKind::finished);
        QVERIFY(model.scan()->inaccessibleCount() >= 1);
        const ScanTree& tree = *model.scan()->tree();
        QVERIFY(tree.flags(*tree.node(fixture.at("Private"))).contains(NodeFlags::unreadable));
        QCOMPARE(model.tray()->items(), staged);
        // What cannot be reached cannot be staged.
        QCOMPARE(stage(model, { fixture.at("Private/secret.txt") }, "Find"), 0);
    }
};

QTEST_GUILESS_MAIN(AppModelTests)
#include "AppModelTests.moc"
