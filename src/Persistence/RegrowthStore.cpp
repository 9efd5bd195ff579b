/*
 * Guards a stored list of regrowth records with one mutex, held for the whole of each operation.
 * Changes are made by edits handed to the list's update, which return whether they altered
 * anything.
 */
#include "Persistence/RegrowthStore.hpp"

#include <unordered_map>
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
    (void)m_records.mendIfDamaged();
    // The result is built before the lock is released, so callers never share the list itself.
    return m_records.records();
}

std::optional<SetAside> RegrowthStore::setAside()
{
    const std::lock_guard lock(m_mutex);
    (void)m_records.records();
    return m_records.setAside();
}

std::optional<Error> RegrowthStore::unusable()
{
    const std::lock_guard lock(m_mutex);
    (void)m_records.records();
    return m_records.unusable();
}

Result<void> RegrowthStore::add(const std::vector<RegrowthRecord>& records)
{
    const std::lock_guard lock(m_mutex);
    // The edit holds its own copy of `records`, so it does not depend on the caller's vector
    // staying alive.
    return m_records.update([records](std::vector<RegrowthRecord>& stored) {
        std::unordered_set<UUID> known;
        for (const RegrowthRecord& record : stored)
            known.insert(record.id);
        const std::size_t before = stored.size();
        for (const RegrowthRecord& record : records) {
            // The insert fails for stored ids and for repeats alike: with A stored, adding A, B, B
            // appends the first B only.
            if (known.insert(record.id).second)
                stored.push_back(record);
        }
        return stored.size() != before;
    });
}

Result<void> RegrowthStore::addCheck(const RegrowthRecord::Check& check, const UUID& recordID)
{
    // The lock is left to addChecks: the mutex is not recursive, so it must not be taken here too.
    return addChecks({ { recordID, check } });
}

Result<void> RegrowthStore::addChecks(const std::vector<NewCheck>& checks)
{
    const std::lock_guard lock(m_mutex);
    return m_records.update([checks](std::vector<RegrowthRecord>& stored) {
        std::unordered_map<UUID, std::size_t> firstOf;
        // try_emplace leaves an existing entry alone, so an id stored twice keeps its lower index.
        for (std::size_t index = 0; index < stored.size(); ++index)
            firstOf.try_emplace(stored[index].id, index);
        bool added = false;
        for (const NewCheck& each : checks) {
            const auto record = firstOf.find(each.recordID);
            if (record == firstOf.end())
                continue;
            // The indices stay valid because only a record's own checks grow, not `stored`.
            stored[record->second].checks.push_back(each.check);
            added = true;
        }
        return added;
    });
}

} // namespace spacehound
