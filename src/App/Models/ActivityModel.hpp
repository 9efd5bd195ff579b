#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/RowListModel.hpp"
#include "App/Models/SerialWriter.hpp"
#include "App/Models/StoreNotices.hpp"
#include "Persistence/SnapshotComparison.hpp"
#include "Persistence/SnapshotStore.hpp"
#include "Persistence/SnapshotSummary.hpp"
#include "Persistence/StoreFile.hpp"
#include "TrashService/CleanupTransaction.hpp"
#include "TrashService/RestoreFailure.hpp"

namespace spacehound {

class ActivityLog;
class PutBackJournal;
class ScanTree;
class TrashService;

// A snapshot as the comparison tells QML of it (the label empty without one).
struct SnapshotDetails {
    Q_GADGET
    Q_PROPERTY(double date MEMBER date CONSTANT)
    Q_PROPERTY(qint64 fileCount MEMBER fileCount CONSTANT)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QByteArray rootPath MEMBER rootPath CONSTANT)
    Q_PROPERTY(quint64 totalAllocated MEMBER totalAllocated CONSTANT)

public:
    double date = 0; // seconds since 1970
    qint64 fileCount = 0;
    QString id;
    QString label;
    QByteArray rootPath; // exact bytes, to hand back unchanged
    quint64 totalAllocated = 0;

    friend bool operator==(const SnapshotDetails&, const SnapshotDetails&) = default;
};

// A folder that grew or shrank between two snapshots: its place, name and sizes in each.
struct FolderChangeDetails {
    Q_GADGET
    Q_PROPERTY(QByteArray path MEMBER path CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(quint64 before MEMBER before CONSTANT)
    Q_PROPERTY(quint64 after MEMBER after CONSTANT)
    Q_PROPERTY(qint64 delta MEMBER delta CONSTANT)

public:
    QByteArray path; // relative to the snapshots' folder, exact bytes
    QString name;
    quint64 before = 0;
    quint64 after = 0;
    qint64 delta = 0;

    friend bool operator==(const FolderChangeDetails&, const FolderChangeDetails&) = default;
};

// The comparison of two snapshots as QML reads it: both snapshots, the change in all, and the folders
// that grew and shrank. All empty while there is no comparison.
struct ComparisonDetails {
    Q_GADGET
    Q_PROPERTY(spacehound::SnapshotDetails older MEMBER older CONSTANT)
    Q_PROPERTY(spacehound::SnapshotDetails newer MEMBER newer CONSTANT)
    Q_PROPERTY(qint64 totalDelta MEMBER totalDelta CONSTANT)
    Q_PROPERTY(QList<spacehound::FolderChangeDetails> grew MEMBER grew CONSTANT)
    Q_PROPERTY(QList<spacehound::FolderChangeDetails> shrank MEMBER shrank CONSTANT)

public:
    SnapshotDetails older;
    SnapshotDetails newer;
    qint64 totalDelta = 0;
    QList<FolderChangeDetails> grew;
    QList<FolderChangeDetails> shrank;

