#include "App/Shell/CleanupFlow.hpp"

#include <QLocale>
#include <QPointer>

#include <unistd.h>

#include <algorithm>
#include <future>
#include <set>
#include <utility>

#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/DuplicatesModel.hpp"
#include "App/Models/LastingSpaceModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/Staging.hpp"
#include "App/Shell/WindowState.hpp"
#include "Platform/FreedesktopTrash.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

namespace {

// The name people know an item by: its last component, or the whole path for "/".
std::string displayName(const std::string& path)
{
    const std::string name = Paths::lastComponent(path);
    return name.empty() ? path : name;
}

CompletionItem completionItem(const TrashedItem& item)
{
    return { QString::fromStdString(item.id.uuidString()), ModelText::exactBytes(item.originalPath),
        ModelText::display(item.originalPath), ModelText::display(Paths::lastComponent(item.originalPath)),
        item.allocatedSize, QString::fromUtf8(rawValue(item.category)), item.isRestored() };
}

CompletionSkip completionSkip(const SkippedItem& item)
{
    return { ModelText::exactBytes(item.path), ModelText::display(item.path),
        ModelText::display(Paths::lastComponent(item.path)), QString::fromStdString(item.reason.summary()),
        QString::fromUtf8(rawValue(item.category)) };
}

} // namespace

// A move to the Trash to run on the pool.
struct CleanupFlow::Job {
    std::shared_ptr<TrashService> service;
    std::vector<TrashRequest> requests;
    std::string label;
    std::string dataFolder;
};

// What a move to the Trash ended with: its transaction and journal, or why its journal could not be begun
// (then nothing moved).
struct CleanupFlow::Outcome {
    Result<CleanupTransaction> transaction;
    std::shared_ptr<CleanupJournal> journal;
};

// One move to the Trash: what was submitted and, once the service is done, what happened.
struct CleanupFlow::Run {
    std::vector<StagedItem> submitted;
    std::shared_future<Outcome> outcome;
};

CleanupFlow::CleanupFlow(Context context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
    // Before any view connects: a view that redraws on these finds the plan already forgotten.
    connect(m_context.tray, &CleanupTray::itemsChanged, this, &CleanupFlow::forgetCleanupPlan);
    connect(m_context.duplicates, &DuplicatesModel::groupsChanged, this, &CleanupFlow::forgetCleanupPlan);
    // The review shows which copy of each duplicate stays: one deleted by hand since the search can't.
    connect(m_context.window, &WindowState::isConfirmingCleanupChanged, this, [this] {
        if (!m_context.window->isConfirmingCleanup())
            return;
        (void)m_context.duplicates->checkCopies(stagedPaths(), [this](bool changed) {
            if (changed)
                forgetCleanupPlan();
        });
    });
}

CleanupFlow::~CleanupFlow()
{
    if (!m_run)
        return;
    const std::shared_ptr<Run> run = m_run;
    const Outcome& outcome = run->outcome.get();
    // The journal stays: the next start finds the cleanup in the history and removes it then.
    if (outcome.transaction)
        finishCleanup(run->submitted, *outcome.transaction, nullptr);
}

std::shared_ptr<TrashService> CleanupFlow::makeTrashService() const
{
    // The moves are noted in the app's own data folder, where the next start's crash recovery looks.
    FreedesktopTrash trash(
        FreedesktopTrash::homeTrashPath(), ::getuid(), FreedesktopTrash::movesFolder(m_context.dataFolder));
    return std::make_shared<TrashService>(
        m_context.staging->makeGuard(), m_context.openFiles, std::move(trash));
}

// Cleanup and undo.

PathSelection CleanupFlow::stagedPaths() const
{
    PathSelection staged;
    for (const StagedItem& item : m_context.tray->items())
        staged.insert(item.path);
    return staged;
}

const CleanupPlan& CleanupFlow::cleanupPlan()
{
    if (!m_cleanupPlan) {
        DuplicatesModel::KeepPlan keep = m_context.duplicates->keepPlan(stagedPaths());
        m_cleanupPlan = CleanupPlan::make(m_context.tray->items(), keep.released, keep.keptCopies);
    }
    return *m_cleanupPlan;
}

void CleanupFlow::forgetCleanupPlan()
{
    m_cleanupPlan.reset();
    Q_EMIT cleanupPlanChanged();
}

void CleanupFlow::performCleanup(std::function<void()> done)
{
    if (m_isCleaning || m_isPreparing)
        return;
    // A copy deleted by hand since the duplicate search can't be the one that stays: the copies of the
    // groups with staged copies are looked at first, off the main thread (they may lie on a slow or hung
    // disk, so a quit never waits for this look).
    std::function<void(bool)> move = [this, done = std::move(done)](bool changed) {
        m_isPreparing = false;
        if (changed)
            forgetCleanupPlan();
        moveCleanupPlan(done);
    };
    m_isPreparing = true;
    if (!m_context.duplicates->checkCopies(stagedPaths(), move))
        move(false);
}

