#include "App/Shell/AppModel.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <set>
#include <unordered_set>
#include <utility>

#include "App/Models/ModelText.hpp"
#include "App/Shell/Staging.hpp"
#include "App/Shell/WindowState.hpp"
#include "Persistence/CrashRecovery.hpp"
#include "Persistence/StorageLocation.hpp"
#include "Platform/FreedesktopTrash.hpp"
#include "SafetyGuard/OpenFileInspector.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

namespace {

constexpr const char* trayFileName = "tray.json.lzfse";

AppModel::Options withDefaults(AppModel::Options options)
{
    if (options.dataFolder.empty())
        options.dataFolder = StorageLocation::applicationSupport();
    if (options.settingsFile.isEmpty())
        options.settingsFile = AppSettings::standardFilePath();
    if (!options.openFiles)
        options.openFiles = [] { return OpenFileInspector().snapshot(); };
    if (!options.appBundlePath) {
        options.appBundlePath
            = QCoreApplication::instance() ? QCoreApplication::applicationFilePath().toStdString() : "";
    }
    return options;
}

// The name people know an item by: its last component, or the whole path for "/".
std::string displayName(const std::string& path)
{
    const std::string name = Paths::lastComponent(path);
    return name.empty() ? path : name;
}

QVariantMap trashedItemMap(const TrashedItem& item)
{
    return {
        { "id", QString::fromStdString(item.id.uuidString()) },
        { "originalPath", ModelText::exactBytes(item.originalPath) },
        { "displayPath", ModelText::display(item.originalPath) },
        { "name", ModelText::display(Paths::lastComponent(item.originalPath)) },
        { "allocatedSize", QVariant::fromValue(item.allocatedSize) },
        { "category", QString::fromUtf8(rawValue(item.category)) },
        { "isRestored", item.isRestored() },
    };
}

QVariantMap skippedItemMap(const SkippedItem& item)
{
    return {
        { "path", ModelText::exactBytes(item.path) },
        { "displayPath", ModelText::display(item.path) },
        { "name", ModelText::display(Paths::lastComponent(item.path)) },
        { "reason", QString::fromStdString(item.reason.summary()) },
        { "category", QString::fromUtf8(rawValue(item.category)) },
    };
}

} // namespace

AppModel::AppModel(QObject* parent)
    : AppModel(Options {}, parent)
{
}

