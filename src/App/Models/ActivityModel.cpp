/*
 * Keeps the cleanup history, the put backs from the Trash and the scan snapshots in step between
 * the data folder and the lists shown to QML. File work runs on background queues that hold the
 * log and the store by shared pointer, and results come back to the main thread, where the lists
 * and messages change. History writes go through one queue, snapshot changes and reloads through
 * another. Put backs of one cleanup take turns, and each writes a journal before anything moves;
 * the journal is discarded only after the history has been written, so an interrupted put back can
 * be recovered by reload().
 */
#include "App/Models/ActivityModel.hpp"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <unordered_set>

#include "App/Models/ModelText.hpp"
#include "Persistence/ActivityLog.hpp"
#include "Persistence/CleanupJournal.hpp"
#include "Persistence/PutBackJournal.hpp"
#include "Persistence/ScanSnapshot.hpp"
#include "Persistence/SnapshotStore.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"
#include "TrashService/TrashService.hpp"

namespace spacehound {

namespace {

// Folders smaller than this are not worth recording in a snapshot.
constexpr std::uint64_t snapshotMinimumSize = 1'000'000;
// A comparison shows changes of at least this many bytes, and at most this many of them.
constexpr std::uint64_t comparisonThreshold = 10'000'000;
constexpr std::int64_t comparisonLimit = 200;

QString uuidText(const UUID& id)
{
    return QString::fromStdString(id.uuidString());
}

using TransactionField = RowField<ActivityModel, CleanupTransaction>;
// A row ties a role number to its QML name and to a getter without captures, which is what lets
// the table be constexpr. A new role needs its enum value in the header and a row here.
constexpr TransactionField transactionFields[] = {
    { ActivityModel::TransactionIDRole, "id",
        [](const ActivityModel&, const CleanupTransaction& t) { return QVariant(uuidText(t.id)); } },
    { ActivityModel::TransactionDateRole, "date",
        [](const ActivityModel&, const CleanupTransaction& t) { return QVariant(t.date.secondsSince1970); } },
    { ActivityModel::TransactionSourceRole, "source",
        [](const ActivityModel&, const CleanupTransaction& t) {
            return QVariant(QString::fromStdString(t.source));
        } },
    { ActivityModel::TransactionItemCountRole, "itemCount",
        [](const ActivityModel&, const CleanupTransaction& t) {
            return QVariant(static_cast<int>(t.items.size()));
        } },
    { ActivityModel::TransactionSkippedCountRole, "skippedCount",
        [](const ActivityModel&, const CleanupTransaction& t) {
            return QVariant(static_cast<int>(t.skipped.size()));
        } },
    { ActivityModel::TransactionTotalBytesRole, "totalBytes",
        [](const ActivityModel&, const CleanupTransaction& t) {
            return QVariant::fromValue(t.totalBytes());
        } },
    { ActivityModel::TransactionRestoredCountRole, "restoredCount",
        [](const ActivityModel&, const CleanupTransaction& t) { return QVariant(t.restoredCount()); } },
};

using FailureField = RowField<ActivityModel, RestoreFailure>;
constexpr FailureField failureFields[] = {
    { ActivityModel::FailureItemIDRole, "itemID",
        [](const ActivityModel&, const RestoreFailure& f) { return QVariant(uuidText(f.itemID)); } },
    { ActivityModel::FailurePathRole, "path",
        [](const ActivityModel&, const RestoreFailure& f) {
            // The path is offered twice: in this form to identify the file, and as `displayPath`
            // to be shown. The two should not be swapped.
            return QVariant(ModelText::exactBytes(f.path));
        } },
    { ActivityModel::FailureDisplayPathRole, "displayPath",
        [](const ActivityModel&, const RestoreFailure& f) { return QVariant(ModelText::display(f.path)); } },
    { ActivityModel::FailureNameRole, "name",
        [](const ActivityModel&, const RestoreFailure& f) {
            return QVariant(ModelText::display(Paths::lastComponent(f.path)));
        } },
    { ActivityModel::FailureMessageRole, "message",
        [](const ActivityModel&, const RestoreFailure& f) {
            return QVariant(QString::fromStdString(f.message));
        } },
};

using SnapshotField = RowField<ActivityModel, SnapshotSummary>;
constexpr SnapshotField snapshotFields[] = {
    { ActivityModel::SnapshotDateRole, "date",
        [](const ActivityModel&, const SnapshotSummary& s) { return QVariant(s.date.secondsSince1970); } },
    { ActivityModel::SnapshotFileCountRole, "fileCount",
        [](const ActivityModel&, const SnapshotSummary& s) { return QVariant::fromValue(s.fileCount); } },
    { ActivityModel::SnapshotIDRole, "id",
        [](const ActivityModel&, const SnapshotSummary& s) { return QVariant(uuidText(s.id)); } },
    { ActivityModel::SnapshotLabelRole, "label",
        [](const ActivityModel&, const SnapshotSummary& s) {
            // A snapshot without a label gives an invalid QVariant here, which QML sees as
            // undefined, while snapshotDetails() gives an empty string for the same case.
            return s.label ? QVariant(QString::fromStdString(*s.label)) : QVariant();
        } },
    { ActivityModel::SnapshotRootPathRole, "rootPath",
        [](const ActivityModel&, const SnapshotSummary& s) {
            return QVariant(ModelText::exactBytes(s.rootPath));
        } },
    { ActivityModel::SnapshotTotalAllocatedRole, "totalAllocated",
        [](const ActivityModel&, const SnapshotSummary& s) {
            return QVariant::fromValue(s.totalAllocated);
        } },
};

// A snapshot by role name, as the list's roles read it.
SnapshotDetails snapshotDetails(const SnapshotSummary& summary)
{
    // The values are matched to the fields of SnapshotDetails by position, so their order has to
    // follow the struct's declaration.
    return { summary.date.secondsSince1970, summary.fileCount, uuidText(summary.id),
        summary.label ? QString::fromStdString(*summary.label) : QString(),
        ModelText::exactBytes(summary.rootPath), summary.totalAllocated };
}

QList<FolderChangeDetails> changeList(const std::vector<FolderChange>& changes)
{
    QList<FolderChangeDetails> list;
    for (const FolderChange& change : changes) {
        list.append({ ModelText::exactBytes(change.path), ModelText::display(change.name()), change.before,
            change.after, change.delta() });
    }
    return list;
}

// `base` with the restore marks of `marks` added: an item put back in either copy stays put back.
CleanupTransaction withRestoreMarks(CleanupTransaction base, const CleanupTransaction& marks)
{
    for (TrashedItem& item : base.items) {
        if (item.isRestored())
            continue;
        // The whole item is taken over, not just a flag, so whatever the restore recorded in it
        // comes along. With A restored in `base` and B restored in `marks`, the result has both
        // restored. Items found only in `marks` are not added.
        const auto marked = std::ranges::find_if(
            marks.items, [&](const TrashedItem& other) { return other.id == item.id && other.isRestored(); });
        if (marked != marks.items.end())
            item = *marked;
    }
    return base;
}

// The original paths of the items that `after` has put back and `before` had not.
std::vector<std::string> newlyRestored(const CleanupTransaction& before, const CleanupTransaction& after)
{
    // Items are matched by id, since two items of a cleanup may share an original path. If A was
    // restored before and A and B are restored after, only B's path is returned.
    std::unordered_set<UUID> earlier;
    for (const TrashedItem& item : before.items) {
        if (item.isRestored())
            earlier.insert(item.id);
    }
    std::vector<std::string> paths;
    for (const TrashedItem& item : after.items) {
        if (item.isRestored() && !earlier.contains(item.id))
            paths.push_back(item.originalPath);
    }
    return paths;
}

std::optional<std::string> restoreFailureText(const std::vector<RestoreFailure>& failures)
{
    if (failures.empty())
        return std::nullopt;
    // One failure is told by name and reason; with three the text begins "3 items couldn't be
    // restored" and the reasons are left to the failure list. No failures give no text, which
    // callers take as nothing to report.
    if (failures.size() == 1) {
        return "\u201C" + Paths::lastComponent(failures.front().path)
            + "\u201D couldn't be restored: " + failures.front().message;
    }
    return std::to_string(failures.size()) + " items couldn't be restored. They may have left the Trash.";
}

} // namespace

// The log and the store are shared pointers because queued jobs keep their own reference to them
// and so do not reach through the model.
ActivityModel::ActivityModel(const std::string& dataFolder, QObject* parent)
    : QObject(parent)
    , m_dataFolder(dataFolder)
    , m_log(std::make_shared<ActivityLog>(dataFolder))
    , m_store(std::make_shared<SnapshotStore>(Paths::appending("Snapshots", dataFolder)))
    , m_transactions(*this, transactionFields)
    , m_restoreFailures(*this, failureFields)
    , m_snapshots(*this, snapshotFields)
{
}

// Waits for queued history and snapshot work to finish, so that a cleanup recorded just before
// quitting still reaches its file. This can block the main thread for as long as those writes
// take.
ActivityModel::~ActivityModel()
{
    m_historyWriter.waitUntilIdle();
    m_snapshotWriter.waitUntilIdle();
}

void ActivityModel::reload(std::function<void(std::vector<CleanupTransaction>)> loaded)
{
    // The callback runs even when the model has gone meanwhile, so it is delivered through the application
    // rather than through the model's poster. The load takes its turn with the snapshot saves and removals:
    // a list it read before one of them is then never applied after the list that one read.
    m_snapshotWriter.submit([log = m_log, store = m_store, dataFolder = m_dataFolder, self = QPointer(this),
                                loaded = std::move(loaded)] {
        // A cleanup cut short goes into the history before it is read, so that it is listed and can be
        // undone like any other.
        std::vector<CleanupTransaction> recovered = CleanupJournal::recover(dataFolder, *log);
        // Then what a put back cut short brought back is recorded as restored, also in those.
        (void)PutBackJournal::recover(dataFolder, *log);
        std::vector<CleanupTransaction> transactions = log->all();
        std::vector<SnapshotSummary> snapshots = store->list();
        // Asked after all() and list() in the same job, so that what is reported here belongs to
        // the lists just read.
        Found found { log->setAside(), log->unusable(), store->rebuiltIndex(), store->unusable() };
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, loaded, transactions = std::move(transactions), snapshots = std::move(snapshots),
                recovered = std::move(recovered), found = std::move(found)]() mutable {
                // The model is checked here, on the thread that runs the lambda, and not in the
                // background job: it may go away between the two.
                if (self) {
                    // Copied, not moved: `loaded` below still needs the transactions. The list
                    // must be filled before countRestorable(), which counts the rows it finds
                    // there.
                    self->m_transactions.assign(transactions);
                    self->setSnapshots(std::move(snapshots));
                    self->countRestorable();
                    self->m_found = std::move(found);
                    Q_EMIT self->setAsideChanged();
                    // The history page says it too, above a list that no cleanup can join.
                    if (self->m_found.historyUnusable)
                        self->setLastError(StoreNotices::unusable(
                            StoreNotices::Store::history, *self->m_found.historyUnusable)
                                               .message);
                    self->m_recovered = std::move(recovered);
                    if (!self->m_recovered.empty())
                        Q_EMIT self->cleanupsRecovered();
                }
                if (loaded)
                    loaded(std::move(transactions));
            },
            Qt::QueuedConnection);
    });
}

