#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/RecordListModel.hpp"
#include "App/Models/SerialWriter.hpp"
#include "Persistence/SnapshotComparison.hpp"
#include "Persistence/SnapshotSummary.hpp"
#include "TrashService/CleanupTransaction.hpp"

namespace spacehound {

class ActivityLog;
class ScanTree;
class SnapshotStore;

// The model behind the history page: past cleanups newest first and saved folder-size snapshots, both
// mirrored from their stores so that views never wait; saving, forgetting and comparing snapshots; and the
// page's one error line. Owned by the app model, on the main thread. Store work runs on the blocking-I/O
// pool; the history writes run one at a time in call order and are finished before the model goes away. A
// transaction saved again never loses a restore mark that the shown copy has.
class ActivityModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* transactions READ transactionList CONSTANT)
    Q_PROPERTY(QAbstractItemModel* snapshots READ snapshotList CONSTANT)
    Q_PROPERTY(QVariantMap comparison READ comparisonMap NOTIFY comparisonChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(qint64 trashRevision READ trashRevision NOTIFY trashRevisionChanged)

public:
    // The history writes of the model must not fail silently: a cleanup missing from the file cannot be
    // undone after a restart.
    static constexpr const char* historyWriteFailed = "The cleanup couldn't be saved to the history.";
    static constexpr const char* snapshotUnreadable = "That snapshot couldn't be read.";

    // The stores of `dataFolder` (the data folder, normally StorageLocation::applicationSupport()).
    explicit ActivityModel(const std::string& dataFolder, QObject* parent = nullptr);
    // Waits for the history writes still queued.
    ~ActivityModel() override;

    // Reads both stores, the history first; `loaded` gets the transactions even when the model has gone.
    void reload(std::function<void(std::vector<CleanupTransaction>)> loaded = {});
    // A finished cleanup: shown at the top at once, written to the history after the writes before it.
    void record(const CleanupTransaction& transaction);
    // Puts the transaction in place of the one with its id, keeping the restore marks the shown copy
    // already has, raises trashRevision (also when no id matched) and writes it to the history.
    void replace(const CleanupTransaction& transaction);


    // Records every folder of at least 1,000,000 bytes of the tree as a new snapshot.
    void saveSnapshot(std::shared_ptr<const ScanTree> tree, std::optional<std::string> label = {});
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

    [[nodiscard]] const std::vector<CleanupTransaction>& transactions() const { return m_transactions.records(); }
    [[nodiscard]] const std::vector<SnapshotSummary>& snapshots() const { return m_snapshots.records(); }
    [[nodiscard]] const std::optional<SnapshotComparison>& comparison() const { return m_comparison; }
    [[nodiscard]] const std::optional<std::string>& lastError() const { return m_lastError; }
    [[nodiscard]] qint64 trashRevision() const { return m_trashRevision; }

    [[nodiscard]] QAbstractItemModel* transactionList() { return &m_transactions; }
    [[nodiscard]] QAbstractItemModel* snapshotList() { return &m_snapshots; }
    [[nodiscard]] QVariantMap comparisonMap() const;
    [[nodiscard]] QString lastErrorText() const;

Q_SIGNALS:
    void comparisonChanged();
    void lastErrorChanged();
    void trashRevisionChanged();

private:
    [[nodiscard]] std::optional<SnapshotSummary> listedSnapshot(const QString& id) const;
    void setSnapshots(std::vector<SnapshotSummary> snapshots);
    void setComparison(std::optional<SnapshotComparison> comparison);
    void setLastError(std::optional<std::string> error);
    void raiseTrashRevision();
    void writeHistory(std::function<Result<void>(ActivityLog&)> write);

    std::shared_ptr<ActivityLog> m_log;
    std::shared_ptr<SnapshotStore> m_store;
    RecordListModel<CleanupTransaction> m_transactions;
    RecordListModel<SnapshotSummary> m_snapshots;
    std::optional<SnapshotComparison> m_comparison;
    std::optional<std::string> m_lastError;
    qint64 m_trashRevision = 0;
    SerialWriter m_historyWriter;
    MainThreadPoster m_poster;
};

} // namespace spacehound