    friend bool operator==(const ComparisonDetails&, const ComparisonDetails&) = default;
};

// The model behind the history page: past cleanups newest first and saved folder-size snapshots, both
// mirrored from their stores so that views never wait; saving, forgetting and comparing snapshots; the
// page's one error line; what the last put back could not bring back, and why; and what the load of the
// history found: cleanups cut short that it recorded from their journals, a damaged history file or
// snapshot index it set aside, and a file it cannot use. Owned by the app model, on the main thread. Store
// work runs on the blocking-I/O pool; the history writes, and apart from them the load with the snapshot
// saves and removals, run one at a time in call order and are finished before the model goes away. A
// transaction saved again never loses a restore mark that the shown copy has. What can still be put back is
// counted off the main thread whenever the cleanups change, and views read the counts as cached.
//
// Only one put back runs per cleanup at a time: a second one waits for the first and then starts from the
// cleanup as the first left it.
class ActivityModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* transactions READ transactionList CONSTANT)
    Q_PROPERTY(QAbstractItemModel* snapshots READ snapshotList CONSTANT)
    Q_PROPERTY(spacehound::ComparisonDetails comparison READ comparisonMap NOTIFY comparisonChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(qint64 trashRevision READ trashRevision NOTIFY trashRevisionChanged)
    Q_PROPERTY(QAbstractItemModel* lastRestoreFailures READ restoreFailureList CONSTANT)
    Q_PROPERTY(QString lastRestoreTransaction READ lastRestoreTransactionID NOTIFY lastRestoreFailuresChanged)
    Q_PROPERTY(bool hasSetAside READ hasSetAside NOTIFY setAsideChanged)
    Q_PROPERTY(int setAsideCount READ setAsideCount NOTIFY setAsideChanged)
    Q_PROPERTY(QString setAsidePath READ setAsidePathText NOTIFY setAsideChanged)
    Q_PROPERTY(QString setAsideMessage READ setAsideMessage NOTIFY setAsideChanged)

public:
    // The history writes of the model must not fail silently: a cleanup missing from the file cannot be
    // undone after a restart.
    static constexpr const char* historyWriteFailed = "The cleanup couldn't be saved to the history.";
    static constexpr const char* snapshotUnreadable = "That snapshot couldn't be read.";
    static constexpr const char* snapshotSaveFailed = "The snapshot couldn't be saved.";
    static constexpr const char* snapshotDiscardFailed = "The snapshot couldn't be removed.";

    // The roles of the cleanups, of the last restore failures and of the snapshots.
    enum TransactionRole {
        TransactionIDRole = Qt::UserRole + 1,
        TransactionDateRole,
        TransactionSourceRole,
        TransactionItemCountRole,
        TransactionSkippedCountRole,
        TransactionTotalBytesRole,
        TransactionRestoredCountRole,
    };
    enum FailureRole {
        FailureItemIDRole = Qt::UserRole + 1,
        FailurePathRole,
        FailureDisplayPathRole,
        FailureNameRole,
        FailureMessageRole,
    };
    enum SnapshotRole {
        SnapshotDateRole = Qt::UserRole + 1,
        SnapshotFileCountRole,
        SnapshotIDRole,
        SnapshotLabelRole,
        SnapshotRootPathRole,
        SnapshotTotalAllocatedRole,
    };

    // What one put back of a whole cleanup did: the original paths it brought back, in the cleanup's
    // order, and each item it could not bring back with the reason.
    struct PutBackOutcome {
        std::vector<std::string> restoredPaths;
        std::vector<RestoreFailure> failures;
    };

    // The stores of `dataFolder` (the data folder, normally StorageLocation::applicationSupport()).
    explicit ActivityModel(const std::string& dataFolder, QObject* parent = nullptr);
    // Waits for the history writes, the load and the snapshot changes still queued.
    ~ActivityModel() override;

    // Reads both stores, the history first, after recording the cleanups cut short that the data folder
    // still holds journals of; `loaded` gets the transactions even when the model has gone.
    void reload(std::function<void(std::vector<CleanupTransaction>)> loaded = {});
    // A finished cleanup: shown at the top at once, written to the history after the writes before it;
    // `written` is told on the main thread whether the history file holds it now.
    void record(const CleanupTransaction& transaction, std::function<void(bool)> written = {});
    // Puts the transaction in place of the one with its id, keeping the restore marks the shown copy
    // already has, counts again what can be put back (also when no id matched) and writes it to the
    // history; `written` is told on the main thread whether the history file holds it now.
    void replace(const CleanupTransaction& transaction, std::function<void(bool)> written = {});

    // Puts back every item of the cleanup not yet restored; `done` gets what this call brought back and
    // what it could not, which also becomes the last restore failures. `progress` gets (items tried, items
    // to try) on the main thread as they go. Each put back is journaled in the data folder while it moves
    // (PutBackJournal), so that a start after a crash knows what came back; where the journal cannot be
    // begun nothing moves, and the error line says why.
    void putBack(const CleanupTransaction& transaction, std::shared_ptr<TrashService> service,
        std::function<void(PutBackOutcome)> done = {}, std::function<void(int, int)> progress = {});
    // Puts one item of the cleanup back; `done` gets whether it came back.
    void putBackItem(const TrashedItem& item, const CleanupTransaction& transaction,
        std::shared_ptr<TrashService> service, std::function<void(bool)> done = {});
    // The items of the shown cleanup with this transaction's id that could still be put back when they were
    // last counted (0 until then); touches no disk. trashRevision rises with every new count, so views read
    // it with this.
    [[nodiscard]] int restorableCount(const CleanupTransaction& transaction) const;
    // The same for the shown cleanup with this id (0 when none is shown).
    Q_INVOKABLE int restorableCount(const QString& transactionID) const;
    // Whether the item at `index` of the cleanup could still be put back when it was last counted (false
    // until then); touches no disk.
    [[nodiscard]] bool isRestorable(const CleanupTransaction& transaction, std::size_t index) const;
    // Whether the cleanup's items were looked for in the Trash yet: until then neither count says anything.
    [[nodiscard]] bool isCounted(const CleanupTransaction& transaction) const
    {
        return m_restorable.contains(transaction.id);
    }
    // Counts again what can still be put back, for a view that is about to show it: nothing watches the
    // Trash, so an item emptied from it outside the program shows as gone only after a new count.
    void recountRestorable() { countRestorable(); }

    // Records every folder of at least 1,000,000 bytes of the tree as a new snapshot. A failure shows in
    // lastError; the list is read again either way.
    void saveSnapshot(std::shared_ptr<const ScanTree> tree, std::optional<std::string> label = {});
    // Takes the snapshot off the list and moves its file to the Trash; a failure shows in lastError.
    void forgetSnapshot(const SnapshotSummary& summary);
    // Compares the two snapshots, the older one (the second on equal dates) first.
    void compareSnapshots(const SnapshotSummary& a, const SnapshotSummary& b);
    // The snapshots of exactly this root, oldest first.
    [[nodiscard]] std::vector<SnapshotSummary> snapshotHistory(const std::string& rootPath) const;

    // The page's buttons, naming snapshots by id; an id that is not listed does nothing.
    Q_INVOKABLE void forgetSnapshot(const QString& snapshotID);
    Q_INVOKABLE void compareSnapshots(const QString& first, const QString& second);
    Q_INVOKABLE void closeComparison();
    Q_INVOKABLE void dismissError();

    [[nodiscard]] const std::vector<CleanupTransaction>& transactions() const
    {
        return m_transactions.rows();
    }
    [[nodiscard]] const std::vector<SnapshotSummary>& snapshots() const { return m_snapshots.rows(); }
    [[nodiscard]] const std::optional<SnapshotComparison>& comparison() const { return m_comparison; }
    [[nodiscard]] const std::optional<std::string>& lastError() const { return m_lastError; }
    [[nodiscard]] qint64 trashRevision() const { return m_trashRevision; }
    // The items the last put back (of a whole cleanup or of one item) could not bring back, with why.
    [[nodiscard]] const std::vector<RestoreFailure>& lastRestoreFailures() const
    {
        return m_restoreFailures.rows();
    }
    // The cleanups cut short that the load recorded from their journals, newest first.
    [[nodiscard]] const std::vector<CleanupTransaction>& recoveredCleanups() const { return m_recovered; }
    // Where the damaged history file went, how many cleanups it kept and what could not be read of it;
    // nothing when the history read whole.
    [[nodiscard]] const std::optional<SetAside>& setAside() const { return m_found.setAside; }
    // Whether the load found something other than a regular file in the history file's place: then no
    // cleanup can be recorded, and none can be undone from History.
    [[nodiscard]] bool historyIsUnusable() const { return m_found.historyUnusable.has_value(); }
    // What people must be told about the history file and the snapshots' index that the load found
    // damaged or unusable; nothing before the load ends.
    [[nodiscard]] std::vector<StoreNotices::Notice> notices() const;

    [[nodiscard]] QAbstractItemModel* transactionList() { return &m_transactions; }
    [[nodiscard]] QAbstractItemModel* snapshotList() { return &m_snapshots; }
    [[nodiscard]] ComparisonDetails comparisonMap() const;
    [[nodiscard]] QString lastErrorText() const;
    [[nodiscard]] QAbstractItemModel* restoreFailureList() { return &m_restoreFailures; }
    [[nodiscard]] QString lastRestoreTransactionID() const;
    [[nodiscard]] bool hasSetAside() const { return setAside().has_value(); }
    [[nodiscard]] int setAsideCount() const;
    [[nodiscard]] QString setAsidePathText() const;
    // For people: how many cleanups were kept, what could not be read and where the file as it was went;
    // empty without one.
    [[nodiscard]] QString setAsideMessage() const;

Q_SIGNALS:
    void comparisonChanged();
    void lastErrorChanged();
    void trashRevisionChanged();
    void lastRestoreFailuresChanged();
    void setAsideChanged();
    // The load recorded cleanups cut short (recoveredCleanups()).
    void cleanupsRecovered();

private:
    [[nodiscard]] std::optional<SnapshotSummary> listedSnapshot(const QString& id) const;
    void setSnapshots(std::vector<SnapshotSummary> snapshots);
    // The list read again after a change of the store, with the error line when the change failed.
    struct SnapshotsAfter {
        std::vector<SnapshotSummary> snapshots;
        std::optional<std::string> error;
    };
    void applySnapshots(SnapshotsAfter after);
    // Runs a change of the snapshot store after the changes before it, then `then` with the list as the
    // change left it, on the main thread.
    void changeSnapshots(
        std::function<SnapshotsAfter(SnapshotStore&)> change, std::function<void(SnapshotsAfter)> then);
    void setComparison(std::optional<SnapshotComparison> comparison);
    void setLastError(std::optional<std::string> error);
    void raiseTrashRevision();
    // Counts off the main thread, for every shown cleanup, the items still in the Trash; then raises
    // trashRevision.
    void countRestorable();
    void writeHistory(
        std::function<Result<void>(ActivityLog&)> write, std::function<void(bool)> written = {});
    void setRestoreFailures(const UUID& transaction, std::vector<RestoreFailure> failures);
    // What a put back on the pool ended with: the service's result and its journal, or why the journal
    // could not be begun (then nothing moved).
    struct PutBackRun;
    // Writes the put back's result to the history, then lets its journal go.
    void keep(const CleanupTransaction& transaction, std::shared_ptr<PutBackJournal> journal);
    // The error line of a put back that could not be journaled.
    [[nodiscard]] std::string notJournaledText(const Error& error) const;
    // The shown copy of this cleanup with every restore mark of either, or the given one if none is shown.
    [[nodiscard]] CleanupTransaction current(const CleanupTransaction& transaction) const;
    // Runs `begin` now, or after the put backs of the same cleanup that came before it.
    void inTurn(const UUID& transaction, std::function<void()> begin);
    void endTurn(const UUID& transaction);

    std::string m_dataFolder;
    std::shared_ptr<ActivityLog> m_log;
    std::shared_ptr<SnapshotStore> m_store;
    RowFieldListModel<ActivityModel, CleanupTransaction> m_transactions;
    RowFieldListModel<ActivityModel, RestoreFailure> m_restoreFailures;
    std::optional<UUID> m_restoreFailuresOf;
    std::vector<CleanupTransaction> m_recovered;
    // What the load found wrong with the history file and the snapshots' index.
    struct Found {
        std::optional<SetAside> setAside;
        std::optional<Error> historyUnusable;
        std::optional<SnapshotStore::RebuiltIndex> rebuiltIndex;
        std::optional<Error> snapshotsUnusable;
    };
    Found m_found;
    RowFieldListModel<ActivityModel, SnapshotSummary> m_snapshots;
    std::optional<SnapshotComparison> m_comparison;
    std::optional<std::string> m_lastError;
    qint64 m_trashRevision = 0;
    // By cleanup, as last counted: whether each item, in the cleanup's order, was still in the Trash.
    struct InTrash {
        int count = 0;
        std::vector<bool> items;
    };
    std::unordered_map<UUID, InTrash> m_restorable;
    BackgroundTask m_restorableCount;
    // Put backs waiting for their cleanup's turn; a cleanup with an entry has one running.
    std::unordered_map<UUID, std::deque<std::function<void()>>> m_putBackTurns;
    SerialWriter m_historyWriter;
    // The load, and saves and removals of snapshots, finished before the model goes.
    SerialWriter m_snapshotWriter;
    MainThreadPoster m_poster;
};

} // namespace spacehound
