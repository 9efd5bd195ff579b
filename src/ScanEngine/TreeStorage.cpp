/*
 * Records the nodes of a running scan from several threads and turns them into flat columns with
 * folder totals at the end. A folder's entries are listed into an EntryBatch, examined in ranges,
 * settled and then appended, which gives them consecutive node numbers in chunks that never move
 * while other threads work. Appending also counts multiply-linked files once and keeps live totals
 * for the root and its children. addRoot must come first, a parent must be appended before its
 * children, and finish runs after the last append.
 */
#include "ScanEngine/TreeStorage.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "ScanEngine/NameText.hpp"
#include "ScanEngine/NodeFlags.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {
namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
// The length of "migratedphotolibrary", the longest entry below; isPackageName rejects longer
// extensions unread, so a longer entry would need this raised.
constexpr std::size_t longestPackageExtension = 20;

// Entries are lowercase and without the dot, because they are compared with an already lowercased
// extension. The array size must equal the number of entries: a larger one would add empty strings
// and raise packageExtensionCount.
constexpr std::array<std::string_view, 57> packageExtensions = { "app", "bundle", "framework", "plugin",
    "kext", "appex", "xpc", "photoslibrary", "musiclibrary", "tvlibrary", "photolibrary", "aplibrary",
    "migratedphotolibrary", "xcarchive", "xcodeproj", "xcworkspace", "playground", "pkg", "mpkg", "rtfd",
    "pages", "numbers", "key", "sparsebundle", "fcpbundle", "imovielibrary", "logicx", "band", "lrlibrary",
    "vmwarevm", "pvm", "utm", "dsym", "mdimporter", "qlgenerator", "saver", "prefpane", "component", "vst",
    "vst3", "aaxplugin", "theater", "bbprojectd", "scptd", "lpdf", "rcproject", "reality", "mlpackage",
    "mlmodelc", "docarchive", "doccarchive", "cptx", "nib", "storyboardc", "xcassets", "car", "sketch" };

// The flags that follow from the entry alone; those that depend on where it lies are added by
// append. Only a directory can be a package, so a plain file named "a.pkg" gets no package flag.
std::uint16_t ownFlagsOf(std::string_view name, const EntryInfo& info)
{
    NodeFlags flags;
    if (info.kind == EntryKind::directory) {
        flags.insert(NodeFlags::directory);
        if (TreeStorage::isPackageName(name))
            flags.insert(NodeFlags::package);
    } else if (info.kind == EntryKind::symlink) {
        flags.insert(NodeFlags::symlink);
    }
    if (name.starts_with('.') || info.isHiddenFlag())
        flags.insert(NodeFlags::hidden);
    if (info.isCompressed())
        flags.insert(NodeFlags::compressed);
    if (info.isDataless())
        flags.insert(NodeFlags::dataless);
    if (info.mayShareBlocks)
        flags.insert(NodeFlags::clone);
    return flags.rawValue;
}

// Marks folders whose own blocks append leaves out of the totals.
constexpr std::uint16_t notEntered = NodeFlags::excluded.rawValue | NodeFlags::otherVolume.rawValue;

// Needed because slotOf keeps only the low bits of the result. Each step can be undone, so
// different values stay different.
std::uint64_t mixed(std::uint64_t value)
{
    // splitmix64's finaliser: spreads neighbouring inode numbers over the table.
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

} // namespace

