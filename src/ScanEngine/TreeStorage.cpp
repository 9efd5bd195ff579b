#include "ScanEngine/TreeStorage.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "ScanEngine/NameText.hpp"
#include "ScanEngine/NodeFlags.hpp"

namespace spacehound {
namespace {

constexpr std::int64_t nanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t referenceDateSeconds = 978'307'200; // 2001-01-01 UTC
constexpr std::size_t longestPackageExtension = 20;

constexpr std::array<std::string_view, 57> packageExtensions = {"app", "bundle", "framework", "plugin", "kext",
    "appex", "xpc", "photoslibrary", "musiclibrary", "tvlibrary", "photolibrary", "aplibrary",
    "migratedphotolibrary", "xcarchive", "xcodeproj", "xcworkspace", "playground", "pkg", "mpkg", "rtfd", "pages",
    "numbers", "key", "sparsebundle", "fcpbundle", "imovielibrary", "logicx", "band", "lrlibrary", "vmwarevm",
    "pvm", "utm", "dsym", "mdimporter", "qlgenerator", "saver", "prefpane", "component", "vst", "vst3",
    "aaxplugin", "theater", "bbprojectd", "scptd", "lpdf", "rcproject", "reality", "mlpackage", "mlmodelc",
    "docarchive", "doccarchive", "cptx", "nib", "storyboardc", "xcassets", "car", "sketch"};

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

std::uint64_t mixed(std::uint64_t value)
{
    // splitmix64's finaliser: spreads neighbouring inode numbers over the table.
    value ^= value >> 30;
    value *= 0xbf58476d1ce4e5b9ULL;
    value ^= value >> 27;
    value *= 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

// Calls operation(column, …) for each column, with the same column of every set given.
template <class Operation, class... Sets>
void forEachColumn(Operation&& operation, Sets&... sets)
{
    operation(sets.parents...);
    operation(sets.names...);
    operation(sets.allocated...);
    operation(sets.logical...);
    operation(sets.modified...);
    operation(sets.accessed...);
    operation(sets.flags...);
    operation(sets.fileCounts...);
    operation(sets.directoryCounts...);
}

} // namespace

std::int32_t treeSeconds(std::int64_t nanosecondsSince1970)
{
    // Divide before subtracting the epoch so nothing overflows near the ends of the 64-bit range, then
    // correct the quotient where the remainder would have carried it toward zero.
    std::int64_t seconds = nanosecondsSince1970 / nanosecondsPerSecond - referenceDateSeconds;
    if (seconds < 0 && nanosecondsSince1970 % nanosecondsPerSecond > 0)
        seconds += 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        seconds, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void EntryBatch::reset()
{
    nameBytes.clear();
    nameStarts.clear();
    nameLengths.clear();
    nameHashes.clear();
    nameIDs.clear();
    infos.clear();
    ownFlags.clear();
    extraFlags.clear();
    modified.clear();
    accessed.clear();
    nodeIndexes.clear();
    fileCount = 0;
}

void EntryBatch::append(std::string_view name, const EntryInfo& info)
{
    nameStarts.push_back(static_cast<std::uint32_t>(nameBytes.size()));
    nameLengths.push_back(static_cast<std::uint32_t>(name.size()));
    nameBytes.append(name);
    nameHashes.push_back(fnv1a(name.substr(0, NameTable::maximumNameLength)));
    infos.push_back(info);
    ownFlags.push_back(ownFlagsOf(name, info));
    extraFlags.push_back(0);
    modified.push_back(treeSeconds(info.modifiedNS));
    accessed.push_back(treeSeconds(std::max(info.accessedNS, info.modifiedNS)));
    if (info.kind != EntryKind::directory)
        ++fileCount;
}

bool HardlinkSet::insert(std::uint64_t device, std::uint64_t inode)
{
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    Slot& slot = m_slots[slotOf(device, inode)];
    if (slot.used)
        return false;
    slot = Slot{device, inode, true};
    ++m_count;
    return true;
}

std::size_t HardlinkSet::slotOf(std::uint64_t device, std::uint64_t inode) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = static_cast<std::size_t>(mixed(inode ^ mixed(device))) & mask;
    while (m_slots[index].used && (m_slots[index].device != device || m_slots[index].inode != inode))
        index = (index + 1) & mask;
    return index;
}

void HardlinkSet::grow()
{
    const std::size_t slotCount = std::max<std::size_t>(64, m_slots.size() * 2);
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slotCount));
    for (const Slot& slot : old) {
        if (slot.used)
            m_slots[slotOf(slot.device, slot.inode)] = slot;
    }
}

void TreeStorage::addRoot(std::int32_t pathNameID, std::int64_t modifiedNS, std::int64_t accessedNS)
{
    forEachColumn([](auto& column) { column.reserve(initialCapacity); }, *this);
    parents.push_back(-1);
    names.push_back(pathNameID);
    allocated.push_back(0);
    logical.push_back(0);
    modified.push_back(treeSeconds(modifiedNS));
    accessed.push_back(treeSeconds(accessedNS));
    flags.push_back(NodeFlags::directory.rawValue);
    fileCounts.push_back(0);
    directoryCounts.push_back(0);
}

