/*
 * Stores each distinct name once under an integer id, in two ways. NameTableBuilder looks a name
 * up as it arrives and returns its final id at once. WorkerNameTableBuilder only appends,
 * returning provisional ids, and removes repeats at the end: join groups each list's places by
 * hash, joins each group, lays the groups end to end and fills the shared arrays, after which
 * renumber translates the caller's column. Both end in the same kind of table, where the search
 * for a name starts at its hash masked to the slot count and walks on to the name or an empty
 * slot.
 */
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
    // A default-constructed table has no slots for probe to index.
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
    // Ends because the builders leave at least half the slots empty. A name lies in the unbroken
    // run of filled slots that begins at its masked hash, so meeting an empty slot proves it
    // absent.
    for (;;) {
        const std::int32_t id = m_slots[slot];
        if (id < 0 || view(id) == name)
            return slot;
        slot = (slot + 1) & m_mask;
    }
}

NameTableBuilder::NameTableBuilder(std::size_t capacity)
{
    // At least two slots per expected name, rounded up to a power of two so that masking can
    // replace a remainder: a capacity of 1,000 gives 2,048 slots and the mask 2,047. A capacity of
    // 0 still gives one slot, which intern needs to end its search.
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
    // Growing after the insertion keeps the table at most half full: with 8 slots, the fifth name
    // makes 8 < 10 true and doubles them to 16. The id stays valid, as growing moves slots and not
    // names.
    if (m_slots.size() < 2 * m_table.count())
        grow();
    return id;
}

void NameTableBuilder::grow()
{
    // Tables stay within 2^32 slots (ids are 32-bit), so the short hash holds every bit of a place.
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(m_slots.size() * 2));
    m_table.m_mask = m_slots.size() - 1;
    // Each entry is placed anew because the wider mask takes in one more hash bit: in going from 8
    // to 16 slots, a hash ending in binary 1101 moves its start from 5 to 13. The names are known
    // to differ, so only an empty slot is sought.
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
    // Enough bits for the highest list number: 8 lists need 3, 5 lists also 3, and a single list
    // 0, which makes a scan id equal to the place.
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
    // Place 5 in list 2 with 3 list bits becomes 5 * 8 + 2 = 42; renumber gets both back as 42 & 7
    // and 42 >> 3.
    return static_cast<std::int32_t>((place << m_listBits) | number);
}

NameTable WorkerNameTableBuilder::freeze(std::vector<std::int32_t>& scanIDs, int threadCount) &&
{
    Joined joined = std::move(*this).join(threadCount);
    joined.renumber(scanIDs, threadCount);
    return std::move(joined.table);
}

namespace {

// How far ahead of the name being joined its record and bytes are asked for.
constexpr std::uint32_t prefetchDistance = 8;

} // namespace

std::size_t WorkerNameTableBuilder::partitionOf(std::uint32_t hash)
{
    // Takes the top bits because the hash tables start from the low ones: names of one partition
    // share their top bits but still spread over its slots. Equal names have equal hashes, so all
    // copies of a name meet in one partition.
    return static_cast<std::size_t>(hash >> (32 - partitionBits));
}

// A counting sort: counts are stored one position ahead, so that the running sum turns them into
// starts. Names in partitions 2, 0, 2 give starts 0, 1, 1, 3 and places 1, 0, 2, with the order
// inside a partition kept.
WorkerNameTableBuilder::ListOrder WorkerNameTableBuilder::orderByPartition(const List& list)
{
    ListOrder order;
    for (const Listed& name : list.names)
        ++order.starts[partitionOf(name.hash) + 1];
    for (std::size_t partition = 0; partition < partitionCount; ++partition)
        order.starts[partition + 1] += order.starts[partition];
    order.places.resize(list.names.size());
    std::array<std::uint32_t, partitionCount + 1> cursor = order.starts;
    for (std::size_t place = 0; place < list.names.size(); ++place)
        order.places[cursor[partitionOf(list.names[place].hash)]++] = static_cast<std::uint32_t>(place);
    return order;
}

