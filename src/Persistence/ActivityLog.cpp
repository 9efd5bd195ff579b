#include "Persistence/ActivityLog.hpp"

#include <algorithm>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

// `incoming` with every restore mark of `stored` that it lacks.
CleanupTransaction keepingRestoreMarks(CleanupTransaction incoming, const CleanupTransaction& stored)
{
    for (TrashedItem& item : incoming.items) {
        if (item.isRestored())
            continue;
        const auto previous = std::find_if(stored.items.begin(), stored.items.end(),
            [&](const TrashedItem& candidate) { return candidate.id == item.id; });
        if (previous != stored.items.end() && previous->isRestored()) {
            item.restoredPath = previous->restoredPath;
            item.restoredAt = previous->restoredAt;
        }
    }
    return incoming;
}

} // namespace

ActivityLog::ActivityLog(const std::string& dataFolder, Clock clock)
    : m_transactions(Paths::appending(fileName, dataFolder), std::move(clock))
{
}

std::vector<CleanupTransaction> ActivityLog::all()
{
    const std::lock_guard lock(m_mutex);
    return m_transactions.records();
}

Result<void> ActivityLog::record(const CleanupTransaction& transaction)
{
    const std::lock_guard lock(m_mutex);
    return m_transactions.update([transaction](std::vector<CleanupTransaction>& transactions) {
        transactions.insert(transactions.begin(), transaction);
        return true;
    });
}

Result<void> ActivityLog::update(const CleanupTransaction& transaction)
{
    const std::lock_guard lock(m_mutex);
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
