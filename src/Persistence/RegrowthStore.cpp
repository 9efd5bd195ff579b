#include "Persistence/RegrowthStore.hpp"

#include <algorithm>
#include <unordered_set>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

RegrowthStore::RegrowthStore(const std::string& dataFolder, Clock clock)
    : m_file(Paths::appending(fileName, dataFolder), std::move(clock))
{
}

void RegrowthStore::loadIfNeeded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_records = m_file.load<std::vector<RegrowthRecord>>().value_or(std::vector<RegrowthRecord>{});
}

std::vector<RegrowthRecord> RegrowthStore::all()
{
    const std::lock_guard lock(m_mutex);
    loadIfNeeded();
    return m_records;
}

Result<void> RegrowthStore::add(const std::vector<RegrowthRecord>& records)
{
    const std::lock_guard lock(m_mutex);
    loadIfNeeded();
    std::unordered_set<UUID> known;
    for (const RegrowthRecord& record : m_records)
        known.insert(record.id);
    const std::size_t before = m_records.size();
    for (const RegrowthRecord& record : records) {
        if (known.insert(record.id).second)
            m_records.push_back(record);
    }
    if (m_records.size() == before)
        return {};
    return m_file.save(m_records);
}

Result<void> RegrowthStore::addCheck(const RegrowthRecord::Check& check, const UUID& recordID)
{
    const std::lock_guard lock(m_mutex);
    loadIfNeeded();
    const auto record = std::find_if(
        m_records.begin(), m_records.end(), [&](const RegrowthRecord& candidate) { return candidate.id == recordID; });
    if (record == m_records.end())
        return {};
    record->checks.push_back(check);
    return m_file.save(m_records);
}

} // namespace spacehound
