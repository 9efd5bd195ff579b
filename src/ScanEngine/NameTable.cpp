#include "ScanEngine/NameTable.hpp"

#include <algorithm>
#include <atomic>
#include <bit>

#include "SpacehoundCore/BlockingIO.hpp"

namespace spacehound {

std::optional<std::int32_t> NameTable::id(std::string_view name) const
{
    if (m_slots.empty())
        return std::nullopt;
    const std::int32_t found = m_slots[probe(name, fnv1a(name))];
    if (found < 0)
        return std::nullopt;
    return found;
}

std::size_t NameTable::probe(std::string_view name, std::uint64_t hash) const
{
    std::size_t slot = static_cast<std::size_t>(hash & m_mask);
    for (;;) {
        const std::int32_t id = m_slots[slot];
        if (id < 0 || view(id) == name)
            return slot;
        slot = (slot + 1) & m_mask;
    }
}

NameTableBuilder::NameTableBuilder(std::size_t capacity)
{
    const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(2 * capacity, 1));
    m_slots.assign(slotCount, Slot{});
    m_table.m_mask = slotCount - 1;
    m_table.m_bytes.reserve(12 * capacity);
    m_table.m_offsets.reserve(capacity);
    m_table.m_lengths.reserve(capacity);
}

std::int32_t NameTableBuilder::intern(std::string_view name, std::uint64_t hash)
{
    // A name cut to the longest length kept must be found again under its stored bytes.
    if (name.size() > NameTable::maximumNameLength) {
        name = name.substr(0, NameTable::maximumNameLength);
        hash = fnv1a(name);
    }
    const auto shortHash = static_cast<std::uint32_t>(hash);
    std::size_t slot = static_cast<std::size_t>(hash & m_table.m_mask);
    for (;;) {
        const Slot found = m_slots[slot];
        if (found.id < 0)
            break;
        if (found.hash == shortHash && m_table.view(found.id) == name)
            return found.id;
        slot = (slot + 1) & m_table.m_mask;
    }
    const auto id = static_cast<std::int32_t>(m_table.count());
    m_table.m_offsets.push_back(static_cast<std::uint32_t>(m_table.m_bytes.size()));
    m_table.m_lengths.push_back(static_cast<std::uint16_t>(name.size()));
    m_table.m_bytes.append(name);
    m_slots[slot] = Slot{id, shortHash};
    if (m_slots.size() < 2 * m_table.count())
        grow();
    return id;
}

void NameTableBuilder::grow()
{
    // Tables stay within 2^32 slots (ids are 32-bit), so the short hash holds every bit of a place.
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(m_slots.size() * 2));
    m_table.m_mask = m_slots.size() - 1;
    for (const Slot& moved : old) {
        if (moved.id < 0)
            continue;
        std::size_t slot = moved.hash & m_table.m_mask;
        while (m_slots[slot].id >= 0)
            slot = (slot + 1) & m_table.m_mask;
        m_slots[slot] = moved;
    }
}

NameTable NameTableBuilder::freeze() &&
{
    m_table.m_slots.resize(m_slots.size());
    std::transform(m_slots.begin(), m_slots.end(), m_table.m_slots.begin(), [](const Slot& slot) { return slot.id; });
    m_slots.clear();
    return std::move(m_table);
}

std::int32_t ShardedNameTableBuilder::intern(std::string_view name, std::uint64_t hash)
{
    // A name cut to the longest length kept belongs to the shard of its stored bytes.
    if (name.size() > NameTable::maximumNameLength) {
        name = name.substr(0, NameTable::maximumNameLength);
        hash = fnv1a(name);
    }
    const std::size_t shard = shardOf(hash);
    std::int32_t id = 0;
    {
        const std::lock_guard lock(m_shards[shard].mutex);
        id = m_shards[shard].builder.intern(name, hash);
    }
    return static_cast<std::int32_t>((static_cast<std::size_t>(id) << shardBits) | shard);
}

std::string ShardedNameTableBuilder::string(std::int32_t scanID) const
{
    const Shard& shard = m_shards[static_cast<std::size_t>(scanID) & (shardCount - 1)];
    const std::lock_guard lock(shard.mutex);
    return std::string(shard.builder.view(scanID >> shardBits));
}

NameTable ShardedNameTableBuilder::freeze(std::vector<std::int32_t>& scanIDs, int threadCount) &&
{
    // The shards end to end: shard s's names take the ids from firstIDs[s] and its bytes go from
    // firstBytes[s]. Each name is in exactly one shard, so joining needs no comparing of names, only an
    // empty slot for each; the slots are claimed atomically so that several threads can join shards at once.
    std::array<std::size_t, shardCount + 1> firstIDs{};
    std::array<std::size_t, shardCount + 1> firstBytes{};
    for (std::size_t shard = 0; shard < shardCount; ++shard) {
        firstIDs[shard + 1] = firstIDs[shard] + m_shards[shard].builder.count();
        firstBytes[shard + 1] = firstBytes[shard] + m_shards[shard].builder.arenaBytes();
    }
    const std::size_t total = firstIDs[shardCount];
    NameTable joined;
    const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(2 * total, 1));
    joined.m_slots.assign(slotCount, -1);
    joined.m_mask = slotCount - 1;
    joined.m_bytes.resize(firstBytes[shardCount]);
    joined.m_offsets.resize(total);
    joined.m_lengths.resize(total);

    boundedConcurrentFor(shardCount, threadCount, [&](std::size_t shard) {
        const NameTableBuilder& builder = m_shards[shard].builder;
        const NameTable& part = builder.m_table;
        std::copy(part.m_bytes.begin(), part.m_bytes.end(), joined.m_bytes.begin() + static_cast<std::ptrdiff_t>(firstBytes[shard]));
        for (std::size_t id = 0; id < part.count(); ++id) {
            const std::size_t global = firstIDs[shard] + id;
            joined.m_offsets[global] = part.m_offsets[id] + static_cast<std::uint32_t>(firstBytes[shard]);
            joined.m_lengths[global] = part.m_lengths[id];
        }
        // The short hash holds every bit of a place in the joined table too.
        for (const NameTableBuilder::Slot& name : builder.m_slots) {
            if (name.id < 0)
                continue;
            const auto global = static_cast<std::int32_t>(firstIDs[shard] + static_cast<std::size_t>(name.id));
            std::size_t slot = name.hash & joined.m_mask;
            for (;;) {
                std::int32_t empty = -1;
                if (std::atomic_ref(joined.m_slots[slot]).compare_exchange_strong(empty, global))
                    break;
                slot = (slot + 1) & joined.m_mask;
            }
        }
    });
    for (std::int32_t& id : scanIDs)
        id = static_cast<std::int32_t>(firstIDs[static_cast<std::size_t>(id) & (shardCount - 1)]) + (id >> shardBits);
    for (Shard& shard : m_shards)
        shard.builder = NameTableBuilder(1);
    return joined;
}

} // namespace spacehound
