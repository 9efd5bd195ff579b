#include "Persistence/RegrowthStore.hpp"

#include <algorithm>
#include <unordered_set>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

RegrowthStore::RegrowthStore(const std::string& dataFolder, Clock clock)
    : m_records(Paths::appending(fileName, dataFolder), std::move(clock))
{
}

std::vector<RegrowthRecord> RegrowthStore::all()
{
    const std::lock_guard lock(m_mutex);
    return m_records.records();
}

Result<void> RegrowthStore::add(const std::vector<RegrowthRecord>& records)
{
    const std::lock_guard lock(m_mutex);
    return m_records.update([records](std::vector<RegrowthRecord>& stored) {
        std::unordered_set<UUID> known;
        for (const RegrowthRecord& record : stored)
            known.insert(record.id);
        const std::size_t before = stored.size();
        for (const RegrowthRecord& record : records) {
            if (known.insert(record.id).second)
                stored.push_back(record);
        }
        return stored.size() != before;
    });
}

Result<void> RegrowthStore::addCheck(const RegrowthRecord::Check& check, const UUID& recordID)
{
    const std::lock_guard lock(m_mutex);
    return m_records.update([check, recordID](std::vector<RegrowthRecord>& stored) {
        const auto record = std::find_if(stored.begin(), stored.end(),
            [&](const RegrowthRecord& candidate) { return candidate.id == recordID; });
        if (record == stored.end())
            return false;
        record->checks.push_back(check);
        return true;
    });
}

} // namespace spacehound