// Seconds since the start of 2001, with any fraction dropped toward zero. Half a second before
// 2001 the division and subtraction give -1, and the positive remainder raises it to 0, the whole
// part of -0.5.
std::int32_t treeSeconds(std::int64_t nanosecondsSince1970)
{
    // Divide before subtracting the epoch so nothing overflows near the ends of the 64-bit range, then
    // correct the quotient where the remainder would have carried it toward zero.
    std::int64_t seconds = nanosecondsSince1970 / nanosecondsPerSecond - secondsFrom1970To2001;
    if (seconds < 0 && nanosecondsSince1970 % nanosecondsPerSecond > 0)
        seconds += 1;
    // Times more than about 68 years from 2001 do not fit in 32 bits and stop at the nearest end
    // rather than wrapping.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        seconds, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Clears the columns without giving up their memory, so one batch can serve folder after folder.
// The two counts must return to 0 because settle adds to them.
void EntryBatch::reset()
{
    nameBytes.clear();
    nameStarts.clear();
    nameLengths.clear();
    listedTypes.clear();
    examined.clear();
    nameHashes.clear();
    nameIDs.clear();
    infos.clear();
    ownFlags.clear();
    extraFlags.clear();
    modified.clear();
    accessed.clear();
    nodeIndexes.clear();
    fileCount = 0;
    failedCount = 0;
}

// Names are kept as offsets, since the byte array may move while it grows, and each ends in a 0
// byte so that examine can pass it on as a C string. Listing "a" and then "bc" gives starts 0 and
// 2 and lengths 1 and 2. All listing must be done before any range is examined.
void EntryBatch::list(std::string_view name, unsigned char type)
{
    nameStarts.push_back(static_cast<std::uint32_t>(nameBytes.size()));
    nameLengths.push_back(static_cast<std::uint32_t>(name.size()));
    nameBytes.append(name);
    nameBytes.push_back('\0');
    listedTypes.push_back(type);
    // The rest is filled in when the entry is examined, perhaps by another thread: sized now so that nothing
    // moves then.
    examined.push_back(0);
    infos.emplace_back();
    nameHashes.push_back(0);
    nameIDs.push_back(0);
    ownFlags.push_back(0);
    extraFlags.push_back(0);
    modified.push_back(0);
    accessed.push_back(0);
}

// Handles the entries from first up to but not including last. Threads may share a batch when
// their ranges do not overlap, as each entry writes only its own slots; every thread passes its
// own worker number to the name builder.
void EntryBatch::examine(
    int directoryFd, std::size_t first, std::size_t last, WorkerNameTableBuilder& names, int worker)
{
    for (std::size_t entry = first; entry < last; ++entry) {
        EntryInfo& info = infos[entry];
        // An entry that could not be examined keeps its 0 mark, and settle drops it.
        if (!BulkDirectoryReader::examine(
                directoryFd, nameBytes.data() + nameStarts[entry], listedTypes[entry], info))
            continue;
        examined[entry] = 1;
        const std::string_view entryName = name(entry);
        // The hash covers at most maximumNameLength bytes, so longer names that agree up to there
        // hash alike.
        nameHashes[entry] = fnv1a(entryName.substr(0, NameTable::maximumNameLength));
        nameIDs[entry] = names.add(worker, entryName, nameHashes[entry]);
        ownFlags[entry] = ownFlagsOf(entryName, info);
        modified[entry] = treeSeconds(info.modifiedNS);
        // An access time older than the modification time is raised to it, so accessed is never
        // the earlier of the two.
        accessed[entry] = treeSeconds(std::max(info.accessedNS, info.modifiedNS));
    }
}

// Closes the gaps left by entries that were not examined, keeping the order. Of three entries with
// the second unexamined, the third moves to position 1 and two remain. Name bytes stay where they
// are, since the starts still point at them; listedTypes and examined are not moved, so they no
// longer line up with the entries. Call it once, after every range has been examined.
void EntryBatch::settle()
{
    std::size_t kept = 0;
    for (std::size_t entry = 0; entry < listedCount(); ++entry) {
        if (examined[entry] == 0)
            continue;
        if (kept != entry) {
            nameStarts[kept] = nameStarts[entry];
            nameLengths[kept] = nameLengths[entry];
            infos[kept] = infos[entry];
            nameHashes[kept] = nameHashes[entry];
            nameIDs[kept] = nameIDs[entry];
            ownFlags[kept] = ownFlags[entry];
            modified[kept] = modified[entry];
            accessed[kept] = accessed[entry];
        }
        // Symbolic links and other special entries count as files here, as they do in finish.
        if (infos[kept].kind != EntryKind::directory)
            ++fileCount;
        if (infos[kept].errorCode != 0)
            ++failedCount;
        ++kept;
    }
    nameStarts.resize(kept);
    nameLengths.resize(kept);
    infos.resize(kept);
    nameHashes.resize(kept);
    nameIDs.resize(kept);
    ownFlags.resize(kept);
    // Only cut to length, not moved: list sets these flags to 0 and examine leaves them so. Flags
    // set before this point would not follow their entries.
    extraFlags.resize(kept);
    modified.resize(kept);
    accessed.resize(kept);
}

// True the first time a device and inode pair is seen, false for every repeat. The device belongs
// to the key because inode numbers are unique only within one file system.
bool HardlinkSet::insert(std::uint64_t device, std::uint64_t inode)
{
    // Keeps the table at most half full, so slotOf meets a free slot and ends. The first insert
    // grows it from 0 to 64 slots, and the 33rd pair, with 2 * 33 = 66 > 64, to 128.
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    Slot& slot = m_slots[slotOf(device, inode)];
    if (slot.used)
        return false;
    slot = Slot { device, inode, true };
    ++m_count;
    return true;
}

// Finds the slot that holds the pair or, when it is new, the free slot where it belongs, trying
// the next slot while another pair is in the way. Pairs are never removed singly, so a free slot
// proves that the pair is absent.
std::size_t HardlinkSet::slotOf(std::uint64_t device, std::uint64_t inode) const
{
    // The mask works as a remainder only because the slot count is a power of two; the table must
    // not be empty here.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = static_cast<std::size_t>(mixed(inode ^ mixed(device))) & mask;
    while (m_slots[index].used && (m_slots[index].device != device || m_slots[index].inode != inode))
        index = (index + 1) & mask;
    return index;
}

void HardlinkSet::grow()
{
    const std::size_t slotCount = std::max<std::size_t>(64, m_slots.size() * 2);
    // The new table has to be in place before the loop, because slotOf searches m_slots. Each pair
    // is placed afresh, since its position depends on the table's size.
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slotCount));
    for (const Slot& slot : old) {
        if (slot.used)
            m_slots[slotOf(slot.device, slot.inode)] = slot;
    }
}