AppModel::AppModel(Options options, QObject* parent)
    : QObject(parent)
    , m_options(withDefaults(std::move(options)))
    , m_fieldGuide(std::make_shared<const FieldGuide>(FieldGuide::standard(Paths::home())))
    , m_startupDiskRead([folder = m_options.startupDiskFolder,
                            sources = m_options.volumes] { return VolumeInfo::forPath(folder, sources); },
          [this](std::optional<VolumeInfo> disk) { setStartupDisk(std::move(disk)); })
    , m_volumesRead([sources = m_options.volumes] { return VolumeInfo::mountedVolumes(sources); },
          [this](std::vector<VolumeInfo> volumes) { setMountedVolumes(std::move(volumes)); })
{
    // On the main thread, once: the root's volume is local and answers at once, and the pages' first
    // frame shows its figures rather than empty ones.
    m_startupDisk = VolumeInfo::forPath(m_options.startupDiskFolder, m_options.volumes);
    m_window = std::make_unique<WindowState>(this);
    m_settings = std::make_unique<AppSettings>(m_options.settingsFile, this);
    m_scan = std::make_unique<ScanModel>(this);
    m_cleanup = std::make_unique<CleanupModel>(CleanupModel::Options { m_options.rules, {} }, this);
    m_tray = std::make_unique<CleanupTray>(Paths::appending(trayFileName, m_options.dataFolder), this);
    m_duplicates = std::make_unique<DuplicatesModel>(m_options.duplicates, this);
    // Before any view connects: a view that redraws on these finds the plan already forgotten.
    connect(m_tray.get(), &CleanupTray::itemsChanged, this, &AppModel::forgetCleanupPlan);
    connect(m_duplicates.get(), &DuplicatesModel::groupsChanged, this, &AppModel::forgetCleanupPlan);
    AppsModel::Environment appsEnvironment;
    appsEnvironment.systemRoot = m_options.applicationsRoot;
    m_apps = std::make_unique<AppsModel>(std::move(appsEnvironment), this);
    m_appUsage = std::make_unique<AppUsageModel>(
        AppUsageModel::makeMonitorService(Paths::home(), m_options.applicationsRoot), std::chrono::seconds(1),
        this);
    m_compress = std::make_unique<CompressModel>(this);
    // The find model follows the scan model's trees itself, searching each new one.
    m_find = std::make_unique<FindModel>(m_scan.get(), this);
    m_activity = std::make_unique<ActivityModel>(m_options.dataFolder, this);
    m_lasting = std::make_unique<LastingSpaceModel>(m_options.dataFolder, m_options.lasting, this);
    m_breakdown = std::make_unique<BreakdownModel>(
        BreakdownModel::Options { m_options.breakdownSources, m_fieldGuide }, this);
    m_access = std::make_unique<AccessModel>(this);
    m_staging = std::make_unique<Staging>(
        Staging::Context { m_window.get(), m_settings.get(), m_tray.get(), m_duplicates.get(),
            m_cleanup.get(), *m_options.appBundlePath, m_poster.handle() },
        this);
    // Before any view connects, so that a view following these finds the model's part of them done.
    connect(m_window.get(), &WindowState::sectionChanged, this, [this] {
        // Scans build their search index once the find page has been opened, and not before.
        if (m_window->section() == WindowState::AppSection::find)
            m_scan->keepSearchIndexWarm();
    });
    connect(m_window.get(), &WindowState::showOnboardingChanged, this, [this] {
        if (m_window->showOnboarding())
            m_scanStartedDuringOnboarding = false;
    });
    connect(m_tray.get(), &CleanupTray::saveFailed, this, &AppModel::trayNotSaved);
    clearLeftoversThenLoad();
    startUp();
}

// A move to the Trash to run on the pool.
struct AppModel::CleanupJob {
    std::shared_ptr<TrashService> service;
    std::vector<TrashRequest> requests;
    std::string label;
    std::string dataFolder;
};

// What a move to the Trash ended with: its transaction and journal, or why its journal could not be begun
// (then nothing moved).
struct AppModel::CleanupOutcome {
    Result<CleanupTransaction> transaction;
    std::shared_ptr<CleanupJournal> journal;
};

// One move to the Trash: what was submitted and, once the service is done, what happened.
struct AppModel::CleanupRun {
    std::vector<StagedItem> submitted;
    std::shared_future<CleanupOutcome> outcome;
};

AppModel::~AppModel()
{
    if (!m_cleanupRun)
        return;
    const std::shared_ptr<CleanupRun> run = m_cleanupRun;
    const CleanupOutcome& outcome = run->outcome.get();
    // The journal stays: the next start finds the cleanup in the history and removes it then.
    if (outcome.transaction)
        finishCleanup(run->submitted, *outcome.transaction, nullptr);
}

void AppModel::clearLeftoversThenLoad()
{
    // What a run killed part way left (half-written records, Trash records of items that never moved) goes
    // before anything reads the data folder. On the pool: the data folder may sit on a mount that hangs.
    runThenApply(
        m_poster.handle(), [folder = m_options.dataFolder] { return CrashRecovery::run(folder); },
        [this](CrashRecovery::Outcome) {
            tellWhatTheLoadFoundOnceLoaded();
            m_tray->load();
            loadHistory();
        });
}

void AppModel::loadHistory()
{
    m_activity->reload([self = QPointer(this)](std::vector<CleanupTransaction> history) {
        if (self)
            self->m_lasting->sync(history);
    });
}