// The row appears on top of the list at once, before the file is written. `written` later tells
// whether the write succeeded; on failure the row stays and the error message is set.
void ActivityModel::record(const CleanupTransaction& transaction, std::function<void(bool)> written)
{
    m_transactions.insert(0, transaction);
    countRestorable();
    writeHistory([transaction](ActivityLog& log) { return log.record(transaction); }, std::move(written));
}

// Updates a cleanup in the list and in the log. A cleanup that is not listed is left out of the
// list, but the log is still asked to update it.
void ActivityModel::replace(const CleanupTransaction& transaction, std::function<void(bool)> written)
{
    const auto& shown = m_transactions.rows();
    const auto found = std::ranges::find(shown, transaction.id, &CleanupTransaction::id);
    if (found != shown.end()) {
        // A put back saved from an older copy must not take away a mark another one set meanwhile.
        m_transactions.replace(
            static_cast<int>(found - shown.begin()), withRestoreMarks(transaction, *found));
    }
    countRestorable();
    writeHistory([transaction](ActivityLog& log) { return log.update(transaction); }, std::move(written));
}

// What the background part of putBack() hands to the main thread. When `notJournaled` is set,
// nothing was moved, `journal` is null and `result` holds the cleanup unchanged with no failures.
struct ActivityModel::PutBackRun {
    TrashService::UndoResult result;
    std::shared_ptr<PutBackJournal> journal;
    std::optional<Error> notJournaled;
};