// One chunk of every column; the arrays are left unwritten until their nodes are recorded.
struct TreeStorage::Chunk {
    // A separate array for each column lets finish free one column's part while other threads
    // still copy theirs.
    template <class T> using Part = std::unique_ptr<T[]>;
    template <class T> static Part<T> part() { return std::make_unique_for_overwrite<T[]>(chunkSize); }
    Part<std::int32_t> parents = part<std::int32_t>();
    Part<std::int32_t> names = part<std::int32_t>();
    Part<std::uint64_t> allocated = part<std::uint64_t>();
    Part<std::uint64_t> logical = part<std::uint64_t>();
    Part<std::int32_t> modified = part<std::int32_t>();
    Part<std::int32_t> accessed = part<std::int32_t>();
    Part<std::uint16_t> flags = part<std::uint16_t>();
};

// Both pointer arrays get their full length at once and start out null, so threads can read them
// while chunks are added; the chunks themselves are made when first needed.
TreeStorage::TreeStorage()
    : m_chunks(std::make_unique<std::atomic<Chunk*>[]>(chunkLimit))
    , m_chunkOwners(std::make_unique<std::unique_ptr<Chunk>[]>(chunkLimit))
{
}

// Defined here because destroying the owners needs the complete Chunk type.
TreeStorage::~TreeStorage() = default;

// Makes sure the chunks for nodes first up to but not including last exist; last must be greater
// than first. Threads whose ranges meet in one chunk may both arrive here, so the pointer is
// checked again under the lock and only one of them creates it.
void TreeStorage::makeChunks(std::size_t first, std::size_t last)
{
    for (std::size_t chunk = first >> chunkBits; chunk <= (last - 1) >> chunkBits; ++chunk) {
        if (m_chunks[chunk].load(std::memory_order_acquire) != nullptr)
            continue;
        const std::lock_guard lock(m_chunkMutex);
        if (m_chunks[chunk].load(std::memory_order_relaxed) != nullptr)
            continue;
        m_chunkOwners[chunk] = std::make_unique<Chunk>();
        // Release pairs with the acquire load above: a thread that sees the pointer also sees the
        // chunk's finished arrays.
        m_chunks[chunk].store(m_chunkOwners[chunk].get(), std::memory_order_release);
    }
}

