#include "ScanEngine/NameTable.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <tuple>
#include <utility>

#include "SpacehoundCore/BlockingIO.hpp"

namespace spacehound {
namespace {

// A name longer than a table keeps is stored cut to the longest length kept, and must be found again under
// those bytes: the name as stored, with its hash.
std::pair<std::string_view, std::uint64_t> storedName(std::string_view name, std::uint64_t hash)
{
    if (name.size() <= NameTable::maximumNameLength)
        return { name, hash };
    name = name.substr(0, NameTable::maximumNameLength);
    return { name, fnv1a(name) };
}

} // namespace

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
    m_slots.assign(slotCount, Slot {});
    m_table.m_mask = slotCount - 1;
    m_table.m_bytes.reserve(12 * capacity);
    m_table.m_offsets.reserve(capacity);
    m_table.m_lengths.reserve(capacity);
}

std::int32_t NameTableBuilder::intern(std::string_view name, std::uint64_t hash)
{
    std::tie(name, hash) = storedName(name, hash);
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
    m_slots[slot] = Slot { id, shortHash };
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
    std::transform(
        m_slots.begin(), m_slots.end(), m_table.m_slots.begin(), [](const Slot& slot) { return slot.id; });
    m_slots.clear();
    return std::move(m_table);
}

WorkerNameTableBuilder::WorkerNameTableBuilder(int workerCount)
{
    const auto workers = static_cast<std::size_t>(std::max(workerCount, 1));
    const std::size_t count = std::min(workers, listLimit);
    m_isShared = workers > count;
    m_listBits = static_cast<unsigned>(std::bit_width(count - 1));
    for (std::size_t list = 0; list < count; ++list)
        m_lists.push_back(std::make_unique<List>());
}

std::int32_t WorkerNameTableBuilder::add(int worker, std::string_view name, std::uint64_t hash)
{
    std::tie(name, hash) = storedName(name, hash);
    const std::size_t number = static_cast<std::size_t>(worker) % m_lists.size();
    List& list = *m_lists[number];
    std::unique_lock lock(list.mutex, std::defer_lock);
    if (m_isShared)
        lock.lock();
    const std::size_t place = list.names.size();
    list.names.push_back({ static_cast<std::uint32_t>(list.bytes.size()), static_cast<std::uint32_t>(hash),
        static_cast<std::uint16_t>(name.size()) });
    list.bytes.append(name);
    return static_cast<std::int32_t>((place << m_listBits) | number);
}

NameTable WorkerNameTableBuilder::freeze(std::vector<std::int32_t>& scanIDs, int threadCount) &&
{
    Joined joined = std::move(*this).join(threadCount);
    joined.renumber(scanIDs, threadCount);
    return std::move(joined.table);
}