// Saves the outcome of a put back and lets go of its journal, in that order. Discarding the
// journal first would leave no record of the restored items if the program ended before the
// history was written. The removal touches the disk, so it is handed to a background thread.
void ActivityModel::keep(const CleanupTransaction& transaction, std::shared_ptr<PutBackJournal> journal)
{
    replace(transaction, [journal = std::move(journal)](bool written) {
        // Otherwise the journal stays, and the next start records from it what came back.
        if (written && journal)
            BlockingIO::submit([journal] { (void)journal->discard(); });
    });
}

std::string ActivityModel::notJournaledText(const Error& error) const
{
    // An error that carries a system error number is explained by the system's description of it,
    // as that names the cause; otherwise the error's own message is used.
    const std::string reason
        = error.systemErrno != 0 ? Error::systemDescription(error.systemErrno) : error.message();
    return "Spacehound records every put back in its data folder before anything moves, and it couldn't "
           "write "
           "to \u201C"
        + Text::displayString(m_dataFolder) + "\u201D: " + reason + ". Nothing was put back.";
}

// Runs `write` on the history queue, so that changes reach the log in the order they were asked
// for, then reports back on the main thread. The error message is set before `written` is called,
// so a callback that reads it finds it up to date.
void ActivityModel::writeHistory(
    std::function<Result<void>(ActivityLog&)> write, std::function<void(bool)> written)
{
    auto reported = [this, written = std::move(written)](bool ok) {
        if (!ok)
            setLastError(historyWriteFailed);
        if (written)
            written(ok);
    };
    m_historyWriter.submit([log = m_log, write = std::move(write), poster = m_poster.handle(), reported] {
        // The log keeps what failed to reach the file in memory, so the next write carries it.
        const bool ok = write(*log).has_value();
        poster.post([reported, ok] { reported(ok); });
    });
}

