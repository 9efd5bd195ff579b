/*
 * Turns cleanups into regrowth records, has their old places measured in passes off the main
 * thread, and folds the measurements back into the sums and the store. sync() and record() both
 * feed m_records and then call schedule(). A pass runs from runDueChecks() through addChecks() for
 * its batches to endPass(), which arms the sleep whose wake-up begins the next pass. Background
 * jobs work on copies and post their findings back, so m_records, m_restored and the sums change
 * on the main thread alone. The store's load and writes all pass through m_writer, which keeps
 * them in the order they were submitted.
 */
#include "App/Models/LastingSpaceModel.hpp"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <utility>

#include "App/Models/ChangedValue.hpp"
#include "CleanupRules/RuleBook.hpp"
#include "Persistence/RegrowthStore.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// An absent text becomes an invalid QVariant, so a reader can tell it from a text that is present
// but empty.
QVariant optionalText(const std::optional<std::string>& text)
{
    return text ? QVariant(QString::fromStdString(*text)) : QVariant();
}

using Summary = LastingSpace::Summary;
using SummaryField = RowField<LastingSpaceModel, Summary>;
// The list model and summaryMap() both read this table, so a summary has the same names and values
// whether it comes as a row or as a map.
constexpr SummaryField summaryFields[] = {
    { LastingSpaceModel::SummaryCameBackRole, "cameBack",
        [](const LastingSpaceModel&, const Summary& summary) {
            return QVariant::fromValue(summary.cameBack);
        } },
    { LastingSpaceModel::SummaryCategoryRole, "category",
        [](const LastingSpaceModel&, const Summary& summary) {
            return QVariant(QString::fromUtf8(rawValue(summary.category)));
        } },
    { LastingSpaceModel::SummaryFreedRole, "freed",
        [](const LastingSpaceModel&, const Summary& summary) { return QVariant::fromValue(summary.freed); } },
    { LastingSpaceModel::SummaryIDRole, "id",
        [](const LastingSpaceModel&, const Summary& summary) {
            return QVariant(QString::fromStdString(summary.id));
        } },
    { LastingSpaceModel::SummaryLatestDayRole, "latestDay",
        [](const LastingSpaceModel&, const Summary& summary) {
            return QVariant::fromValue(summary.latestDay);
        } },
    { LastingSpaceModel::SummaryMeasuredItemsRole, "measuredItems",
        [](const LastingSpaceModel&, const Summary& summary) {
            return QVariant::fromValue(summary.measuredItems);
        } },
    { LastingSpaceModel::SummaryRegrowthRole, "regrowth",
        [](const LastingSpaceModel&, const Summary& summary) {
            // Without a regrowth figure the value is left invalid rather than 0, which would read
            // as nothing having come back.
            const std::optional<double> regrowth = summary.regrowth();
            return regrowth ? QVariant(*regrowth) : QVariant();
        } },
    { LastingSpaceModel::SummaryRuleIDRole, "ruleID",
        [](const LastingSpaceModel&, const Summary& summary) { return optionalText(summary.ruleID); } },
    { LastingSpaceModel::SummaryRuleTitleRole, "ruleTitle",
        [](const LastingSpaceModel&, const Summary& summary) {
            // Invalid in two cases: the summary belongs to no rule, or the rule book has no rule
            // with its id.
            return summary.ruleID ? optionalText(LastingSpaceModel::ruleTitle(*summary.ruleID)) : QVariant();
        } },
    { LastingSpaceModel::SummaryStayedFreeRole, "stayedFree",
        [](const LastingSpaceModel&, const Summary& summary) {
            return QVariant::fromValue(summary.stayedFree());
        } },
    { LastingSpaceModel::SummaryWaitingBytesRole, "waitingBytes",
        [](const LastingSpaceModel&, const Summary& summary) {
            return QVariant::fromValue(summary.waitingBytes);
        } },
    { LastingSpaceModel::SummaryWaitingItemsRole, "waitingItems",
        [](const LastingSpaceModel&, const Summary& summary) {
            return QVariant::fromValue(summary.waitingItems);
        } },
};

// A summary by role name, as the list's roles read it.
QVariantMap summaryMap(const LastingSpaceModel& model, const Summary& summary)
{
    QVariantMap values;
    for (const SummaryField& field : summaryFields)
        values.insert(QString::fromUtf8(field.name), field.value(model, summary));
    return values;
}