// Records the root as node 0 and must run before any append. Its blocks are stored here but stay
// out of the live total until its entries are appended.
void TreeStorage::addRoot(
    std::int32_t pathNameID, std::uint64_t allocated, std::int64_t modifiedNS, std::int64_t accessedNS)
{
    makeChunks(0, 1);
    m_nodeCount.store(1);
    Chunk& chunk = chunkOf(0);
    // Marks the node without a parent; the summing in finish stops before it, so -1 is never used
    // as an index.
    chunk.parents[0] = -1;
    chunk.names[0] = pathNameID;
    chunk.allocated[0] = allocated;
    chunk.logical[0] = 0;
    chunk.modified[0] = treeSeconds(modifiedNS);
    chunk.accessed[0] = treeSeconds(accessedNS);
    // The root gets no package flag whatever its name, so its children do not inherit
    // insidePackage from it.
    chunk.flags[0] = NodeFlags::directory.rawValue;
}

// Records a settled batch as the children of parent, which must already be a node. rootChild is
// the position, among the root's children, of the one this folder is or lies under, and is
// negative when there is none. Several threads may append different batches at once.
void TreeStorage::append(EntryBatch& batch, std::int32_t parent, std::int32_t rootChild, bool insidePackage)
{
    // The root's own blocks join the live total once the root is read, so nothing shows before the scan.
    if (parent == 0)
        m_rootAllocated.fetch_add(chunkOf(0).allocated[0], std::memory_order_relaxed);
    const std::size_t count = batch.size();
    batch.nodeIndexes.resize(count);
    // Comes after the root's blocks are added and nodeIndexes is resized, so an empty root still
    // shows its own size and the caller gets an empty list.
    if (count == 0)
        return;
    // One atomic step reserves a run of numbers for the whole batch, so siblings are consecutive
    // and come after their parent. finish depends on that order.
    const std::size_t first = m_nodeCount.fetch_add(count, std::memory_order_relaxed);
    makeChunks(first, first + count);
    const bool parentIsPackage = (flags(parent) & NodeFlags::package.rawValue) != 0;
    const std::uint16_t inherited = insidePackage || parentIsPackage ? NodeFlags::insidePackage.rawValue : 0;
    // Taken at the first multiply-linked file, if any, and kept for the rest of the folder.
    std::unique_lock hardlinkLock(m_hardlinkMutex, std::defer_lock);

    std::uint64_t allocatedSum = 0;
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::size_t node = first + entry;
        const EntryInfo& info = batch.infos[entry];
        std::uint16_t nodeFlags = batch.ownFlags[entry] | batch.extraFlags[entry] | inherited;
        std::uint64_t allocatedSize = 0;
        std::uint64_t logicalSize = 0;
        if (info.kind == EntryKind::directory) {
            // A folder's own blocks (its list of entries) take space too, as every Linux disk tool counts
            // them; a folder that is not entered (excluded, on another volume) counts nothing.
            if ((batch.extraFlags[entry] & notEntered) == 0)
                allocatedSize = info.allocatedSize;
        } else {
            allocatedSize = info.allocatedSize;
            logicalSize = info.logicalSize;
            // Only regular files with at least two links are looked up, which spares most files
            // the shared set. The first link recorded keeps its sizes and later ones get 0: two
            // links to a 4'096-byte file add 4'096, not 8'192.
            if (info.kind == EntryKind::file && info.linkCount >= 2) {
                if (!hardlinkLock.owns_lock())
                    hardlinkLock.lock();
                if (!m_hardlinks.insert(info.device, info.inode)) {
                    nodeFlags |= NodeFlags::hardlinkDuplicate.rawValue;
                    allocatedSize = 0;
                    logicalSize = 0;
                }
            }
        }
        Chunk& chunk = chunkOf(node);
        // The low bits give the place inside the chunk and the high bits choose the chunk. With
        // chunks of 1'024 nodes, node 2'050 would be place 2 of chunk 2.
        const std::size_t at = node & (chunkSize - 1);
        chunk.parents[at] = parent;
        chunk.names[at] = batch.nameIDs[entry];
        chunk.allocated[at] = allocatedSize;
        chunk.logical[at] = logicalSize;
        chunk.modified[at] = batch.modified[entry];
        chunk.accessed[at] = batch.accessed[entry];
        chunk.flags[at] = nodeFlags;
        // Tells the caller each entry's node, which it needs as the parent when a subfolder's own
        // batch is appended.
        batch.nodeIndexes[entry] = static_cast<std::int32_t>(node);
        allocatedSum += allocatedSize;
    }
    // Released before the live lock is taken, so the two are never held together here.
    if (hardlinkLock.owns_lock())
        hardlinkLock.unlock();
    if (parent == 0) {
        // The root is read once, by one worker, before any of its subfolders is queued.
        auto totals = std::make_unique<std::atomic<std::uint64_t>[]>(count);
        std::vector<ScanProgress::TopLevelItem> children(count);
        for (std::size_t entry = 0; entry < count; ++entry) {
            // A child's live total starts with its own size; batches from below it add theirs
            // later. A folder with 4'096 of its own and a batch of 8'192 shows 12'288.
            totals[entry].store(chunkOf(first + entry).allocated[(first + entry) & (chunkSize - 1)],
                std::memory_order_relaxed);
            children[entry].name = batch.name(entry);
            children[entry].isDirectory = batch.infos[entry].kind == EntryKind::directory;
        }
        // Names and totals are swapped in together, so largestRootChildren never sees lists of
        // different lengths.
        const std::lock_guard lock(m_liveMutex);
        m_rootChildren = std::move(children);
        m_rootChildAllocated = std::move(totals);
    } else if (rootChild >= 0) {
        // Needs no lock: the array was set up when the root was appended and stays until finish,
        // and the totals in it are atomic.
        m_rootChildAllocated[static_cast<std::size_t>(rootChild)].fetch_add(
            allocatedSum, std::memory_order_relaxed);
    }
    m_rootAllocated.fetch_add(allocatedSum, std::memory_order_relaxed);
}