WorkerNameTableBuilder::Joined WorkerNameTableBuilder::join(int threadCount) &&
{
    // The names are split by hash into partitions small enough for a processor's cache, each joined by one
    // thread, which keeps every name once and notes for every place in a list the name's id within the
    // partition; the partitions then go end to end into the joined table.
    constexpr unsigned partitionBits = 8;
    constexpr std::uint32_t prefetchDistance = 8;
    constexpr std::size_t partitionCount = std::size_t { 1 } << partitionBits;
    const auto partitionOf
        = [](std::uint32_t hash) { return static_cast<std::size_t>(hash >> (32 - partitionBits)); };
    const std::size_t listCount = m_lists.size();

    // Each list's places, partition after partition.
    using Starts = std::array<std::uint32_t, partitionCount + 1>;
    std::vector<std::vector<std::uint32_t>> sorted(listCount);
    std::vector<Starts> starts(listCount);
    Joined result;
    result.listBits = m_listBits;
    std::vector<std::vector<std::int32_t>>& ids
        = result.ids; // list place → id within its partition, then joined
    ids.resize(listCount);
    boundedConcurrentFor(listCount, threadCount, [&](std::size_t list) {
        const std::vector<Listed>& names = m_lists[list]->names;
        Starts& start = starts[list];
        start.fill(0);
        for (const Listed& name : names)
            ++start[partitionOf(name.hash) + 1];
        for (std::size_t partition = 0; partition < partitionCount; ++partition)
            start[partition + 1] += start[partition];
        sorted[list].resize(names.size());
        ids[list].resize(names.size());
        Starts cursor = start;
        for (std::size_t place = 0; place < names.size(); ++place)
            sorted[list][cursor[partitionOf(names[place].hash)]++] = static_cast<std::uint32_t>(place);
    });

    struct Partition {
        std::vector<std::string_view> names;
        std::vector<std::uint32_t> hashes;
        std::size_t bytes = 0;
    };
    std::vector<Partition> partitions(partitionCount);
    boundedConcurrentFor(partitionCount, threadCount, [&](std::size_t number) {
        Partition& partition = partitions[number];
        std::size_t placeCount = 0;
        for (std::size_t list = 0; list < listCount; ++list)
            placeCount += starts[list][number + 1] - starts[list][number];
        std::vector<std::int32_t> slots(std::bit_ceil(std::max<std::size_t>(2 * placeCount, 1)), -1);
        partition.names.reserve(placeCount);
        partition.hashes.reserve(placeCount);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t list = 0; list < listCount; ++list) {
            const List& names = *m_lists[list];
            const std::uint32_t end = starts[list][number + 1];
            for (std::uint32_t at = starts[list][number]; at < end; ++at) {
                // The places of a partition lie far apart in the list: ask for the records and the bytes of
                // the names a little ahead, which no prefetcher of the processor would guess.
                if (at + 2 * prefetchDistance < end)
                    __builtin_prefetch(&names.names[sorted[list][at + 2 * prefetchDistance]]);
                if (at + prefetchDistance < end)
                    __builtin_prefetch(
                        names.bytes.data() + names.names[sorted[list][at + prefetchDistance]].offset);
                const std::uint32_t place = sorted[list][at];
                const Listed listed = names.names[place];
                const std::uint32_t hash = listed.hash;
                const std::string_view name(names.bytes.data() + listed.offset, listed.length);
                std::size_t slot = hash & mask;
                while (slots[slot] >= 0) {
                    const auto id = static_cast<std::size_t>(slots[slot]);
                    if (partition.hashes[id] == hash && partition.names[id] == name)
                        break;
                    slot = (slot + 1) & mask;
                }
                if (slots[slot] < 0) {
                    slots[slot] = static_cast<std::int32_t>(partition.names.size());
                    partition.names.push_back(name);
                    partition.hashes.push_back(hash);
                    partition.bytes += name.size();
                }
                ids[list][place] = slots[slot];
            }
        }
    });

    // The partitions end to end: partition p's names take the ids from firstIDs[p] and its bytes go from
    // firstBytes[p]. Slots of the joined table are claimed atomically, as several threads fill it at once.
    std::array<std::size_t, partitionCount + 1> firstIDs {};
    std::array<std::size_t, partitionCount + 1> firstBytes {};
    for (std::size_t partition = 0; partition < partitionCount; ++partition) {
        firstIDs[partition + 1] = firstIDs[partition] + partitions[partition].names.size();
        firstBytes[partition + 1] = firstBytes[partition] + partitions[partition].bytes;
    }
    const std::size_t total = firstIDs[partitionCount];
    NameTable& joined = result.table;
    const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(2 * total, 1));
    joined.m_mask = slotCount - 1;
    // Each array on a thread of its own: most of this time goes to the kernel backing their pages.
    boundedConcurrentFor(4, threadCount, [&](std::size_t which) {
        switch (which) {
        case 0:
            joined.m_slots.assign(slotCount, -1);
            break;
        case 1:
            joined.m_bytes.resize(firstBytes[partitionCount]);
            break;
        case 2:
            joined.m_offsets.resize(total);
            break;
        default:
            joined.m_lengths.resize(total);
            break;
        }
    });
    boundedConcurrentFor(partitionCount, threadCount, [&](std::size_t number) {
        const Partition& partition = partitions[number];
        std::size_t offset = firstBytes[number];
        for (std::size_t id = 0; id < partition.names.size(); ++id) {
            if (id + prefetchDistance < partition.names.size()) {
                __builtin_prefetch(partition.names[id + prefetchDistance].data());
                __builtin_prefetch(
                    &joined.m_slots[partition.hashes[id + prefetchDistance] & joined.m_mask], 1);
            }
            const std::string_view name = partition.names[id];
            const std::size_t global = firstIDs[number] + id;
            std::copy(name.begin(), name.end(), joined.m_bytes.begin() + static_cast<std::ptrdiff_t>(offset));
            joined.m_offsets[global] = static_cast<std::uint32_t>(offset);
            joined.m_lengths[global] = static_cast<std::uint16_t>(name.size());
            offset += name.size();
            // The short hash holds every bit of a place in the joined table (at most 2^32 slots).
            std::size_t slot = partition.hashes[id] & joined.m_mask;
            for (;;) {
                std::int32_t empty = -1;
                if (std::atomic_ref(joined.m_slots[slot])
                        .compare_exchange_strong(empty, static_cast<std::int32_t>(global)))
                    break;
                slot = (slot + 1) & joined.m_mask;
            }
        }
        for (std::size_t list = 0; list < listCount; ++list) {
            for (std::uint32_t at = starts[list][number]; at < starts[list][number + 1]; ++at)
                ids[list][sorted[list][at]] += static_cast<std::int32_t>(firstIDs[number]);
        }
    });

    m_lists.clear();
    return result;
}

void WorkerNameTableBuilder::Joined::renumber(std::vector<std::int32_t>& scanIDs, int threadCount) const
{
    const std::size_t parts = static_cast<std::size_t>(std::max(1, threadCount));
    const std::size_t listMask = (std::size_t { 1 } << listBits) - 1;
    boundedConcurrentFor(parts, threadCount, [&](std::size_t part) {
        const std::size_t end = scanIDs.size() * (part + 1) / parts;
        for (std::size_t at = scanIDs.size() * part / parts; at < end; ++at) {
            const auto scanID = static_cast<std::size_t>(scanIDs[at]);
            scanIDs[at] = ids[scanID & listMask][scanID >> listBits];
        }
    });
}

} // namespace spacehound
