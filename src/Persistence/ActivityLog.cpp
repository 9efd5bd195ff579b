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
    : m_file(Paths::appending(fileName, dataFolder), std::move(clock))
{
}

void ActivityLog::loadIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_transactions = m_file.load<std::vector<CleanupTransaction>>().value_or(std::vector<CleanupTransaction>{});
}

std::vector<CleanupTransaction> ActivityLog::all()
{
    const std::lock_guard lock(m_mutex);
    loadIfNeeded();
    return m_transactions;
}

Result<void> ActivityLog::record(const CleanupTransaction& transaction)
{
    const std::lock_guard lock(m_mutex);
    loadIfNeeded();
    m_transactions.insert(m_transactions.begin(), transaction);
    return m_file.save(m_transactions);
}

Result<void> ActivityLog::update(const CleanupTransaction& transaction)
{
    const std::lock_guard lock(m_mutex);
    loadIfNeeded();
    const auto stored = std::find_if(m_transactions.begin(), m_transactions.end(),
        [&](const CleanupTransaction& candidate) { return candidate.id == transaction.id; });
    if (stored == m_transactions.end())
        return {};
    *stored = keepingRestoreMarks(transaction, *stored);
    return m_file.save(m_transactions);
}

} // namespace spacehound