// Gives the newest known state of a cleanup. A caller may hold a copy taken before another put
// back finished, so the listed row is the base and the caller's restore marks are added to it. If
// the cleanup is not listed, the caller's copy is all there is.
CleanupTransaction ActivityModel::current(const CleanupTransaction& transaction) const
{
    const auto& shown = m_transactions.rows();
    const auto found = std::ranges::find(shown, transaction.id, &CleanupTransaction::id);
    return found == shown.end() ? transaction : withRestoreMarks(*found, transaction);
}

// Lets one put back per cleanup run at a time. An entry in `m_putBackTurns` means that one is
// under way, and its queue holds those waiting. With three requests for the same cleanup, the
// first begins at once and the other two are queued; requests for different cleanups do not wait
// for each other. Whatever `begin` starts must end with endTurn(), or the rest never run.
void ActivityModel::inTurn(const UUID& transaction, std::function<void()> begin)
{
    const auto [turns, isFirst] = m_putBackTurns.try_emplace(transaction);
    if (isFirst)
        begin();
    else
        turns->second.push_back(std::move(begin));
}

void ActivityModel::endTurn(const UUID& transaction)
{
    const auto turns = m_putBackTurns.find(transaction);
    if (turns == m_putBackTurns.end())
        return;
    // With nobody waiting the entry is removed, which marks the cleanup as free. Otherwise the
    // entry stays while the next one runs, so a request made meanwhile still queues behind it.
    if (turns->second.empty()) {
        m_putBackTurns.erase(turns);
        return;
    }
    // Taken out of the queue before it is called, because pop_front() destroys the stored function
    // and the call itself may add to the queue.
    std::function<void()> next = std::move(turns->second.front());
    turns->second.pop_front();
    next();
}

