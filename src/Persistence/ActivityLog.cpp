/*
 * Keeps the cleanup history in one StoredList, which is handed salvage() so that a damaged file
 * still yields its readable cleanups. Operations on that list hold m_mutex for their whole length,
 * while salvage() works on its argument alone. setAside() and unusable() ask for the records
 * first, for the sake of the read, and then report what it found. record() and update() pass a
 * callback that edits the list and answers whether it changed.
 */
#include "Persistence/ActivityLog.hpp"

#include <algorithm>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

// `incoming` with every restore mark of `stored` that it lacks.
CleanupTransaction keepingRestoreMarks(CleanupTransaction incoming, const CleanupTransaction& stored)
{
    for (TrashedItem& item : incoming.items) {
        // An item already marked in the incoming copy keeps its own path and date, even if the
        // stored ones differ.
        if (item.isRestored())
            continue;
        const auto previous = std::find_if(stored.items.begin(), stored.items.end(),
            [&](const TrashedItem& candidate) { return candidate.id == item.id; });
        // With A marked only in the stored copy and B only in the incoming one, the result has
        // both marked.
        if (previous != stored.items.end() && previous->isRestored()) {
            item.restoredPath = previous->restoredPath;
            item.restoredAt = previous->restoredAt;
        }
    }
    return incoming;
}

} // namespace

SalvagedRecords<CleanupTransaction> ActivityLog::salvage(std::string_view bytes)
{
    const CompressedJSON::SalvagedList list = CompressedJSON::salvageList(bytes);
    SalvagedRecords<CleanupTransaction> read;
    read.unreadable.records = list.unreadableElements;
    read.unreadable.rest = list.restLost;
    for (const JSON& element : list.elements) {
        std::size_t entries = 0;
        if (std::optional<CleanupTransaction> transaction = salvageTransaction(element, entries)) {
            read.records.push_back(*std::move(transaction));
            read.unreadable.entries += entries;
        } else {
            // Adds to the elements that were not JSON: of five, one unparsable and one parsed but
            // not a cleanup give three records and two unreadable.
            ++read.unreadable.records;
        }
    }
    return read;
}

ActivityLog::ActivityLog(const std::string& dataFolder, Clock clock)
    : m_transactions(Paths::appending(fileName, dataFolder), std::move(clock), salvage)
{
}

std::vector<CleanupTransaction> ActivityLog::all()
{
    const std::lock_guard lock(m_mutex);
    // What was read of a damaged file is written back at once, after the file as it was is kept aside,
    // so that what could not be read is told once and the next read finds a whole history.
    (void)m_transactions.mendIfDamaged();
    return m_transactions.records();
}

std::optional<SetAside> ActivityLog::setAside()
{
    const std::lock_guard lock(m_mutex);
    (void)m_transactions.records();
    return m_transactions.setAside();
}

std::optional<Error> ActivityLog::unusable()
{
    const std::lock_guard lock(m_mutex);
    (void)m_transactions.records();
    return m_transactions.unusable();
}

Result<void> ActivityLog::record(const CleanupTransaction& transaction)
{
    const std::lock_guard lock(m_mutex);
    return m_transactions.update([transaction](std::vector<CleanupTransaction>& transactions) {
        // Ids are not compared here, so recording one twice stores two entries;
        // CleanupJournal::recover checks all() beforehand.
        transactions.insert(transactions.begin(), transaction);
        return true;
    });
}

Result<void> ActivityLog::update(const CleanupTransaction& transaction)
{
    const std::lock_guard lock(m_mutex);
    // Merging inside the callback catches restore marks saved after the caller took its copy.
    return m_transactions.update([transaction](std::vector<CleanupTransaction>& transactions) {
        const auto stored = std::find_if(transactions.begin(), transactions.end(),
            [&](const CleanupTransaction& candidate) { return candidate.id == transaction.id; });
        if (stored == transactions.end())
            return false;
        *stored = keepingRestoreMarks(transaction, *stored);
        return true;
    });
}

} // namespace spacehound