WorkerNameTableBuilder::Partition WorkerNameTableBuilder::joinPartition(std::size_t number,
    const std::vector<ListOrder>& orders, std::vector<std::vector<std::int32_t>>& ids) const
{
    Partition partition;
    // Counts repeats too, so it is an upper bound for the distinct names and the slots stay at
    // most half full; idOf relies on that to reach an empty slot.
    std::size_t placeCount = 0;
    for (const ListOrder& order : orders)
        placeCount += order.starts[number + 1] - order.starts[number];
    std::vector<std::int32_t> slots(std::bit_ceil(std::max<std::size_t>(2 * placeCount, 1)), -1);
    partition.names.reserve(placeCount);
    partition.hashes.reserve(placeCount);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t list = 0; list < orders.size(); ++list) {
        const List& names = *m_lists[list];
        const std::vector<std::uint32_t>& places = orders[list].places;
        const std::uint32_t end = orders[list].starts[number + 1];
        for (std::uint32_t at = orders[list].starts[number]; at < end; ++at) {
            // The places of a partition lie far apart in the list: ask for the records and the bytes of the
            // names a little ahead, which no prefetcher of the processor would guess.
            if (at + 2 * prefetchDistance < end)
                __builtin_prefetch(&names.names[places[at + 2 * prefetchDistance]]);
            if (at + prefetchDistance < end)
                __builtin_prefetch(names.bytes.data() + names.names[places[at + prefetchDistance]].offset);
            const std::uint32_t place = places[at];
            const Listed listed = names.names[place];
            const std::string_view name(names.bytes.data() + listed.offset, listed.length);
            // Each place belongs to one partition, so threads joining different partitions write
            // different elements and need no lock.
            ids[list][place] = partition.idOf(name, listed.hash, slots, mask);
        }
    }
    return partition;
}

std::int32_t WorkerNameTableBuilder::Partition::idOf(
    std::string_view name, std::uint32_t hash, std::vector<std::int32_t>& slots, std::size_t mask)
{
    std::size_t slot = hash & mask;
    while (slots[slot] >= 0) {
        const auto id = static_cast<std::size_t>(slots[slot]);
        if (hashes[id] == hash && names[id] == name)
            return slots[slot];
        slot = (slot + 1) & mask;
    }
    slots[slot] = static_cast<std::int32_t>(names.size());
    names.push_back(name);
    hashes.push_back(hash);
    bytes += name.size();
    return slots[slot];
}

// Running totals, with the grand total in the extra last entry: if the first two partitions hold 3
// and 2 names, they start at ids 0 and 3, and the third at 5.
WorkerNameTableBuilder::Layout WorkerNameTableBuilder::layOut(const std::vector<Partition>& partitions)
{
    Layout layout;
    for (std::size_t partition = 0; partition < partitionCount; ++partition) {
        layout.firstIDs[partition + 1] = layout.firstIDs[partition] + partitions[partition].names.size();
        layout.firstBytes[partition + 1] = layout.firstBytes[partition] + partitions[partition].bytes;
    }
    return layout;
}

// The arrays get their full size here because copyPartition writes by index from several threads,
// and an array growing meanwhile would move under them. The slots start at -1, the value a thread
// expects when it claims one.
void WorkerNameTableBuilder::makeArrays(NameTable& table, const Layout& layout, int threadCount)
{
    const std::size_t total = layout.firstIDs[partitionCount];
    const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(2 * total, 1));
    table.m_mask = slotCount - 1;
    // Each array on a thread of its own: most of this time goes to the kernel backing their pages.
    boundedConcurrentFor(4, threadCount, [&](std::size_t which) {
        switch (which) {
        case 0:
            table.m_slots.assign(slotCount, -1);
            break;
        case 1:
            table.m_bytes.resize(layout.firstBytes[partitionCount]);
            break;
        case 2:
            table.m_offsets.resize(total);
            break;
        default:
            table.m_lengths.resize(total);
            break;
        }
    });
}