// Puts back what a cleanup moved to the Trash. It waits for its turn, writes the journal and runs
// the undo in the background, then updates the history, the messages and the failure list on the
// main thread. `done` gets the paths that came back in this run and the failures; `progress`, if
// given, is called on the main thread too.
void ActivityModel::putBack(const CleanupTransaction& transaction, std::shared_ptr<TrashService> service,
    std::function<void(PutBackOutcome)> done, std::function<void(int, int)> progress)
{
    inTurn(transaction.id,
        [this, transaction, service = std::move(service), done = std::move(done),
            progress = std::move(progress)] {
            // Starts from the cleanup as the put backs before this one left it.
            const CleanupTransaction before = current(transaction);
            const MainThreadPoster::Handle poster = m_poster.handle();
            runThenApply(
                poster,
                [service, before, poster, progress, dataFolder = m_dataFolder]() -> PutBackRun {
                    // The journal has to exist before the first item moves. If it cannot be
                    // written, the run ends here with the cleanup untouched.
                    auto journal = PutBackJournal::begin(dataFolder, before);
                    if (!journal)
                        return { { before, {} }, nullptr, journal.error() };
                    TrashService::Progress report;
                    if (progress)
                        report = [&poster, progress](int tried, int total) {
                            // The undo reports from the background thread, so the numbers are
                            // posted over to the main thread instead of calling `progress`
                            // directly.
                            poster.post([progress, tried, total] { progress(tried, total); });
                        };
                    return { service->undo(before, report, journal->get()), std::move(*journal), {} };
                },
                [this, before, done](PutBackRun run) {
                    TrashService::UndoResult& result = run.result;
                    if (run.notJournaled)
                        setLastError(notJournaledText(*run.notJournaled));
                    else
                        keep(result.transaction, std::move(run.journal));
                    // Set only when something failed: a run without failures leaves an earlier
                    // message standing.
                    if (std::optional<std::string> text = restoreFailureText(result.failures))
                        setLastError(std::move(text));
                    // Also called with an empty list, which clears the failures of an earlier put
                    // back.
                    setRestoreFailures(before.id, result.failures);
                    // The turn ends after keep() has updated the list, so that the next put back
                    // starts from these restore marks. It may already have begun when `done` is
                    // called.
                    endTurn(before.id);
                    if (done)
                        done({ newlyRestored(before, result.transaction), std::move(result.failures) });
                });
        });
}

// Puts back a single item of a cleanup, in turn with the other put backs of that cleanup. It
// follows the same path as putBack(): journal, restore, history, failure list. `done` gets true
// only if the item came back.
void ActivityModel::putBackItem(const TrashedItem& item, const CleanupTransaction& transaction,
    std::shared_ptr<TrashService> service, std::function<void(bool)> done)
{
    inTurn(transaction.id, [this, item, transaction, service = std::move(service), done = std::move(done)] {
        const CleanupTransaction now = current(transaction);
        const auto shown = std::ranges::find(now.items, item.id, &TrashedItem::id);
        // The item is looked up again in the current cleanup, because the caller's copy may be
        // older than a put back that finished while this one waited.
        const TrashedItem target = shown == now.items.end() ? item : *shown;
        struct ItemRun {
            Result<TrashedItem, TrashServiceError> restored;
            std::shared_ptr<PutBackJournal> journal;
            std::optional<Error> notJournaled;
        };
        runThenApply(
            m_poster.handle(),
            [service, target, now, dataFolder = m_dataFolder]() -> ItemRun {
                CleanupTransaction one = now;
                // The journal is begun for this one item, so a recovery from it concerns nothing
                // else in the cleanup.
                one.items = { target };
                auto journal = PutBackJournal::begin(dataFolder, one);
                if (!journal)
                    return { failure(TrashServiceError::moveFailed(journal.error().message())), nullptr,
                        journal.error() };
                return { service->restore(target, journal->get()), std::move(*journal), {} };
            },
            [this, now, done, target](ItemRun run) {
                Result<TrashedItem, TrashServiceError>& restored = run.restored;
                std::vector<RestoreFailure> failures;
                if (run.notJournaled) {
                    // Nothing was tried, so the failure list stays empty and the message alone
                    // tells why, while `done` still gets false.
                    setLastError(notJournaledText(*run.notJournaled));
                } else if (restored) {
                    CleanupTransaction copy = now;
                    // The restored item replaces its old self in a copy of the whole cleanup,
                    // since the history is updated by cleanup and not by item.
                    const auto slot = std::ranges::find(copy.items, restored->id, &TrashedItem::id);
                    if (slot != copy.items.end())
                        *slot = *restored;
                    keep(copy, std::move(run.journal));
                } else {
                    // Nothing came back: its journal has nothing to tell.
                    BlockingIO::submit([journal = std::move(run.journal)] { (void)journal->discard(); });
                    setLastError(restored.error().errorDescription());
                    // A failed restore often means that the item has left the Trash, so the counts
                    // are taken again. On success replace() already does this.
                    countRestorable();
                    failures.push_back(
                        { target.id, target.originalPath, restored.error().errorDescription() });
                }
                setRestoreFailures(now.id, std::move(failures));
                endTurn(now.id);
                if (done)
                    done(restored.has_value());
            });
    });
}

