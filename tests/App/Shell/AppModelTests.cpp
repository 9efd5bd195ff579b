#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "App/Models/ModelText.hpp"
#include "App/Shell/AppModel.hpp"
#include "Platform/FreedesktopTrash.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"
#include "support/ChildProcess.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

constexpr int generousMs = 60000;
using Section = AppModel::AppSection;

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

bool waitForScan(AppModel& model)
{
    return QTest::qWaitFor(
        [&] { return model.scan()->phaseKind() != ScanModel::PhaseKind::scanning; }, generousMs);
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
    return await<int>([&](auto done) { model.stage(paths, source, std::nullopt, std::nullopt, done); });
}

CleanupTransaction cleanUp(AppModel& model)
{
    bool finished = false;
    model.performCleanup([&] { finished = true; });
    if (!QTest::qWaitFor([&] { return finished; }, generousMs))
        qFatal("the cleanup did not finish");
    return model.completion()->transaction;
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

} // namespace

class AppModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theNineSectionsAndTheHelpTopics()
    {
        test::TemporaryHome home;
        const QVariantList sections = AppModel().sectionList();
        QCOMPARE(sections.size(), 9);
        const QStringList raw { "overview", "breakdown", "map", "find", "suggestions", "duplicates",
            "applications", "compress", "history" };
        for (int i = 0; i < 9; ++i) {
            const QVariantMap entry = sections[i].toMap();
            QCOMPARE(entry["rawValue"].toString(), raw[i]);
            QCOMPARE(entry["shortcutDigit"].toString(), QString::number(i + 1));
            QCOMPARE(AppModel::sectionFromRawValue(raw[i]), std::optional(Section(i)));
        }
        QCOMPARE(AppModel::title(Section::history), QString("History"));
        QCOMPARE(AppModel::symbol(Section::map), QString("chart.pie"));
        QCOMPARE(AppModel::symbol(Section::overview), QString("gauge.with.dots.needle.67percent"));
        QCOMPARE(AppModel::sectionFromRawValue("History"), std::nullopt);
        QCOMPARE(AppModel::helpTopicFromRawValue("fullDiskAccess"),
            std::optional(AppModel::HelpTopic::fullDiskAccess));
        QCOMPARE(AppModel::helpTopicFromRawValue("FullDiskAccess"), std::nullopt);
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
            QVERIFY(model.showOnboarding());
            QVERIFY(!model.cleanup()->isAnalyzing());
            model.finishOnboarding(true);
            QVERIFY(model.settings()->hasCompletedOnboarding());
            QVERIFY(!model.showOnboarding());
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
            QCOMPARE(model.section(), Section::map);
            QVERIFY(trees.wait(generousMs));
            QCOMPARE(model.scan()->target(), std::optional(ScanTarget::home()));
            waitForAutoStage(autoStaged, 3);
            const auto tree = model.scan()->tree();
            model.open(QUrl::fromLocalFile(QString::fromStdString(oldDownload)));
            QCOMPARE(model.alertTitle(), QString(AppModel::notAFolderTitle));
            QCOMPARE(model.alertMessage(), QString(AppModel::notAFolderMessage));
            QCOMPARE(model.scan()->tree(), tree);
            model.dismissAlert();

            // 3. Staging from another page: two refusals, one alert; the category comes from the analysis.
            const std::vector<std::string> fromFind { heldOpen, fixture.at(".ssh"), oddName,
                fixture.at(".config") };
            QCOMPARE(stage(model, fromFind, "Find"), 2);
            QCOMPARE(model.alertTitle(), QString("2 items can't be cleaned up"));
            const SafetyGuard guard(fixture.home(), "/nonexistent");
            QCOMPARE(model.alertMessage().toStdString(),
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
                model.stageDuplicates({ olderCopy, newerCopy }, done);
            }),
                2);
            QCOMPARE(model.tray()->count(), 8);

            // 4. The cleanup: one copy of the photo stays, progress, the held file skipped with its reason,
            // the rest in the Trash.
            model.requestCleanup();
            QVERIFY(model.isConfirmingCleanup());
            QSignalSpy progress(&model, &AppModel::cleaningProgressChanged);
            bool finished = false;
            model.performCleanup([&] { finished = true; });
            QCOMPARE(model.alertTitle(), QString(AppModel::keptCopyTitle));
            QCOMPARE(model.alertMessage(), QString(AppModel::keptCopyMessage));
            QVERIFY(!model.tray()->isStaged(newerCopy));
            QVERIFY(model.isCleaning());
            QCOMPARE(model.cleaningProgress(), (AppModel::CleaningProgress { 0, 7 }));
            model.performCleanup();
            QCOMPARE(progress.count(), 1);
            QTRY_VERIFY_WITH_TIMEOUT(finished, generousMs);
            QCOMPARE(model.cleaningProgress(), (AppModel::CleaningProgress { 7, 7 }));
            QVERIFY(progress.count() > 2);
            QVERIFY(!model.isCleaning());

            const CleanupTransaction transaction = model.completion()->transaction;
            QCOMPARE(transaction.source, std::string(AppModel::severalPlaces));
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
            QCOMPARE(model.completionMap()["skipped"].toList().size(), 1);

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
            model.dismissCompletion();
            QVERIFY(!model.isConfirmingCleanup());
            QVERIFY(!model.hasCompletion());

            QCOMPARE(stage(model, { fixture.at("Documents/keep-a.txt"), fixture.at("Documents/keep-b.txt") },
                         "Map"),
                2);
        }

        // 5. A restart loads the tray at once and the history in the background.
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        QVERIFY(!model.showOnboarding());
        QCOMPARE(trayPaths(model),
            (std::set<std::string> {
                fixture.at("Documents/keep-a.txt"), fixture.at("Documents/keep-b.txt") }));
        QTRY_COMPARE_WITH_TIMEOUT(model.activity()->transactions().size(), 1u, generousMs);
        QTRY_COMPARE_WITH_TIMEOUT(model.lasting()->records().size(), 6u, generousMs);
        waitForAutoStage(autoStaged, 1);

        // Undo brings every item back byte for byte, and analyses once more.
        const std::vector<std::string> restored = await<std::vector<std::string>>(
            [&](auto done) { model.undo(model.activity()->transactions().front(), done); });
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
        QVERIFY(await<bool>([&](auto done) { model.undoItem(first, second, done); }));
        QVERIFY(exists(first.originalPath));
        test::removeTree(fixture.trash() + "/files");
        test::removeTree(fixture.trash() + "/info");
        QVERIFY(!await<bool>(
            [&](auto done) { model.undoItem(other, model.activity()->transactions().front(), done); }));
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
        QCOMPARE(model.alertTitle(), QString("\u201Cstale-app\u201D can't be cleaned up"));
        QCOMPARE(model.alertMessage().toStdString(), std::string(explanation(DenialReason::userProtected)));
        model.dismissAlert();
        // Staged already: nothing, no alert. Inside a staged folder: measured and counted, not added.
        QCOMPARE(stage(model, { fixture.at(".cache/pip") }, "Find"), 0);
        QCOMPARE(stage(model, { fixture.at(".cache/pip/http/wheel.bin") }, "Find"), 1);
        QVERIFY(!model.hasAlert());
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
        QCOMPARE(model.alertMessage().toStdString(), std::string(explanation(DenialReason::doesNotExist)));
        model.dismissAlert();

        // The suggestion switches: a group stages only what is missing, and unstages all of it.
        const std::vector<CleanupCandidate> all = model.cleanup()->analysis()->allCandidates();
        model.setStaged(all, false);
        QCOMPARE(trayPaths(model),
            (std::set<std::string> {
                fixture.at(".cache/freshapp/blob.bin"), fixture.at("Documents/keep-a.txt") }));
        model.toggleStaged(*model.cleanup()->analysis()->candidate(fixture.at(".cache/pip")));
        // Staging the fresh cache folder takes the place of the file staged inside it.
        model.setStaged(all, true);
        std::set<std::string> expected { fixture.at("Documents/keep-a.txt") };
        for (const CleanupCandidate& candidate : all) {
            if (!candidate.reportOnly)
                expected.insert(candidate.path);
        }
        QCOMPARE(trayPaths(model), expected);

        // Reviewing an empty tray shows the suggestions instead.
        model.tray()->unstageAll();
        model.requestCleanup();
        QVERIFY(!model.isConfirmingCleanup());
        QCOMPARE(model.section(), Section::suggestions);
        // Duplicates: staged with their own source and category, then the review opens.
        bool reviewed = false;
        model.stageDuplicatesAndReview({ fixture.at("Documents/keep-b.txt") }, [&] { reviewed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(reviewed, generousMs);
        QVERIFY(model.isConfirmingCleanup());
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
        model.performCleanup([&] { nothing = false; });
        QVERIFY(nothing);
        QVERIFY(!model.hasCompletion());
        QCOMPARE(model.cleaningProgress(), AppModel::CleaningProgress {});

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
        const auto first = await<std::vector<std::string>>([&](auto done) { model.undo(transaction, done); });
        QCOMPARE(first, std::vector<std::string> { fixture.at("Documents/keep-b.txt") });
        waitForAutoStage(autoStaged, 3);
        const auto second = await<std::vector<std::string>>(
            [&](auto done) { model.undo(model.activity()->transactions().front(), done); });
        QVERIFY(second.empty());
        QVERIFY(!model.cleanup()->isAnalyzing());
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
            model.performCleanup();
            QVERIFY(model.isCleaning());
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
        const auto restored = await<std::vector<std::string>>([&](auto done) { model.undo(recorded, done); });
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

    void badFoldersAndStoppedScansKeepThePreviousTree()
    {
        FixtureHome fixture;
        completeOnboarding();
        AppModel model;
        QSignalSpy autoStaged(&model, &AppModel::autoStagedAnalysisChanged);
        waitForAutoStage(autoStaged, 1);
        model.setSection(Section::find);
        model.open(QUrl::fromLocalFile(QString::fromStdString(fixture.at("Projects"))));
        QVERIFY(waitForScan(model));
        QCOMPARE(model.section(), Section::find);
        QCOMPARE(model.scan()->target(), std::optional(ScanTarget::folder(fixture.at("Projects"))));
        waitForAutoStage(autoStaged, 2);
        const auto tree = model.scan()->tree();
        const std::vector<StagedItem> staged = model.tray()->items();
        QVERIFY(!staged.empty());

        // Not folders: a path that does not exist, a file, a link to a folder.
        test::makeSymlink(fixture.at("Projects"), fixture.at("projects-link"));
        for (const std::string& path :
            { fixture.at("nowhere"), fixture.at("Documents/keep-a.txt"), fixture.at("projects-link") }) {
            model.dismissAlert();
            model.openPath(ModelText::exactBytes(path));
            QCOMPARE(model.alertTitle(), QString(AppModel::notAFolderTitle));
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
        QCOMPARE(model.section(), Section::find);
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
        QCOMPARE(trayPaths(restarted), std::set<std::string> { fixture.at("Documents/keep-a.txt") });
        QTRY_COMPARE_WITH_TIMEOUT(restarted.activity()->transactions().size(), 1u, generousMs);
        QCOMPARE(restarted.activity()->transactions().front().id, transaction.id);
    }

    // A run killed part way left a half-written record file and the Trash record of an item that never
    // moved: the next start clears both before it reads anything.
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

        AppModel model;
        QVERIFY(!ItemInspector::exists(leftover));
        QVERIFY(!ItemInspector::exists(record));
        QVERIFY(!ItemInspector::exists(note));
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