void WorkerNameTableBuilder::copyPartition(
    NameTable& table, const Partition& partition, std::size_t firstID, std::size_t firstByte)
{
    std::size_t offset = firstByte;
    for (std::size_t id = 0; id < partition.names.size(); ++id) {
        if (id + prefetchDistance < partition.names.size()) {
            __builtin_prefetch(partition.names[id + prefetchDistance].data());
            __builtin_prefetch(&table.m_slots[partition.hashes[id + prefetchDistance] & table.m_mask], 1);
        }
        const std::string_view name = partition.names[id];
        const std::size_t global = firstID + id;
        std::copy(name.begin(), name.end(), table.m_bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        table.m_offsets[global] = static_cast<std::uint32_t>(offset);
        table.m_lengths[global] = static_cast<std::uint16_t>(name.size());
        offset += name.size();
        // The short hash holds every bit of a place in the joined table (at most 2^32 slots). Several
        // threads fill the table at once, so a slot is claimed atomically.
        std::size_t slot = partition.hashes[id] & table.m_mask;
        for (;;) {
            // Set again on each round, since a failed exchange overwrites it with the id it found.
            // No names are compared: they are all distinct by now, so a taken slot only means
            // moving on.
            std::int32_t empty = -1;
            if (std::atomic_ref(table.m_slots[slot])
                    .compare_exchange_strong(empty, static_cast<std::int32_t>(global)))
                break;
            slot = (slot + 1) & table.m_mask;
        }
    }
}

WorkerNameTableBuilder::Joined WorkerNameTableBuilder::join(int threadCount) &&
{
    // The names are split by hash into partitions small enough for a processor's cache, each joined by one
    // thread, which keeps every name once and notes for every place in a list the name's id within the
    // partition; the partitions then go end to end into the joined table, and the ids are moved on by
    // where their partition starts.
    const std::size_t listCount = m_lists.size();
    Joined result;
    result.listBits = m_listBits;
    result.ids.resize(listCount);
    std::vector<ListOrder> orders(listCount);
    boundedConcurrentFor(listCount, threadCount, [&](std::size_t list) {
        orders[list] = orderByPartition(*m_lists[list]);
        result.ids[list].resize(m_lists[list]->names.size());
    });
    std::vector<Partition> partitions(partitionCount);
    boundedConcurrentFor(partitionCount, threadCount,
        [&](std::size_t number) { partitions[number] = joinPartition(number, orders, result.ids); });
    const Layout layout = layOut(partitions);
    makeArrays(result.table, layout, threadCount);
    boundedConcurrentFor(partitionCount, threadCount, [&](std::size_t number) {
        copyPartition(result.table, partitions[number], layout.firstIDs[number], layout.firstBytes[number]);
        // Ids within a partition become ids of the table: 1 in a partition that starts at 3
        // becomes 4. The joined ids therefore run partition by partition.
        const auto firstID = static_cast<std::int32_t>(layout.firstIDs[number]);
        for (std::size_t list = 0; list < listCount; ++list) {
            const ListOrder& order = orders[list];
            for (std::uint32_t at = order.starts[number]; at < order.starts[number + 1]; ++at)
                result.ids[list][order.places[at]] += firstID;
        }
    });
    // The lists can go only now, as the partitions' names were views into their bytes until
    // copyPartition had copied them.
    m_lists.clear();
    return result;
}

void WorkerNameTableBuilder::Joined::renumber(std::vector<std::int32_t>& scanIDs, int threadCount) const
{
    const std::size_t parts = static_cast<std::size_t>(std::max(1, threadCount));
    const std::size_t listMask = (std::size_t { 1 } << listBits) - 1;
    boundedConcurrentFor(parts, threadCount, [&](std::size_t part) {
        // Neighbouring parts compute their shared bound alike, so they cover the column without
        // gap or overlap: 10 entries in 4 parts split at 0, 2, 5, 7 and 10. The column is
        // rewritten in place, so it may be passed through only once; a second pass would take
        // table ids for scan ids.
        const std::size_t end = scanIDs.size() * (part + 1) / parts;
        for (std::size_t at = scanIDs.size() * part / parts; at < end; ++at) {
            const auto scanID = static_cast<std::size_t>(scanIDs[at]);
            scanIDs[at] = ids[scanID & listMask][scanID >> listBits];
        }
    });
}

} // namespace spacehound