// Answers from the last finished count and never touches the disk, so it is cheap enough for
// bindings. A cleanup that has not been counted yet gives 0.
int ActivityModel::restorableCount(const CleanupTransaction& transaction) const
{
    const auto counted = m_restorable.find(transaction.id);
    return counted == m_restorable.end() ? 0 : counted->second.count;
}

bool ActivityModel::isRestorable(const CleanupTransaction& transaction, std::size_t index) const
{
    // The flags are in the order of the cleanup's items when they were counted. An index beyond
    // them, or a cleanup not yet counted, gives false.
    const auto counted = m_restorable.find(transaction.id);
    return counted != m_restorable.end() && index < counted->second.items.size()
        && counted->second.items[index];
}

// Checks in the background which items are still in the Trash, as this asks the disk about every
// one of them. It works on a copy of the rows, so the list may change meanwhile. Call it after
// changing the list, or the new rows show a count of 0.
void ActivityModel::countRestorable()
{
    m_restorableCount.start(
        [transactions = m_transactions.rows()](std::stop_token stop) {
            std::unordered_map<UUID, InTrash> counts;
            for (const CleanupTransaction& transaction : transactions) {
                // Looked at once per cleanup, so a count that is no longer wanted ends after the
                // cleanup it is working on.
                if (stop.stop_requested())
                    break;
                InTrash& inTrash = counts[transaction.id];
                inTrash.items.reserve(transaction.items.size());
                for (const TrashedItem& item : transaction.items)
                    inTrash.items.push_back(TrashService::isInTrash(item));
                inTrash.count = static_cast<int>(std::ranges::count(inTrash.items, true));
            }
            return counts;
        },
        [this](std::unordered_map<UUID, InTrash> counts) {
            // Replaced as a whole, so cleanups no longer listed drop out. The revision is raised
            // afterwards, so that whoever reacts to it reads the new counts.
            m_restorable = std::move(counts);
            raiseTrashRevision();
        });
}

// The form for QML, which knows a cleanup by the text of its id. An id that is not listed gives 0.
int ActivityModel::restorableCount(const QString& transactionID) const
{
    const auto& shown = m_transactions.rows();
    const auto found = std::ranges::find(shown, transactionID.toStdString(),
        [](const CleanupTransaction& transaction) { return transaction.id.uuidString(); });
    return found == shown.end() ? 0 : restorableCount(*found);
}

// Runs `change` on the snapshot queue and then `then` on the main thread with what it returned. As
// the list is read in the same job as the change, the lists arrive in the order of the changes and
// a later one is not overwritten by an earlier one.
void ActivityModel::changeSnapshots(
    std::function<SnapshotsAfter(SnapshotStore&)> change, std::function<void(SnapshotsAfter)> then)
{
    m_snapshotWriter.submit(
        [store = m_store, change = std::move(change), then = std::move(then), poster = m_poster.handle()] {
            SnapshotsAfter after = change(*store);
            poster.post([then, after = std::move(after)]() mutable { then(std::move(after)); });
        });
}