// A linear scan, fine for a single lookup; addChecks() builds an index instead because it looks up
// a whole batch.
bool holds(const std::vector<RegrowthRecord>& records, const UUID& id)
{
    return std::ranges::find(records, id, &RegrowthRecord::id) != records.end();
}

} // namespace

LastingSpaceModel::LastingSpaceModel(const std::string& dataFolder, QObject* parent)
    : LastingSpaceModel(dataFolder, Options {}, parent)
{
}

// The store takes its clock from m_options, not from the parameter, which has been moved from by
// then; this relies on m_options being declared before m_store.
LastingSpaceModel::LastingSpaceModel(const std::string& dataFolder, Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_store(std::make_shared<RegrowthStore>(dataFolder, m_options.clock))
    , m_summaries(*this, summaryFields)
{
    // Set in the body because the default needs this object's own alarm; a sleep passed in the
    // options is kept.
    if (!m_options.sleep) {
        m_options.sleep
            = [this](double seconds, std::function<void()> wake) { m_alarm.arm(seconds, std::move(wake)); };
    }
}

LastingSpaceModel::~LastingSpaceModel()
{
    // Asks a running pass to end at its next record but doesn't wait for it; only the queued store
    // jobs are waited for.
    m_passStop.request_stop();
    m_writer.waitUntilIdle();
}

void LastingSpaceModel::sync(const std::vector<CleanupTransaction>& history)
{
    // Comes before the load so that the sums and the first pass already leave out the items put
    // back.
    setRestored(restoredIDs(history));
    // The load is itself a job of the writer, so a write submitted by a later record() runs after
    // it. The history is copied into the job because the caller's reference may be gone by the
    // time it runs.
    m_writer.submit([store = m_store, history, poster = m_poster.handle(), this] {
        std::vector<std::string> paths;
        for (const CleanupTransaction& transaction : history) {
            for (const TrashedItem& item : transaction.items)
                paths.push_back(item.originalPath);
        }
        const std::unordered_map<std::string, std::string> ruleIDs = ruleIDsByPath(paths);
        std::vector<RegrowthRecord> made;
        for (const CleanupTransaction& transaction : history) {
            std::vector<RegrowthRecord> records = LastingSpace::records(transaction, ruleIDs);
            made.insert(made.end(), records.begin(), records.end());
        }
        // A write that fails leaves the records in the store's memory for its next write.
        (void)store->add(made);
        std::vector<RegrowthRecord> stored = store->all();
        poster.post(
            [this, stored = std::move(stored), setAside = store->setAside(), unusable = store->unusable()] {
                m_loadFound = { setAside, unusable };
                // Records added by a cleanup while the store was read stay, after the stored ones.
                std::vector<RegrowthRecord> records = stored;
                // With A and B stored and B and C in memory, the outcome is A, B, C: the stored B
                // is taken and only C is appended.
                for (const RegrowthRecord& record : m_records) {
                    if (!holds(records, record.id))
                        records.push_back(record);
                }
                if (assignChanged(m_records, std::move(records)))
                    Q_EMIT recordsChanged();
                recompute();
                schedule();
                Q_EMIT loaded();
            });
    });
}

std::optional<StoreNotices::Notice> LastingSpaceModel::notice() const
{
    // An unusable store takes precedence: if the load found both conditions, only this one is
    // told.
    if (m_loadFound.unusable)
        return StoreNotices::unusable(StoreNotices::Store::lasting, *m_loadFound.unusable);
    if (m_loadFound.setAside)
        return StoreNotices::setAside(StoreNotices::Store::lasting, *m_loadFound.setAside);
    return std::nullopt;
}

void LastingSpaceModel::record(
    const CleanupTransaction& transaction, const std::unordered_map<std::string, std::string>& ruleIDs)
{
    const std::vector<RegrowthRecord> made = LastingSpace::records(transaction, ruleIDs);
    appendRecords(made);
    recompute();
    // Submitted before schedule(), so the new records reach the store ahead of any checks the new
    // pass makes for them.
    store([made](RegrowthStore& store) { (void)store.add(made); });
    schedule();
}

void LastingSpaceModel::appendRecords(const std::vector<RegrowthRecord>& records)
{
    bool appended = false;
    for (const RegrowthRecord& record : records) {
        // Records pushed earlier in this loop are seen too, so an id repeated within the given
        // list is also added once.
        if (holds(m_records, record.id))
            continue;
        m_records.push_back(record);
        appended = true;
    }
    if (appended)
        Q_EMIT recordsChanged();
}

// Sums again even when the set is unchanged. The checker isn't restarted; runDueChecks() and
// endPass() read the new set the next time they run.
void LastingSpaceModel::setRestored(std::unordered_set<UUID> restored)
{
    if (assignChanged(m_restored, std::move(restored)))
        Q_EMIT restoredChanged();
    recompute();
}

void LastingSpaceModel::recompute()
{
    // The totals below are added up from the rows assigned here, so the summaries must be replaced
    // first.
    if (m_summaries.assign(LastingSpace::summarize(m_records, m_restored)))
        Q_EMIT summariesChanged();
    if (assignChanged(m_totals, LastingSpace::totals(summaries())))
        Q_EMIT totalsChanged();
}

void LastingSpaceModel::schedule()
{
    // The number must rise before the new pass copies it. It makes a sleeping wake-up or an
    // already posted endPass() of the earlier checker do nothing, while the stop request ends a
    // pass still measuring.
    ++m_checker;
    m_passStop.request_stop();
    runDueChecks();
}

void LastingSpaceModel::runDueChecks()
{
    const Date now = m_options.clock();
    // The pass gets its own copies of id, path and day, since m_records may change on the main
    // thread while it measures.
    std::vector<Due> due;
    for (const RegrowthRecord& record : m_records) {
        if (m_restored.contains(record.id))
            continue;
        if (const std::optional<std::int64_t> day = LastingSpace::dueMilestone(record, now))
            due.push_back({ record.id, record.path, *day });
    }
    const std::uint64_t checker = m_checker;
    // With nothing to measure, the checker goes straight to its sleep without a background job.
    if (due.empty()) {
        endPass(checker, false);
        return;
    }
    // A stop request can't be withdrawn, so each pass needs a fresh source; m_passStop shares its
    // state, which lets schedule() and the destructor reach this pass.
    std::stop_source stop;
    m_passStop = stop;
    BlockingIO::submit(
        [this, due = std::move(due), stop = stop.get_token(), poster = m_poster.handle(), checker] {
            // The checks go to the main thread in batches, each applied, summed and stored once: a long
            // history whose records were made anew has thousands due at once, and summing the history and
            // rewriting the file per check would hold the main thread for a minute.
            std::vector<Measured> batch;
            auto lastSent = std::chrono::steady_clock::now();
            // The exchange hands the batch over and leaves an empty one to fill again. The timer
            // restarts even if there was nothing to send.
            const auto send = [&] {
                if (!batch.empty())
                    poster.post([this, measured = std::exchange(batch, {})] { addChecks(measured); });
                lastSent = std::chrono::steady_clock::now();
            };
            bool failed = false;
            for (const Due& each : due) {
                // A measurement under way when the checker was replaced still records its check.
                if (stop.stop_requested())
                    break;
                const std::optional<std::uint64_t> bytes = LastingSpace::measure(each.path);
                if (!bytes) {
                    // One failure doesn't end the pass: the other records are still measured, no
                    // check is added for this one, and endPass() chooses the longer minimum sleep.
                    failed = true;
                    continue;
                }
                batch.push_back({ each.id, each.day, *bytes });
                // The interval is looked at only after a successful measurement. If they finish
                // 50, 120 and 210 ms after the last send, all three leave together at 210 ms.
                if (std::chrono::steady_clock::now() - lastSent >= batchInterval)
                    send();
            }
            // Sends the remainder, also after a stop, and before endPass() is posted, so that the
            // next due date is worked out from records that already hold these checks.
            send();
            if (!stop.stop_requested())
                poster.post([this, checker, failed] { endPass(checker, failed); });
        });
}

void LastingSpaceModel::addChecks(const std::vector<Measured>& measured)
{
    // Built once per batch, so each check finds its record without scanning a long history again.
    std::unordered_map<UUID, std::size_t> indexOf;
    for (std::size_t index = 0; index < m_records.size(); ++index)
        indexOf.try_emplace(m_records[index].id, index);
    std::vector<RegrowthStore::NewCheck> added;
    for (const Measured& each : measured) {
        const auto found = indexOf.find(each.id);
        if (found == indexOf.end())
            continue;
        // If the latest check is for day 7, another for day 7 is dropped and one for day 30 is
        // taken.
        RegrowthRecord& record = m_records[found->second];
        // A pass of a replaced checker and the new one's may both have measured this milestone.
        if (const std::optional<RegrowthRecord::Check> latest = record.latest();
            latest && latest->day >= each.day)
            continue;
        // The check is dated when its batch arrives here, not when the place was measured.
        const RegrowthRecord::Check check { each.day, m_options.clock(), each.bytes };
        record.checks.push_back(check);
        added.push_back({ each.id, check });
    }
    // A batch whose checks were all dropped causes no signal, no write and no new sums.
    if (added.empty())
        return;
    Q_EMIT recordsChanged();
    store([added = std::move(added)](RegrowthStore& store) { (void)store.addChecks(added); });
    recompute();
}

void LastingSpaceModel::endPass(std::uint64_t checker, bool failed)
{
    // Checked again here because schedule() may have run between the posting of this call and its
    // arrival; going on would replace the new checker's sleep.
    if (checker != m_checker)
        return;
    const Date now = m_options.clock();
    // Items put back are never measured, so they are never waited for either.
    std::vector<RegrowthRecord> watched;
    std::ranges::copy_if(m_records, std::back_inserter(watched),
        [this](const RegrowthRecord& r) { return !m_restored.contains(r.id); });
    const std::optional<Date> next = LastingSpace::nextDue(watched, now);
    const double floor = failed ? sleepAfterFailureSeconds : shortestSleepSeconds;
    const double untilNext = next ? next->secondsSince(now) : longestSleepSeconds;
    // A record due in 20 s gives a sleep of 60 s, or 3600 s after a failure; one due in 7200 s
    // gives 7200 s either way; one due in two days, or none at all, gives 21600 s. An overdue
    // record gives a negative wait, which the floor lifts.
    const double seconds = std::min(longestSleepSeconds, std::max(floor, untilNext));
    // The wake-up may come after the model is gone or the checker was replaced; the guarded
    // pointer covers the first case and the number the second.
    m_options.sleep(seconds, [self = QPointer(this), checker] {
        if (self && checker == self->m_checker)
            self->runDueChecks();
    });
}

// The job shares ownership of the store and doesn't refer to the model, so it needs nothing of the
// model's state while it writes.
void LastingSpaceModel::store(std::function<void(RegrowthStore&)> write)
{
    m_writer.submit([store = m_store, write = std::move(write)] { write(*store); });
}

std::optional<LastingSpace::Summary> LastingSpaceModel::summary(const std::string& ruleID) const
{
    // The id is wrapped in an optional to match the field's type; summaries without a rule hold no
    // value and so never match, even for an empty id.
    const auto found = std::ranges::find(summaries(), std::optional(ruleID), &LastingSpace::Summary::ruleID);
    if (found == summaries().end())
        return std::nullopt;
    return *found;
}

QVariantMap LastingSpaceModel::summaryForRule(const QString& ruleID) const
{
    const std::optional<LastingSpace::Summary> found = summary(ruleID.toStdString());
    // An unknown rule gives an empty map, not a map of zeros.
    return found ? summaryMap(*this, *found) : QVariantMap {};
}

// These are item ids, yet the checker looks up record ids in the set, so a record must carry the
// id of the item it was made from.
std::unordered_set<UUID> LastingSpaceModel::restoredIDs(const std::vector<CleanupTransaction>& history)
{
    std::unordered_set<UUID> ids;
    for (const CleanupTransaction& transaction : history) {
        for (const TrashedItem& item : transaction.items) {
            if (item.isRestored())
                ids.insert(item.id);
        }
    }
    return ids;
}

std::unordered_map<std::string, std::string> LastingSpaceModel::ruleIDsByPath(
    const std::vector<std::string>& paths)
{
    // Read once for all the paths. A path given twice simply gets the same entry again.
    const std::string home = Paths::home();
    std::unordered_map<std::string, std::string> ids;
    for (const std::string& path : paths) {
        if (const std::optional<CleanupRule> rule = RuleBook::rule(path, RuleBook::standard(), home))
            ids[path] = rule->id;
    }
    return ids;
}

std::optional<std::string> LastingSpaceModel::ruleTitle(const std::string& ruleID)
{
    const std::vector<CleanupRule>& rules = RuleBook::standard();
    const auto found = std::ranges::find(rules, ruleID, &CleanupRule::id);
    if (found == rules.end())
        return std::nullopt;
    return found->title;
}

// Gives an empty string for an unknown id, unlike the list's title role, which is invalid then.
QString LastingSpaceModel::ruleTitleFor(const QString& ruleID)
{
    const std::optional<std::string> title = ruleTitle(ruleID.toStdString());
    return title ? QString::fromStdString(*title) : QString();
}

} // namespace spacehound