void AppModel::tellWhatTheLoadFoundOnceLoaded()
{
    // The tray loads beside the history, and the regrowth records after it: what the three loads found is
    // told in one alert once the last of them has ended.
    m_loadsToTell = 2;
    const auto loadEnded = [this] {
        if (m_loadsToTell > 0 && --m_loadsToTell == 0)
            tellWhatTheLoadFound();
    };
    connect(m_tray.get(), &CleanupTray::loaded, this, loadEnded, Qt::SingleShotConnection);
    connect(m_lasting.get(), &LastingSpaceModel::loaded, this, loadEnded, Qt::SingleShotConnection);
}

void AppModel::tellWhatTheLoadFound()
{
    std::vector<StoreNotices::Notice> notices = m_activity->notices();
    for (const std::optional<StoreNotices::Notice>& notice : { m_tray->notice(), m_lasting->notice() }) {
        if (notice)
            notices.push_back(*notice);
    }
    const std::vector<CleanupTransaction>& recovered = m_activity->recoveredCleanups();
    const std::optional<StoreNotices::Notice> damage = StoreNotices::joined(notices);
    if (recovered.empty()) {
        if (damage)
            m_window->raiseAlert(damage->title, damage->message);
        return;
    }
    std::vector<CleanupTransaction> cutShort;
    std::vector<CleanupTransaction> ended;
    for (const CleanupTransaction& transaction : recovered)
        (transaction.cutShort ? cutShort : ended).push_back(transaction);
    std::vector<std::string> paragraphs;
    if (!cutShort.empty())
        paragraphs.push_back(cutShortMessage(cutShort));
    if (!ended.empty())
        paragraphs.push_back(savedLateMessage(ended));
    for (const StoreNotices::Notice& notice : notices)
        paragraphs.push_back(notice.message);
    std::string message = paragraphs.front();
    for (std::size_t index = 1; index < paragraphs.size(); ++index)
        message += "\n\n" + paragraphs[index];
    const char* title = !cutShort.empty() ? cutShortTitle
        : ended.size() == 1               ? savedLateTitle
                                          : savedLateTitles;
    m_window->raiseAlert(title, message);
}

std::string AppModel::cutShortMessage(const std::vector<CleanupTransaction>& cutShort)
{
    std::size_t moved = 0;
    for (const CleanupTransaction& transaction : cutShort)
        moved += transaction.items.size();
    std::string message = cutShort.size() == 1 ? "Spacehound stopped while it was moving items to the Trash. "
                                               : "Spacehound stopped while it was moving items to the Trash, "
            + std::to_string(cutShort.size()) + " times. ";
    message += moved == 1 ? "The item that reached the Trash is in History, where you can put it back."
                          : "The " + QLocale().toString(static_cast<qulonglong>(moved)).toStdString()
            + " items that reached the Trash are in History, where you can put them back.";
    return message;
}

std::string AppModel::savedLateMessage(const std::vector<CleanupTransaction>& ended)
{
    std::size_t moved = 0;
    std::size_t skipped = 0;
    for (const CleanupTransaction& transaction : ended) {
        moved += transaction.items.size();
        skipped += transaction.skipped.size();
    }
    const auto count = [](std::size_t number, const char* one, const char* several) {
        return number == 1
            ? "1 " + std::string(one)
            : QLocale().toString(static_cast<qulonglong>(number)).toStdString() + " " + several;
    };
    std::string message = ended.size() == 1
        ? "The last cleanup finished, but it couldn't be saved to the history at the time. It's in History "
          "now: "
        : std::to_string(ended.size())
            + " cleanups finished, but they couldn't be saved to the history at the time. They're in History "
              "now: ";
    message += count(moved, "item", "items") + " moved to the Trash, where you can put "
        + (moved == 1 ? "it" : "them") + " back";
    if (skipped > 0)
        message += ", and " + count(skipped, "item", "items") + " skipped";
    return message + ".";
}