// Reduces the scan to a snapshot and saves it. Both happen on the queue, because walking a large
// tree would hold up the window; the shared pointer keeps the tree alive until then.
void ActivityModel::saveSnapshot(std::shared_ptr<const ScanTree> tree, std::optional<std::string> label)
{
    changeSnapshots(
        [tree = std::move(tree), label = std::move(label)](SnapshotStore& store) {
            const auto saved = store.save(ScanSnapshot::make(*tree, snapshotMinimumSize, label));
            // The list is read again even when the save failed, so what is shown matches the store
            // either way, and the error travels with it.
            return SnapshotsAfter { store.list(),
                saved ? std::nullopt : std::optional<std::string>(snapshotSaveFailed) };
        },
        [this](SnapshotsAfter after) { applySnapshots(std::move(after)); });
}

void ActivityModel::forgetSnapshot(const SnapshotSummary& summary)
{
    changeSnapshots(
        [id = summary.id](SnapshotStore& store) {
            const auto discarded = store.discard(id);
            return SnapshotsAfter { store.list(),
                discarded ? std::nullopt : std::optional<std::string>(snapshotDiscardFailed) };
        },
        [this, id = summary.id](SnapshotsAfter after) {
            applySnapshots(std::move(after));
            // A comparison that has the forgotten snapshot on either side is closed, since one
            // half of it is no longer listed.
            if (m_comparison && (m_comparison->older.id == id || m_comparison->newer.id == id))
                setComparison(std::nullopt);
        });
}

// Compares two snapshots given in either order. They are sorted by date first, so that growth
// means growth over time: from 5 GB in May to 7 GB in June reads as plus 2 GB whichever was picked
// first. With equal dates `b` counts as the older one.
void ActivityModel::compareSnapshots(const SnapshotSummary& a, const SnapshotSummary& b)
{
    const bool aIsOlder = a.date < b.date;
    const UUID older = aIsOlder ? a.id : b.id;
    const UUID newer = aIsOlder ? b.id : a.id;
    runThenApply(
        m_poster.handle(),
        [store = m_store, older, newer]() -> Result<SnapshotComparison, std::string> {
            Result<ScanSnapshot> olderSnapshot = store->load(older);
            // If the older snapshot cannot be loaded, its failure is copied and the second load is
            // spared. Both cases end in the same message.
            Result<ScanSnapshot> newerSnapshot = olderSnapshot ? store->load(newer) : olderSnapshot;
            if (!olderSnapshot || !newerSnapshot)
                return failure(std::string(snapshotUnreadable));
            Result<SnapshotComparison> comparison = SnapshotComparison::compare(
                *olderSnapshot, *newerSnapshot, comparisonThreshold, comparisonLimit);
            if (!comparison)
                return failure(comparison.error().message());
            return *std::move(comparison);
        },
        [this](Result<SnapshotComparison, std::string> comparison) {
            if (comparison)
                setComparison(*std::move(comparison));
            else
                setLastError(comparison.error());
        });
}

// The listed snapshots of one folder, oldest first. The path must match exactly, and the stable
// sort keeps snapshots of the same date in list order.
std::vector<SnapshotSummary> ActivityModel::snapshotHistory(const std::string& rootPath) const
{
    std::vector<SnapshotSummary> history;
    std::ranges::copy_if(m_snapshots.rows(), std::back_inserter(history),
        [&](const SnapshotSummary& summary) { return summary.rootPath == rootPath; });
    std::ranges::stable_sort(history, std::ranges::less {}, &SnapshotSummary::date);
    return history;
}

std::optional<SnapshotSummary> ActivityModel::listedSnapshot(const QString& id) const
{
    const auto& listed = m_snapshots.rows();
    const auto found = std::ranges::find(
        listed, id.toStdString(), [](const SnapshotSummary& summary) { return summary.id.uuidString(); });
    // Returns a copy, because a pointer into the rows would not survive the next change of the
    // list.
    return found == listed.end() ? std::nullopt : std::optional(*found);
}

void ActivityModel::forgetSnapshot(const QString& snapshotID)
{
    if (const auto summary = listedSnapshot(snapshotID))
        forgetSnapshot(*summary);
}