void CleanupFlow::moveCleanupPlan(std::function<void()> done)
{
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
    Job job { makeTrashService(), {}, sourceLabel(submitted), m_context.dataFolder };
    for (const CleanupPlan::Move& move : plan.moves)
        job.requests.push_back({ .path = move.item.path,
            .expected = move.item.stats,
            .category = move.item.category,
            .keptCopies = move.keptCopies });
    auto promise = std::make_shared<std::promise<Outcome>>();
    const auto run = std::make_shared<Run>(Run { submitted, promise->get_future().share() });
    m_run = run;
    const MainThreadPoster::Handle poster = m_context.poster;
    runThenApply(
        poster,
        [this, poster, promise, job = std::move(job)] {
            // Each report reaches the main thread before the result does: one poster keeps their order.
            Outcome outcome = runCleanup(job, [this, poster](int handled, int total) {
                poster.post([this, handled, total] { setCleaningProgress({ handled, total }); });
            });
            promise->set_value(outcome);
            return outcome;
        },
        [this, run, done = std::move(done)](Outcome outcome) {
            if (m_run != run)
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

CleanupFlow::Outcome CleanupFlow::runCleanup(const Job& job, const TrashService::Progress& progress)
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

void CleanupFlow::cleanupCouldNotStart(const Error& error)
{
    m_run.reset();
    setIsCleaning(false);
    const std::string reason
        = error.systemErrno != 0 ? Error::systemDescription(error.systemErrno) : error.message();
    m_context.window->raiseAlert(notRecordedTitle,
        "Spacehound records every cleanup in its data folder before anything moves, and it couldn't write to "
        "\u201C"
            + Text::displayString(m_context.dataFolder) + "\u201D: " + reason + ". Nothing was moved.");
    quitIfFinished();
}

void CleanupFlow::keepOneCopyOfEachDuplicate(const CleanupPlan& plan)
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
    m_context.tray->unstage(kept);
    m_context.window->raiseAlert(keptCopyTitle, keptCopyMessageFor(folders));
}

std::string CleanupFlow::keptCopyMessageFor(const std::vector<std::string>& folders)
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

void CleanupFlow::finishCleanup(const std::vector<StagedItem>& submitted,
    const CleanupTransaction& transaction, std::shared_ptr<CleanupJournal> journal)
{
    // A history file known to be unusable will not take the cleanup: nothing promises an undo from there.
    setCompletion(CompletionSummary { transaction, m_context.activity->historyIsUnusable() });
    std::vector<std::string> submittedPaths;
    for (const StagedItem& item : submitted)
        submittedPaths.push_back(item.path);
    // Moved or skipped, every submitted item leaves the tray; items staged during the move stay.
    m_context.tray->unstage(submittedPaths);
    std::vector<std::string> movedPaths;
    for (const TrashedItem& item : transaction.items)
        movedPaths.push_back(item.originalPath);
    // Read before the suggestions forget the moved paths.
    const std::unordered_map<std::string, std::string> rules = ruleIDs(movedPaths);
    const PathSelection moved(movedPaths.begin(), movedPaths.end());
    m_context.scan->apply(transaction);
    m_context.cleanup->forget(moved);
    m_context.duplicates->removeTrashed(moved);
    ++m_recordsBeingWritten;
    m_context.activity->record(transaction,
        [self = QPointer(this), id = transaction.id, journal = std::move(journal)](bool written) {
            if (self)
                self->historyWritten(id, written, journal);
        });
    m_context.lasting->record(transaction, rules);
    m_run.reset();
    setIsCleaning(false);
}

void CleanupFlow::historyWritten(
    const UUID& transaction, bool written, std::shared_ptr<CleanupJournal> journal)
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

std::unordered_map<std::string, std::string> CleanupFlow::ruleIDs(
    const std::vector<std::string>& movedPaths) const
{
    // The rule book's first matching rule, unless a rule of the current analysis suggested that very path.
    std::unordered_map<std::string, std::string> rules = LastingSpaceModel::ruleIDsByPath(movedPaths);
    if (const std::optional<CleanupAnalysis>& analysis = m_context.cleanup->analysis()) {
        for (const std::string& path : movedPaths) {
            if (const std::optional<CleanupCandidate> candidate = analysis->candidate(path))
                rules[path] = candidate->ruleID;
        }
    }
    return rules;
}

std::string CleanupFlow::sourceLabel(const std::vector<StagedItem>& items)
{
    std::set<std::string> sources;
    for (const StagedItem& item : items)
        sources.insert(item.source);
    return sources.size() == 1 ? *sources.begin() : std::string(severalPlaces);
}

void CleanupFlow::dismissCompletion()
{
    m_context.window->setIsConfirmingCleanup(false);
    setCompletion(std::nullopt);
}

void CleanupFlow::undo(
    const CleanupTransaction& transaction, std::function<void(ActivityModel::PutBackOutcome)> done)
{
    const auto waiting = std::ranges::count_if(
        transaction.items, [](const TrashedItem& item) { return !item.isRestored(); });
    ++m_undosRunning;
    if (m_undosRunning == 1)
        Q_EMIT isUndoingChanged();
    setUndoProgress({ 0, static_cast<int>(waiting) });
    m_context.activity->putBack(
        transaction, makeTrashService(),
        [self = QPointer(this), done = std::move(done)](ActivityModel::PutBackOutcome outcome) {
            if (!self)
                return;
            self->afterPutBack(outcome.restoredPaths);
            if (!outcome.restoredPaths.empty())
                Q_EMIT self->itemsCameBack();
            self->undoEnded();
            if (done)
                done(std::move(outcome));
        },
        [self = QPointer(this)](int tried, int total) {
            if (self)
                self->setUndoProgress({ tried, total });
        });
}

void CleanupFlow::undoEnded()
{
    --m_undosRunning;
    if (m_undosRunning == 0)
        Q_EMIT isUndoingChanged();
    quitIfFinished();
}

void CleanupFlow::undoItem(
    const TrashedItem& item, const CleanupTransaction& transaction, std::function<void(bool)> done)
{
    // A quit waits for a single put back as for an undo, so that what came back is recorded.
    ++m_undosRunning;
    if (m_undosRunning == 1)
        Q_EMIT isUndoingChanged();
    m_context.activity->putBackItem(item, transaction, makeTrashService(),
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

void CleanupFlow::afterPutBack(const std::vector<std::string>& restoredPaths)
{
    m_context.scan->restore(restoredPaths);
    m_context.lasting->setRestored(LastingSpaceModel::restoredIDs(m_context.activity->transactions()));
}

std::optional<CleanupTransaction> CleanupFlow::shownTransaction(const QString& transactionID) const
{
    const std::vector<CleanupTransaction>& shown = m_context.activity->transactions();
    const auto found = std::ranges::find_if(shown, [&](const CleanupTransaction& transaction) {
        return QString::fromStdString(transaction.id.uuidString()) == transactionID;
    });
    return found == shown.end() ? std::nullopt : std::optional(*found);
}

void CleanupFlow::undoCleanup(const QString& transactionID)
{
    if (const std::optional<CleanupTransaction> transaction = shownTransaction(transactionID))
        undo(*transaction);
}

void CleanupFlow::undoCleanupItem(const QString& transactionID, const QString& itemID)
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

bool CleanupFlow::isBusy() const
{
    return m_isCleaning || m_undosRunning > 0 || m_recordsBeingWritten > 0;
}

bool CleanupFlow::requestQuit()
{
    if (!isBusy())
        return true;
    if (!m_isFinishing) {
        m_isFinishing = true;
        Q_EMIT isFinishingChanged();
    }
    return false;
}

void CleanupFlow::quitIfFinished()
{
    if (m_isFinishing && !isBusy())
        Q_EMIT readyToQuit();
}

// The progress and result of the cleanup and of undos.

void CleanupFlow::setIsCleaning(bool cleaning)
{
    if (cleaning == m_isCleaning)
        return;
    m_isCleaning = cleaning;
    Q_EMIT isCleaningChanged();
}

void CleanupFlow::setCleaningProgress(CleaningProgress progress)
{
    m_cleaningProgress = progress;
    Q_EMIT cleaningProgressChanged();
}

void CleanupFlow::setUndoProgress(CleaningProgress progress)
{
    m_undoProgress = progress;
    Q_EMIT undoProgressChanged();
}

void CleanupFlow::setCompletion(std::optional<CompletionSummary> completion)
{
    m_completion = std::move(completion);
    Q_EMIT completionChanged();
}

CleanupCompletion CleanupFlow::completionMap() const
{
    if (!m_completion)
        return {};
    const CleanupTransaction& transaction = m_completion->transaction;
    QList<CompletionItem> items;
    for (const TrashedItem& item : transaction.items)
        items.append(completionItem(item));
    QList<CompletionSkip> skipped;
    for (const SkippedItem& item : transaction.skipped)
        skipped.append(completionSkip(item));
    return { QString::fromStdString(transaction.id.uuidString()), transaction.date.secondsSince1970,
        QString::fromStdString(transaction.source), transaction.totalBytes(), items, skipped };
}

} // namespace spacehound