void AppModel::trayNotSaved(const Error& error)
{
    const std::string reason = error.systemErrno != 0 ? Error::systemDescription(error.systemErrno)
        : error.code == ErrorCode::notRegularFile     ? std::string("it isn't a regular file")
                                                      : error.message();
    m_window->raiseAlert(trayNotSavedTitle,
        "Spacehound couldn't write \u201C" + Text::displayString(error.path) + "\u201D: " + reason
            + ". The items stay staged, and the next change saves them again.");
}

void AppModel::startUp()
{
    if (!m_settings->hasCompletedOnboarding()) {
        m_window->setShowOnboarding(true);
        return;
    }
    analyze(nullptr);
}

// Scan and analysis.

void AppModel::open(const QUrl& url)
{
    if (!url.isLocalFile()) {
        m_window->raiseAlert(notAFolderTitle, notAFolderMessage);
        return;
    }
    open(ModelText::path(url));
}

void AppModel::openPath(const QByteArray& path)
{
    open(ModelText::path(path));
}

void AppModel::open(const std::string& path)
{
    std::string folder = path;
    if (folder.size() > 1 && folder.ends_with('/'))
        folder.pop_back();
    m_opening.start([folder](std::stop_token) { return ItemInspector::isDirectory(folder); },
        [this, folder](bool isFolder) {
            if (isFolder)
                openFolder(folder);
            else
                m_window->raiseAlert(notAFolderTitle, notAFolderMessage);
        });
}

void AppModel::openFolder(const std::string& folder)
{
    if (m_window->section() == WindowState::AppSection::overview)
        m_window->setSection(WindowState::AppSection::map);
    if (folder == Paths::home())
        scan(ScanTarget::home());
    else if (folder == "/")
        scan(ScanTarget::wholeMac());
    else
        scan(ScanTarget::folder(folder));
}

void AppModel::scan(const std::optional<ScanTarget>& target)
{
    const ScanTarget chosen = target.value_or(m_settings->defaultTarget());
    if (m_window->showOnboarding())
        m_scanStartedDuringOnboarding = true;
    m_duplicates->cancel();
    m_scan->start(chosen, m_settings->excludedFolders(), [self = QPointer(this)](ScanModel::Tree tree) {
        if (self)
            self->scanFinished(std::move(tree));
    });
}

void AppModel::scanFolder(const QByteArray& path)
{
    scan(ScanTarget::folder(ModelText::path(path)));
}

void AppModel::scanAgain()
{
    scan(m_scan->target());
}

void AppModel::scanFinished(std::shared_ptr<const ScanTree> tree)
{
    // The find model has already searched the new tree: it follows the scan model's trees.
    analyze(tree);
    m_breakdown->scanFinished(std::move(tree), m_access->hasFullDiskAccess());
}

void AppModel::analyze(std::shared_ptr<const ScanTree> tree)
{
    if (!tree)
        tree = m_scan->tree();
    m_cleanup->analyze(std::move(tree), m_settings->rules(), m_staging->makeGuard(),
        [self = QPointer(this)](const CleanupAnalysis& analysis) {
            if (self)
                self->autoStage(analysis);
        });
}

void AppModel::autoStage(const CleanupAnalysis& analysis)
{
    if (m_autoStagedAnalysis == analysis.date)
        return;
    setAutoStagedAnalysis(analysis.date);
    std::vector<StagedItem> items;
    for (const CleanupCandidate& candidate : analysis.allCandidates()) {
        if (candidate.preselected && !candidate.reportOnly)
            items.push_back(Staging::suggestionItem(candidate));
    }
    m_tray->add(items);
}