void ActivityModel::compareSnapshots(const QString& first, const QString& second)
{
    const auto a = listedSnapshot(first);
    const auto b = listedSnapshot(second);
    // If either id is no longer listed, nothing happens and no error is shown.
    if (a && b)
        compareSnapshots(*a, *b);
}

void ActivityModel::closeComparison()
{
    setComparison(std::nullopt);
}

void ActivityModel::dismissError()
{
    setLastError(std::nullopt);
}

void ActivityModel::setRestoreFailures(const UUID& transaction, std::vector<RestoreFailure> failures)
{
    const bool sameCleanup = m_restoreFailuresOf == transaction;
    // Set before the list changes, so that whoever reacts to the change already reads the right
    // cleanup.
    m_restoreFailuresOf = transaction;
    // The signal also covers the cleanup's id: two cleanups that both end without failures leave
    // the list as it was, yet lastRestoreTransactionID() differs. assign() stands first in the
    // condition because it has to run in either case.
    if (m_restoreFailures.assign(std::move(failures)) || !sameCleanup)
        Q_EMIT lastRestoreFailuresChanged();
}

QString ActivityModel::lastRestoreTransactionID() const
{
    return m_restoreFailuresOf ? uuidText(*m_restoreFailuresOf) : QString();
}

int ActivityModel::setAsideCount() const
{
    return setAside() ? static_cast<int>(setAside()->unreadable.parts()) : 0;
}

QString ActivityModel::setAsidePathText() const
{
    return setAside() ? ModelText::display(setAside()->path) : QString();
}

QString ActivityModel::setAsideMessage() const
{
    return setAside() ? QString::fromStdString(StoreNotices::historySetAside(*setAside()).message)
                      : QString();
}

// Collects what the last load found wrong, with at most one notice for each store. An unusable
// store comes before a repaired one: if the history is unusable and the snapshot index was
// rebuilt, the result is those two notices, history first.
std::vector<StoreNotices::Notice> ActivityModel::notices() const
{
    using StoreNotices::Store;
    std::vector<StoreNotices::Notice> notices;
    if (m_found.historyUnusable)
        notices.push_back(StoreNotices::unusable(Store::history, *m_found.historyUnusable));
    else if (m_found.setAside)
        notices.push_back(StoreNotices::historySetAside(*m_found.setAside));
    if (m_found.snapshotsUnusable)
        notices.push_back(StoreNotices::unusable(Store::snapshots, *m_found.snapshotsUnusable));
    else if (m_found.rebuiltIndex)
        notices.push_back(StoreNotices::snapshotsRebuilt(*m_found.rebuiltIndex));
    return notices;
}

void ActivityModel::setSnapshots(std::vector<SnapshotSummary> snapshots)
{
    m_snapshots.assign(std::move(snapshots));
}

void ActivityModel::applySnapshots(SnapshotsAfter after)
{
    setSnapshots(std::move(after.snapshots));
    // Without an error the last message is left alone, so a successful save does not wipe out an
    // unrelated one.
    if (after.error)
        setLastError(std::move(after.error));
}

void ActivityModel::setComparison(std::optional<SnapshotComparison> comparison)
{
    // Every assignment notifies: asking for the same comparison again shows it again.
    m_comparison = std::move(comparison);
    Q_EMIT comparisonChanged();
}

void ActivityModel::setLastError(std::optional<std::string> error)
{
    // The same text set twice gives one signal. To have a repeated error announced again, it must
    // be dismissed in between.
    if (error == m_lastError)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void ActivityModel::raiseTrashRevision()
{
    // The number itself carries no meaning; it only has to differ from the last one, so that
    // bindings on it ask for the counts again.
    ++m_trashRevision;
    Q_EMIT trashRevisionChanged();
}

ComparisonDetails ActivityModel::comparisonMap() const
{
    // Without a comparison the details are default values, so QML needs no null check.
    if (!m_comparison)
        return {};
    return { snapshotDetails(m_comparison->older), snapshotDetails(m_comparison->newer),
        m_comparison->totalDelta(), changeList(m_comparison->grew()), changeList(m_comparison->shrank()) };
}

QString ActivityModel::lastErrorText() const
{
    return m_lastError ? QString::fromStdString(*m_lastError) : QString();
}

} // namespace spacehound
