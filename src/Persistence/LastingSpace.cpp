/*
 * Follows trashed items from the cleanup to a report of how much space came back. A cleanup
 * becomes a list of records; each record's trashing time and latest check decide which milestone
 * is due and when, and the checked and unchecked records are then grouped into summaries and added
 * up. Nothing is kept between calls, and no function here adds a check to a record: the caller has
 * to store each measurement, or the same milestone stays due.
 */
#include "Persistence/LastingSpace.hpp"

#include <algorithm>
#include <limits>

#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Saturating.hpp"

namespace spacehound::LastingSpace {
namespace {

constexpr double secondsPerDay = 86'400;

// Seconds after trashing when the next check falls due, given the latest check's day; nothing when the
// record is finished.
std::optional<double> nextInterval(const RegrowthRecord& record)
{
    const std::optional<RegrowthRecord::Check> latest = record.latest();
    const std::int64_t day = latest ? latest->day : 0;
    // Relies on the milestones being in ascending order. A record without checks counts as day 0
    // and gets day 1; a latest check of day 7 gives day 30, and one of day 30 gives nothing.
    for (const std::int64_t milestone : milestones) {
        if (day < milestone)
            return static_cast<double>(milestone) * secondsPerDay;
    }
    return std::nullopt;
}

// The prefix keeps a category's group apart from a rule whose id happens to equal the category's
// raw value.
std::string groupKey(const RegrowthRecord& record)
{
    return record.ruleID ? *record.ruleID : "category:" + std::string(rawValue(record.category));
}

} // namespace

std::optional<double> Summary::regrowth() const
{
    if (freed == 0)
        return std::nullopt;
    return static_cast<double>(cameBack) / static_cast<double>(freed);
}

std::vector<RegrowthRecord> records(
    const CleanupTransaction& transaction, const std::unordered_map<std::string, std::string>& ruleIDs)
{
    // Items put back are dropped before the nesting test, so an item whose enclosing folder was
    // put back still gets a record of its own.
    std::vector<const TrashedItem*> kept;
    for (const TrashedItem& item : transaction.items) {
        if (!item.isRestored())
            kept.push_back(&item);
    }
    std::vector<RegrowthRecord> result;
    for (const TrashedItem* item : kept) {
        // A folder is measured whole, so a record for something inside it would count the same
        // bytes twice. The list also holds the item itself, so isDescendant() must be false for
        // equal paths.
        const bool nested = std::any_of(kept.begin(), kept.end(), [&](const TrashedItem* other) {
            return Paths::isDescendant(item->originalPath, other->originalPath);
        });
        if (nested)
            continue;
        RegrowthRecord record;
        // Taking over the item's id lets summarize() leave the record out once that id is among
        // the restored ones.
        record.id = item->id;
        record.transactionID = transaction.id;
        record.path = item->originalPath;
        if (const auto rule = ruleIDs.find(item->originalPath); rule != ruleIDs.end())
            record.ruleID = rule->second;
        record.category = item->category;
        record.freed = item->allocatedSize;
        record.trashedAt = item->trashedAt;
        result.push_back(std::move(record));
    }
    return result;
}

std::optional<std::int64_t> dueMilestone(const RegrowthRecord& record, Date now)
{
    const double elapsedDays = now.secondsSince(record.trashedAt) / secondsPerDay;
    std::optional<std::int64_t> target;
    // Ends with the largest milestone reached: 10 days after trashing the target is 7, even if day
    // 1 was never measured. With a check of day 7 present, nothing is due until day 30.
    for (const std::int64_t milestone : milestones) {
        if (elapsedDays >= static_cast<double>(milestone))
            target = milestone;
    }
    if (!target)
        return std::nullopt;
    const std::optional<RegrowthRecord::Check> latest = record.latest();
    if (latest && latest->day >= *target)
        return std::nullopt;
    return target;
}

std::optional<Date> nextDue(const std::vector<RegrowthRecord>& records, Date now)
{
    std::optional<Date> earliest;
    for (const RegrowthRecord& record : records) {
        const std::optional<double> interval = nextInterval(record);
        if (!interval)
            continue;
        // The interval counts from the trashing, not from the latest check. An item trashed 10
        // days ago and checked on day 1 was due 3 days ago, which max() turns into now.
        const Date due = std::max(record.trashedAt.addingSeconds(*interval), now);
        if (!earliest || due < *earliest)
            earliest = due;
    }
    return earliest;
}

std::optional<std::uint64_t> measure(const std::string& path)
{
    if (const std::optional<ItemStats> stats = ItemInspector::stats(path))
        return stats->allocatedSize;
    // Gone, or not examinable. When its folder can be opened it is gone and nothing came back; when the
    // folder exists but cannot be opened the size cannot be told now.
    const std::string parent = Paths::parent(path);
    if (BulkDirectoryReader::openDirectory(parent))
        return 0;
    if (ItemInspector::exists(parent))
        return std::nullopt;
    // The parent folder is not there either, so nothing came back at this path.
    return 0;
}

std::vector<Summary> summarize(
    const std::vector<RegrowthRecord>& records, const std::unordered_set<UUID>& restored)
{
    std::vector<Summary> summaries;
    std::unordered_map<std::string, std::size_t> byKey;
    for (const RegrowthRecord& record : records) {
        if (restored.contains(record.id))
            continue;
        const std::string key = groupKey(record);
        // The map holds positions in the vector, not pointers, because push_back() may move the
        // summaries. A new key gets the current size, the very place the push below fills.
        auto [slot, inserted] = byKey.try_emplace(key, summaries.size());
        if (inserted)
            summaries.push_back(Summary { key, record.ruleID, record.category });
        Summary& summary = summaries[slot->second];
        // Unchecked records stay out of the measured sums, so they do not dilute the regrowth. One
        // record with 100 bytes freed and 40 back, plus an unchecked one of 50, gives freed 100,
        // cameBack 40 and waitingBytes 50, a regrowth of 0.4.
        if (const std::optional<RegrowthRecord::Check> latest = record.latest()) {
            summary.freed = saturatingAdd(summary.freed, record.freed);
            summary.cameBack = saturatingAdd(summary.cameBack, record.cameBack());
            summary.measuredItems += 1;
            summary.latestDay = std::max(summary.latestDay, latest->day);
        } else {
            summary.waitingItems += 1;
            summary.waitingBytes = saturatingAdd(summary.waitingBytes, record.freed);
        }
    }
    // Each group has its own id, so comparing ids last leaves no ties and the order does not
    // depend on how std::sort treats equal elements.
    std::sort(summaries.begin(), summaries.end(), [](const Summary& a, const Summary& b) {
        if (a.freed != b.freed)
            return a.freed > b.freed;
        if (a.waitingBytes != b.waitingBytes)
            return a.waitingBytes > b.waitingBytes;
        return a.id > b.id;
    });
    return summaries;
}

Totals totals(const std::vector<Summary>& summaries)
{
    Totals result;
    for (const Summary& summary : summaries) {
        // Saturating sums stay at the largest value instead of wrapping round to a small one.
        result.freed = saturatingAdd(result.freed, summary.freed);
        result.cameBack = saturatingAdd(result.cameBack, summary.cameBack);
        result.waitingBytes = saturatingAdd(result.waitingBytes, summary.waitingBytes);
        result.measuredItems += summary.measuredItems;
    }
    return result;
}

} // namespace spacehound::LastingSpace