void AppModel::finishOnboarding(bool startScan)
{
    m_settings->setHasCompletedOnboarding(true);
    m_window->setShowOnboarding(false);
    m_access->stopPolling();
    // A folder handed in while the welcome showed (on a first start's command line) is scanned already:
    // that scan stays, rather than being replaced by one of the default target.
    if (startScan && m_scanStartedDuringOnboarding)
        return;
    if (startScan)
        scan(std::nullopt);
    else
        analyze(nullptr);
}

void AppModel::findDuplicates()
{
    m_duplicates->start(m_scan->tree(), m_staging->makeGuard(), m_settings->duplicateMinimumSize());
}

void AppModel::loadApplications(bool force)
{
    m_apps->load(force, m_staging->makeGuard());
}

void AppModel::measureBreakdown()
{
    m_breakdown->measure(m_scan->tree(), m_access->hasFullDiskAccess());
}

std::shared_ptr<TrashService> AppModel::makeTrashService() const
{
    // The moves are noted in this model's own data folder, where the next start's crash recovery looks.
    FreedesktopTrash trash(
        FreedesktopTrash::homeTrashPath(), ::getuid(), FreedesktopTrash::movesFolder(m_options.dataFolder));
    return std::make_shared<TrashService>(m_staging->makeGuard(), m_options.openFiles, std::move(trash));
}

// Cleanup and undo.

const CleanupPlan& AppModel::cleanupPlan()
{
    if (!m_cleanupPlan) {
        PathSelection staged;
        for (const StagedItem& item : m_tray->items())
            staged.insert(item.path);
        DuplicatesModel::KeepPlan keep = m_duplicates->keepPlan(staged);
        m_cleanupPlan = CleanupPlan::make(m_tray->items(), keep.released, keep.keptCopies);
    }
    return *m_cleanupPlan;
}

void AppModel::forgetCleanupPlan()
{
    m_cleanupPlan.reset();
    Q_EMIT cleanupPlanChanged();
}

void AppModel::performCleanup(std::function<void()> done)
{
    if (m_isCleaning)
        return;
    // The plan the review showed, unless the tray changed since; keeping its copies leaves the tray.
    const CleanupPlan plan = cleanupPlan();
    keepOneCopyOfEachDuplicate(plan);
    if (plan.moves.empty())
        return;
    std::vector<StagedItem> submitted;
    for (const CleanupPlan::Move& move : plan.moves)
        submitted.push_back(move.item);
    setIsCleaning(true);
    setCleaningProgress({ 0, static_cast<int>(submitted.size()) });
    CleanupJob job { makeTrashService(), {}, sourceLabel(submitted), m_options.dataFolder };
    for (const CleanupPlan::Move& move : plan.moves)
        job.requests.push_back({ .path = move.item.path,
            .expected = move.item.stats,
            .category = move.item.category,
            .keptCopies = move.keptCopies });
    auto promise = std::make_shared<std::promise<CleanupOutcome>>();
    const auto run = std::make_shared<CleanupRun>(CleanupRun { submitted, promise->get_future().share() });
    m_cleanupRun = run;
    const MainThreadPoster::Handle poster = m_poster.handle();
    runThenApply(
        poster,
        [this, poster, promise, job = std::move(job)] {
            // Each report reaches the main thread before the result does: one poster keeps their order.
            CleanupOutcome outcome = runCleanup(job, [this, poster](int handled, int total) {
                poster.post([this, handled, total] { setCleaningProgress({ handled, total }); });
            });
            promise->set_value(outcome);
            return outcome;
        },
        [this, run, done = std::move(done)](CleanupOutcome outcome) {
            if (m_cleanupRun != run)
                return;
            if (!outcome.transaction) {
                cleanupCouldNotStart(outcome.transaction.error());
                return;
            }
            finishCleanup(run->submitted, *outcome.transaction, std::move(outcome.journal));
            if (done)
                done();
        });
}