void TreeStorage::append(EntryBatch& batch, std::int32_t parent, std::int32_t rootChild, bool insidePackage)
{
    const std::size_t count = batch.size();
    const std::size_t first = nodeCount();
    const bool parentIsPackage = (flags[static_cast<std::size_t>(parent)] & NodeFlags::package.rawValue) != 0;
    const std::uint16_t inherited = insidePackage || parentIsPackage ? NodeFlags::insidePackage.rawValue : 0;
    forEachColumn([&](auto& column) { column.resize(first + count); }, *this);
    batch.nodeIndexes.resize(count);

    std::uint64_t allocatedSum = 0;
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::size_t node = first + entry;
        const EntryInfo& info = batch.infos[entry];
        std::uint16_t nodeFlags = batch.ownFlags[entry] | batch.extraFlags[entry] | inherited;
        std::uint64_t allocatedSize = 0;
        std::uint64_t logicalSize = 0;
        if (info.kind != EntryKind::directory) {
            allocatedSize = info.allocatedSize;
            logicalSize = info.logicalSize;
            if (info.kind == EntryKind::file && info.linkCount >= 2 && !hardlinks.insert(info.device, info.inode)) {
                nodeFlags |= NodeFlags::hardlinkDuplicate.rawValue;
                allocatedSize = 0;
                logicalSize = 0;
            }
        }
        parents[node] = parent;
        names[node] = batch.nameIDs[entry];
        allocated[node] = allocatedSize;
        logical[node] = logicalSize;
        modified[node] = batch.modified[entry];
        accessed[node] = batch.accessed[entry];
        flags[node] = nodeFlags;
        batch.nodeIndexes[entry] = static_cast<std::int32_t>(node);
        if (parent == 0) {
            rootChildren.push_back(static_cast<std::int32_t>(node));
            rootChildAllocated.push_back(allocatedSize);
        }
        allocatedSum += allocatedSize;
    }
    rootAllocated += allocatedSum;
    if (rootChild >= 0)
        rootChildAllocated[static_cast<std::size_t>(rootChild)] += allocatedSum;
}

void TreeStorage::finishTotals()
{
    // A node is always recorded after its parent, so walking from the last node back completes each
    // node's totals before they are added to its parent.
    for (std::size_t node = nodeCount(); node-- > 1;) {
        const auto parent = static_cast<std::size_t>(parents[node]);
        const bool isFolder = (flags[node] & NodeFlags::directory.rawValue) != 0;
        allocated[parent] += allocated[node];
        logical[parent] += logical[node];
        fileCounts[parent] += fileCounts[node] + (isFolder ? 0 : 1);
        directoryCounts[parent] += directoryCounts[node] + (isFolder ? 1 : 0);
    }
}

TreeStorage::Preparation TreeStorage::preparationDue()
{
    if (m_isPreparing || 2 * nodeCount() < parents.capacity())
        return {};
    m_isPreparing = true;
    // Touching every page of the new columns would add their unused half to the scan's memory; the nodes
    // there now and half as many again are what the lock would otherwise fault in soon.
    return {2 * parents.capacity(), nodeCount() + nodeCount() / 2};
}

NodeColumns TreeStorage::preparedColumns(Preparation preparation)
{
    NodeColumns prepared;
    forEachColumn(
        [&](auto& column) {
            column.reserve(preparation.capacity);
            column.resize(preparation.touched); // writes those pages now rather than under the lock
            column.clear();
        },
        prepared);
    return prepared;
}

NodeColumns TreeStorage::adopt(NodeColumns&& prepared)
{
    m_isPreparing = false;
    if (prepared.parents.capacity() <= parents.capacity()) // the columns grew on their own meanwhile
        return std::move(prepared);
    NodeColumns& current = *this;
    forEachColumn([](auto& to, const auto& from) { to.assign(from.begin(), from.end()); }, prepared, current);
    std::swap(current, prepared);
    return std::move(prepared);
}

void TreeStorage::markUnreadable(std::int32_t node, const std::string& path)
{
    flags[static_cast<std::size_t>(node)] |= NodeFlags::unreadable.rawValue;
    ++inaccessibleCount;
    if (inaccessible.size() < inaccessiblePathLimit)
        inaccessible.push_back(path);
}

bool TreeStorage::isPackageExtension(std::string_view lowercased)
{
    return std::find(packageExtensions.begin(), packageExtensions.end(), lowercased) != packageExtensions.end();
}

std::size_t TreeStorage::packageExtensionCount()
{
    return packageExtensions.size();
}

bool TreeStorage::isPackageName(std::string_view name)
{
    const std::optional<std::string_view> extension = nameExtension(name);
    if (!extension || extension->empty() || extension->size() > longestPackageExtension)
        return false;
    return isPackageExtension(lowercasedExtension(*extension));
}

} // namespace spacehound