std::uint16_t TreeStorage::flags(std::int32_t node) const
{
    const auto at = static_cast<std::size_t>(node);
    return chunkOf(at).flags[at & (chunkSize - 1)];
}

// The flag is changed outside the lock, so no other thread may be using this node's flags at that
// moment. The count goes on rising after the list of paths has reached its limit.
void TreeStorage::markUnreadable(std::int32_t node, const std::string& path)
{
    const auto at = static_cast<std::size_t>(node);
    chunkOf(at).flags[at & (chunkSize - 1)] |= NodeFlags::unreadable.rawValue;
    const std::lock_guard lock(m_liveMutex);
    ++m_inaccessibleCount;
    if (m_inaccessible.size() < inaccessiblePathLimit)
        m_inaccessible.push_back(path);
}

std::int64_t TreeStorage::inaccessibleCount() const
{
    const std::lock_guard lock(m_liveMutex);
    return m_inaccessibleCount;
}

std::vector<ScanProgress::TopLevelItem> TreeStorage::largestRootChildren(std::size_t limit) const
{
    const std::lock_guard lock(m_liveMutex);
    // The largest by bounded insertion, each after those of equal size (ties keep the recorded order), so a
    // root with very many children is answered quickly.
    std::vector<std::uint64_t> sizes(m_rootChildren.size());
    // The totals are copied first because workers keep adding to them; sorting by changing values
    // could give an order that does not match the sizes shown.
    for (std::size_t child = 0; child < sizes.size(); ++child)
        sizes[child] = m_rootChildAllocated[child].load(std::memory_order_relaxed);
    std::vector<std::size_t> largest; // positions among the root's children
    for (std::size_t child = 0; child < sizes.size(); ++child) {
        const std::uint64_t size = sizes[child];
        if (largest.size() == limit && size <= sizes[largest.back()])
            continue;
        auto place = largest.end();
        // Stops behind an equal size, which keeps ties in order. For sizes 5, 9, 9, 7 and a limit
        // of 2, the list goes from 0 to 1, 0 and then 1, 2, and the 7 is skipped.
        while (place != largest.begin() && sizes[*(place - 1)] < size)
            --place;
        largest.insert(place, child);
        if (largest.size() > limit)
            largest.pop_back();
    }
    std::vector<ScanProgress::TopLevelItem> items;
    for (const std::size_t child : largest) {
        items.push_back(m_rootChildren[child]);
        items.back().bytes = sizes[child];
    }
    return items;
}

