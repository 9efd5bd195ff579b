#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/RowListModel.hpp"
#include "App/Models/SerialWriter.hpp"
#include "App/Models/StoreNotices.hpp"
#include "App/Models/WakeAlarm.hpp"
#include "Persistence/LastingSpace.hpp"
#include "Persistence/RegrowthRecord.hpp"

namespace spacehound {

class RegrowthStore;

// Tells whether the space a cleanup freed stayed free. Keeps a regrowth record for every item a cleanup
// moved to the Trash, measures its old place again 1, 7 and 30 days after the cleanup, stores each
// measurement in "lasting.json.lzfse" and sums the records into per-rule summaries and totals; items put
// back keep their records but are neither measured nor counted. Owned by the app model, on the main
// thread; measuring runs on the blocking-I/O pool and the store's writes run one at a time in call order.
//
// The checker measures what is due, then sleeps until the next record falls due: at least 60 s (an hour
// after a pass in which an item could not be measured) and at most 6 hours.
class LastingSpaceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* summaries READ summaryList CONSTANT)
    Q_PROPERTY(quint64 freed READ freed NOTIFY totalsChanged)
    Q_PROPERTY(quint64 cameBack READ cameBack NOTIFY totalsChanged)
    Q_PROPERTY(quint64 stayedFree READ stayedFree NOTIFY totalsChanged)
    Q_PROPERTY(quint64 waitingBytes READ waitingBytes NOTIFY totalsChanged)
    Q_PROPERTY(qint64 measuredItems READ measuredItems NOTIFY totalsChanged)

public:
    // The roles of the summaries, one per field of a summary.
    enum SummaryRole {
        SummaryCameBackRole = Qt::UserRole + 1,
        SummaryCategoryRole,
        SummaryFreedRole,
        SummaryIDRole,
        SummaryLatestDayRole,
        SummaryMeasuredItemsRole,
        SummaryRegrowthRole,
        SummaryRuleIDRole,
        SummaryRuleTitleRole,
        SummaryStayedFreeRole,
        SummaryWaitingBytesRole,
        SummaryWaitingItemsRole,
    };

    static constexpr double shortestSleepSeconds = 60;
    static constexpr double sleepAfterFailureSeconds = 3600;
    static constexpr double longestSleepSeconds = 21600;

    // Ends the checker's sleep after `seconds` by calling `wake` on the main thread; arming again replaces
    // the previous sleep. The default counts time the computer spends suspended too; a test records the
    // request and wakes the checker itself.
    using Sleep = std::function<void(double seconds, std::function<void()> wake)>;

    struct Options {
        Clock clock = systemClock();
        Sleep sleep; // a WakeAlarm when left empty
    };

    // The store of `dataFolder` (the data folder, normally StorageLocation::applicationSupport()).
    explicit LastingSpaceModel(const std::string& dataFolder, QObject* parent = nullptr);
    LastingSpaceModel(const std::string& dataFolder, Options options, QObject* parent);
    // Waits for the store writes still queued.
    ~LastingSpaceModel() override;

    // At start-up, with the history newest first: marks the items put back, makes sure the store holds a
    // record for every moved item of the history, loads the records, sums them and starts the checker.
    // Returns at once; the loading runs in the background.
    void sync(const std::vector<CleanupTransaction>& history);
    // What people must be told about the store's file that the load found damaged (then kept aside, the
    // records made again from the history) or unusable; nothing before the load ends.
    [[nodiscard]] std::optional<StoreNotices::Notice> notice() const;
    // After a cleanup: adds the transaction's records (none twice), sums, stores them and starts the
    // checker again, which measures what is due at once. `ruleIDs` maps moved paths to rule ids.
    void record(
        const CleanupTransaction& transaction, const std::unordered_map<std::string, std::string>& ruleIDs);
    // After an undo or a put back: the items put back, then the sums again.
    void setRestored(std::unordered_set<UUID> restored);
    void recompute();

    // The summary of a rule; nothing when no record of that rule is counted.
    [[nodiscard]] std::optional<LastingSpace::Summary> summary(const std::string& ruleID) const;
    Q_INVOKABLE QVariantMap summaryForRule(const QString& ruleID) const;

    // The ids of every item put back in the history.
    [[nodiscard]] static std::unordered_set<UUID> restoredIDs(const std::vector<CleanupTransaction>& history);
    // The id of the first rule of the rule book that suggests each path (with the real home folder);
    // paths no rule suggests are left out.
    [[nodiscard]] static std::unordered_map<std::string, std::string> ruleIDsByPath(
        const std::vector<std::string>& paths);
    // The title of the rule book's rule with that id.
    [[nodiscard]] static std::optional<std::string> ruleTitle(const std::string& ruleID);
    Q_INVOKABLE static QString ruleTitleFor(const QString& ruleID);

    [[nodiscard]] const std::vector<RegrowthRecord>& records() const { return m_records; }
    [[nodiscard]] const std::vector<LastingSpace::Summary>& summaries() const { return m_summaries.rows(); }
    [[nodiscard]] const LastingSpace::Totals& totals() const { return m_totals; }
    [[nodiscard]] const std::unordered_set<UUID>& restored() const { return m_restored; }

    [[nodiscard]] QAbstractItemModel* summaryList() { return &m_summaries; }
    [[nodiscard]] quint64 freed() const { return m_totals.freed; }
    [[nodiscard]] quint64 cameBack() const { return m_totals.cameBack; }
    [[nodiscard]] quint64 stayedFree() const { return m_totals.stayedFree(); }
    [[nodiscard]] quint64 waitingBytes() const { return m_totals.waitingBytes; }
    [[nodiscard]] qint64 measuredItems() const { return m_totals.measuredItems; }

Q_SIGNALS:
    void recordsChanged();
    void summariesChanged();
    void totalsChanged();
    void restoredChanged();
    // The load that sync() started has ended.
    void loaded();

private:
    // One record due for a measurement, as the pass takes it off the main thread.
    struct Due {
        UUID id;
        std::string path;
        std::int64_t day = 0;
    };

    // (Re)starts the checker: a pass now, then sleeps between passes.
    void schedule();
    void runDueChecks();
    // What a pass measured of one record.
    struct Measured {
        UUID id;
        std::int64_t day = 0;
        std::uint64_t bytes = 0;
    };
    // The longest a measurement waits in a pass before it is sent to the main thread.
    static constexpr std::chrono::milliseconds batchInterval { 200 };

    // Measurements of a pass arrived: each check goes to its record, then the sums and the store follow
    // once.
    void addChecks(const std::vector<Measured>& measured);
    void endPass(std::uint64_t checker, bool failed);
    void appendRecords(const std::vector<RegrowthRecord>& records);
    void store(std::function<void(RegrowthStore&)> write);

    Options m_options;
    std::shared_ptr<RegrowthStore> m_store;
    std::vector<RegrowthRecord> m_records;
    RowFieldListModel<LastingSpaceModel, LastingSpace::Summary> m_summaries;
    LastingSpace::Totals m_totals;
    std::unordered_set<UUID> m_restored;
    // What the load found wrong with the store's file.
    struct LoadFound {
        std::optional<SetAside> setAside;
        std::optional<Error> unusable;
    };
    LoadFound m_loadFound;
    // The checker's number: raised by every schedule(), so a pass or a wake-up of an earlier one ends.
    std::uint64_t m_checker = 0;
    std::stop_source m_passStop { std::nostopstate };
    WakeAlarm m_alarm;
    SerialWriter m_writer;
    MainThreadPoster m_poster;
};

} // namespace spacehound