AppModel::CleanupOutcome AppModel::runCleanup(const CleanupJob& job, const TrashService::Progress& progress)
{
    // The journal is begun, with room for the whole run, before the first item moves: a cleanup that
    // cannot be recorded moves nothing.
    Result<std::unique_ptr<CleanupJournal>> begun
        = CleanupJournal::begin(job.dataFolder, job.label, Date::now(), job.requests);
    if (!begun)
        return { failure(begun.error()), nullptr };
    std::shared_ptr<CleanupJournal> journal = std::move(*begun);
    CleanupTransaction transaction = job.service->trash(job.requests, job.label, progress, journal.get());
    // Should the history write fail, the next start still knows the run ended.
    (void)journal->finish(transaction.date);
    return { std::move(transaction), std::move(journal) };
}

void AppModel::cleanupCouldNotStart(const Error& error)
{
    m_cleanupRun.reset();
    setIsCleaning(false);
    const std::string reason
        = error.systemErrno != 0 ? Error::systemDescription(error.systemErrno) : error.message();
    m_window->raiseAlert(notRecordedTitle,
        "Spacehound records every cleanup in its data folder before anything moves, and it couldn't write to "
        "\u201C"
            + Text::displayString(m_options.dataFolder) + "\u201D: " + reason + ". Nothing was moved.");
    quitIfFinished();
}

void AppModel::keepOneCopyOfEachDuplicate(const CleanupPlan& plan)
{
    if (plan.kept.empty())
        return;
    // A staged folder that holds the copy to keep leaves the tray whole: the alert names it.
    std::vector<std::string> kept;
    std::vector<std::string> folders;
    for (const StagedItem& item : plan.kept) {
        kept.push_back(item.path);
        if (item.stats.isDirectory)
            folders.push_back(item.path);
    }
    m_tray->unstage(kept);
    m_window->raiseAlert(keptCopyTitle, keptCopyMessageFor(folders));
}

std::string AppModel::keptCopyMessageFor(const std::vector<std::string>& folders)
{
    if (folders.empty())
        return keptCopyMessage;
    const std::string first = "\u201C" + Text::displayString(displayName(folders.front())) + "\u201D";
    const std::string taken = folders.size() == 1
        ? "the folder " + first + " out of the cleanup, with everything in it"
        : std::to_string(folders.size()) + " folders out of the cleanup, " + first
            + " among them, with everything in them";
    return "Every copy of some files was staged. To keep one copy of each, Spacehound took " + taken
        + ", so nothing is lost.";
}

void AppModel::finishCleanup(const std::vector<StagedItem>& submitted, const CleanupTransaction& transaction,
    std::shared_ptr<CleanupJournal> journal)
{
    // A history file known to be unusable will not take the cleanup: nothing promises an undo from there.
    setCompletion(CompletionSummary { transaction, m_activity->historyIsUnusable() });
    std::vector<std::string> submittedPaths;
    for (const StagedItem& item : submitted)
        submittedPaths.push_back(item.path);
    // Moved or skipped, every submitted item leaves the tray; items staged during the move stay.
    m_tray->unstage(submittedPaths);
    std::vector<std::string> movedPaths;
    for (const TrashedItem& item : transaction.items)
        movedPaths.push_back(item.originalPath);
    // Read before the suggestions forget the moved paths.
    const std::unordered_map<std::string, std::string> rules = ruleIDs(movedPaths);
    const PathSelection moved(movedPaths.begin(), movedPaths.end());
    m_scan->apply(transaction);
    m_cleanup->forget(moved);
    m_duplicates->removeTrashed(moved);
    ++m_recordsBeingWritten;
    m_activity->record(transaction,
        [self = QPointer(this), id = transaction.id, journal = std::move(journal)](bool written) {
            if (self)
                self->historyWritten(id, written, journal);
        });
    m_lasting->record(transaction, rules);
    m_cleanupRun.reset();
    setIsCleaning(false);
}