// Hands over everything recorded and leaves the storage empty. No append or markUnreadable may
// still be running, since chunks are read and freed here without a lock.
TreeStorage::Finished TreeStorage::finish(int threadCount)
{
    Finished finished;
    {
        const std::lock_guard lock(m_liveMutex);
        m_rootChildren.clear();
        m_rootChildAllocated.reset();
        finished.inaccessible = std::move(m_inaccessible);
        finished.inaccessibleCount = std::exchange(m_inaccessibleCount, 0);
        m_rootAllocated.store(0, std::memory_order_relaxed);
    }
    const std::size_t count = m_nodeCount.exchange(0);
    // Rounds up so that a partly filled last chunk is included: with chunks of 1'024, 2'500 nodes
    // take 3 chunks, of which the last holds 452.
    const std::size_t chunkCount = (count + chunkSize - 1) >> chunkBits;
    NodeColumns& columns = finished.columns;
    // Each column is gathered by one thread, which frees the chunks' part of it as it goes.
    const auto gather = [&](auto whole, auto part) {
        // The member pointers pick one column and its matching chunk array. Each task touches a
        // different column, so the tasks need no locking among themselves.
        auto& column = columns.*whole;
        column.resize(count);
        for (std::size_t chunk = 0; chunk < chunkCount; ++chunk) {
            auto& from = m_chunks[chunk].load(std::memory_order_relaxed)->*part;
            const std::size_t length = std::min(chunkSize, count - (chunk << chunkBits));
            std::copy_n(from.get(), length, column.begin() + static_cast<std::ptrdiff_t>(chunk << chunkBits));
            from.reset();
        }
    };
    // Nine tasks: seven columns to gather and two count columns to fill with zeros. A new column
    // needs its own case and a higher number here.
    boundedConcurrentFor(9, threadCount, [&](std::size_t which) {
        switch (which) {
        case 0:
            gather(&NodeColumns::parents, &Chunk::parents);
            break;
        case 1:
            gather(&NodeColumns::names, &Chunk::names);
            break;
        case 2:
            gather(&NodeColumns::allocated, &Chunk::allocated);
            break;
        case 3:
            gather(&NodeColumns::logical, &Chunk::logical);
            break;
        case 4:
            gather(&NodeColumns::modified, &Chunk::modified);
            break;
        case 5:
            gather(&NodeColumns::accessed, &Chunk::accessed);
            break;
        case 6:
            gather(&NodeColumns::flags, &Chunk::flags);
            break;
        case 7:
            columns.fileCounts.assign(count, 0);
            break;
        default:
            columns.directoryCounts.assign(count, 0);
            break;
        }
    });
    // The arrays are already freed; this drops the empty chunks and clears the pointers, so
    // makeChunks would build new ones rather than use them.
    for (std::size_t chunk = 0; chunk < chunkCount; ++chunk) {
        m_chunks[chunk].store(nullptr, std::memory_order_relaxed);
        m_chunkOwners[chunk].reset();
    }
    // Forgotten along with the nodes, or files recorded later would be taken for duplicates of
    // these.
    m_hardlinks = HardlinkSet();

    // A node is always recorded after its parent, so walking from the last node back completes each node's
    // totals before they are added to its parent.
    for (std::size_t node = count; node-- > 1;) {
        const auto parent = static_cast<std::size_t>(columns.parents[node]);
        const bool isFolder = (columns.flags[node] & NodeFlags::directory.rawValue) != 0;
        columns.allocated[parent] += columns.allocated[node];
        columns.logical[parent] += columns.logical[node];
        // A child brings the files counted below it plus itself when it is not a folder. For a
        // root holding one folder with one file, the file gives the folder 1, and the folder then
        // gives the root 1 file and 1 directory.
        columns.fileCounts[parent] += columns.fileCounts[node] + (isFolder ? 0 : 1);
        columns.directoryCounts[parent] += columns.directoryCounts[node] + (isFolder ? 1 : 0);
    }
    return finished;
}

// Compares exactly, so the caller must pass the extension in lowercase and without its dot.
bool TreeStorage::isPackageExtension(std::string_view lowercased)
{
    return std::find(packageExtensions.begin(), packageExtensions.end(), lowercased)
        != packageExtensions.end();
}

std::size_t TreeStorage::packageExtensionCount()
{
    return packageExtensions.size();
}

bool TreeStorage::isPackageName(std::string_view name)
{
    const std::optional<std::string_view> extension = nameExtension(name);
    // The length is checked before lowercasing, so a long extension costs no conversion. An
    // extension such as "APP" goes on and matches as "app".
    if (!extension || extension->empty() || extension->size() > longestPackageExtension)
        return false;
    return isPackageExtension(lowercasedExtension(*extension));
}

} // namespace spacehound