void AppModel::historyWritten(const UUID& transaction, bool written, std::shared_ptr<CleanupJournal> journal)
{
    --m_recordsBeingWritten;
    if (written && journal) {
        // The history holds the cleanup now: its journal has done its work.
        BlockingIO::submit([journal = std::move(journal)] { (void)journal->discard(); });
    }
    // Otherwise the journal stays, and the next start records the cleanup from it.
    if (!written && m_completion && m_completion->transaction.id == transaction) {
        CompletionSummary summary = *m_completion;
        summary.notRecorded = true;
        setCompletion(std::move(summary));
    }
    quitIfFinished();
}

std::unordered_map<std::string, std::string> AppModel::ruleIDs(
    const std::vector<std::string>& movedPaths) const
{
    // The rule book's first matching rule, unless a rule of the current analysis suggested that very path.
    std::unordered_map<std::string, std::string> rules = LastingSpaceModel::ruleIDsByPath(movedPaths);
    if (const std::optional<CleanupAnalysis>& analysis = m_cleanup->analysis()) {
        for (const std::string& path : movedPaths) {
            if (const std::optional<CleanupCandidate> candidate = analysis->candidate(path))
                rules[path] = candidate->ruleID;
        }
    }
    return rules;
}

std::string AppModel::sourceLabel(const std::vector<StagedItem>& items)
{
    std::set<std::string> sources;
    for (const StagedItem& item : items)
        sources.insert(item.source);
    return sources.size() == 1 ? *sources.begin() : std::string(severalPlaces);
}

void AppModel::dismissCompletion()
{
    m_window->setIsConfirmingCleanup(false);
    setCompletion(std::nullopt);
}

void AppModel::undo(
    const CleanupTransaction& transaction, std::function<void(ActivityModel::PutBackOutcome)> done)
{
    const auto waiting = std::ranges::count_if(
        transaction.items, [](const TrashedItem& item) { return !item.isRestored(); });
    ++m_undosRunning;
    if (m_undosRunning == 1)
        Q_EMIT isUndoingChanged();
    setUndoProgress({ 0, static_cast<int>(waiting) });
    m_activity->putBack(
        transaction, makeTrashService(),
        [self = QPointer(this), done = std::move(done)](ActivityModel::PutBackOutcome outcome) {
            if (!self)
                return;
            self->afterPutBack(outcome.restoredPaths);
            if (!outcome.restoredPaths.empty())
                self->analyze(nullptr);
            self->undoEnded();
            if (done)
                done(std::move(outcome));
        },
        [self = QPointer(this)](int tried, int total) {
            if (self)
                self->setUndoProgress({ tried, total });
        });
}

void AppModel::undoEnded()
{
    --m_undosRunning;
    if (m_undosRunning == 0)
        Q_EMIT isUndoingChanged();
    quitIfFinished();
}

void AppModel::undoItem(
    const TrashedItem& item, const CleanupTransaction& transaction, std::function<void(bool)> done)
{
    // A quit waits for a single put back as for an undo, so that what came back is recorded.
    ++m_undosRunning;
    if (m_undosRunning == 1)
        Q_EMIT isUndoingChanged();
    m_activity->putBackItem(item, transaction, makeTrashService(),
        [self = QPointer(this), path = item.originalPath, done = std::move(done)](bool cameBack) {
            if (!self)
                return;
            if (cameBack)
                self->afterPutBack({ path });
            self->undoEnded();
            if (done)
                done(cameBack);
        });
}

void AppModel::afterPutBack(const std::vector<std::string>& restoredPaths)
{
    m_scan->restore(restoredPaths);
    m_lasting->setRestored(LastingSpaceModel::restoredIDs(m_activity->transactions()));
}

std::optional<CleanupTransaction> AppModel::shownTransaction(const QString& transactionID) const
{
    const std::vector<CleanupTransaction>& shown = m_activity->transactions();
    const auto found = std::ranges::find_if(shown, [&](const CleanupTransaction& transaction) {
        return QString::fromStdString(transaction.id.uuidString()) == transactionID;
    });
    return found == shown.end() ? std::nullopt : std::optional(*found);
}

void AppModel::undoCleanup(const QString& transactionID)
{
    if (const std::optional<CleanupTransaction> transaction = shownTransaction(transactionID))
        undo(*transaction);
}

void AppModel::undoCleanupItem(const QString& transactionID, const QString& itemID)
{
    const std::optional<CleanupTransaction> transaction = shownTransaction(transactionID);
    if (!transaction)
        return;
    const auto item = std::ranges::find_if(transaction->items, [&](const TrashedItem& candidate) {
        return QString::fromStdString(candidate.id.uuidString()) == itemID;
    });
    if (item != transaction->items.end())
        undoItem(*item, *transaction);
}

// Quitting.

bool AppModel::isBusy() const
{
    return m_isCleaning || m_undosRunning > 0 || m_recordsBeingWritten > 0;
}

bool AppModel::requestQuit()
{
    if (!isBusy())
        return true;
    if (!m_isFinishing) {
        m_isFinishing = true;
        Q_EMIT isFinishingChanged();
    }
    return false;
}

void AppModel::quitIfFinished()
{
    if (m_isFinishing && !isBusy())
        Q_EMIT readyToQuit();
}

// Volumes.

std::string AppModel::startupDiskName() const
{
    return m_startupDisk ? m_startupDisk->name : std::string(VolumeInfo::unnamed);
}

void AppModel::setStartupDisk(std::optional<VolumeInfo> disk)
{
    if (disk == m_startupDisk)
        return;
    m_startupDisk = std::move(disk);
    Q_EMIT startupDiskChanged();
}

void AppModel::setMountedVolumes(std::vector<VolumeInfo> volumes)
{
    if (volumes == m_mountedVolumes)
        return;
    m_mountedVolumes = std::move(volumes);
    Q_EMIT mountedVolumesChanged();
}

// The progress and result of the cleanup and of undos.

void AppModel::setIsCleaning(bool cleaning)
{
    if (cleaning == m_isCleaning)
        return;
    m_isCleaning = cleaning;
    Q_EMIT isCleaningChanged();
}

void AppModel::setCleaningProgress(CleaningProgress progress)
{
    m_cleaningProgress = progress;
    Q_EMIT cleaningProgressChanged();
}

void AppModel::setUndoProgress(CleaningProgress progress)
{
    m_undoProgress = progress;
    Q_EMIT undoProgressChanged();
}

void AppModel::setCompletion(std::optional<CompletionSummary> completion)
{
    m_completion = std::move(completion);
    Q_EMIT completionChanged();
}

void AppModel::setAutoStagedAnalysis(std::optional<Date> date)
{
    if (date == m_autoStagedAnalysis)
        return;
    m_autoStagedAnalysis = date;
    Q_EMIT autoStagedAnalysisChanged();
}

QVariantMap AppModel::completionMap() const
{
    if (!m_completion)
        return {};
    const CleanupTransaction& transaction = m_completion->transaction;
    QVariantList items;
    for (const TrashedItem& item : transaction.items)
        items.append(trashedItemMap(item));
    QVariantList skipped;
    for (const SkippedItem& item : transaction.skipped)
        skipped.append(skippedItemMap(item));
    return {
        { "id", QString::fromStdString(transaction.id.uuidString()) },
        { "date", transaction.date.secondsSince1970 },
        { "source", QString::fromStdString(transaction.source) },
        { "totalBytes", QVariant::fromValue(transaction.totalBytes()) },
        { "items", items },
        { "skipped", skipped },
    };
}

QVariant AppModel::autoStagedAnalysisValue() const
{
    return m_autoStagedAnalysis ? QVariant(m_autoStagedAnalysis->secondsSince1970) : QVariant();
}

} // namespace spacehound
