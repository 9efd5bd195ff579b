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

void TreeStorage::addRoot(const std::string& path, std::int64_t modifiedNS, std::int64_t accessedNS)
{
    parents.push_back(-1);
    names.push_back(nameTable.intern(path));
    allocated.push_back(0);
    logical.push_back(0);
    modified.push_back(treeSeconds(modifiedNS));
    accessed.push_back(treeSeconds(accessedNS));
    flags.push_back(NodeFlags::directory.rawValue);
    fileCounts.push_back(0);
    directoryCounts.push_back(0);
}

void TreeStorage::append(EntryBatch& batch, std::int32_t parent, bool insidePackage)
{
    const std::size_t count = batch.size();
    const std::size_t first = nodeCount();
    const bool parentIsPackage = (flags[static_cast<std::size_t>(parent)] & NodeFlags::package.rawValue) != 0;
    const std::uint16_t inherited = insidePackage || parentIsPackage ? NodeFlags::insidePackage.rawValue : 0;
    for (auto* column : {&parents, &names, &modified, &accessed})
        column->resize(first + count);
    for (auto* column : {&allocated, &logical})
        column->resize(first + count);
    for (auto* column : {&fileCounts, &directoryCounts})
        column->resize(first + count);
    flags.resize(first + count);
    batch.nodeIndexes.resize(count);

    std::uint64_t allocatedSum = 0;
    std::uint64_t logicalSum = 0;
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
        names[node] = nameTable.intern(batch.name(entry), batch.nameHashes[entry]);
        allocated[node] = allocatedSize;
        logical[node] = logicalSize;
        modified[node] = batch.modified[entry];
        accessed[node] = batch.accessed[entry];
        flags[node] = nodeFlags;
        batch.nodeIndexes[entry] = static_cast<std::int32_t>(node);
        if (parent == 0)
            rootChildren.push_back(static_cast<std::int32_t>(node));
        allocatedSum += allocatedSize;
        logicalSum += logicalSize;
    }

    const auto files = static_cast<std::uint32_t>(batch.fileCount);
    const auto folders = static_cast<std::uint32_t>(count - static_cast<std::size_t>(batch.fileCount));
    for (std::int32_t above = parent; above >= 0; above = parents[static_cast<std::size_t>(above)]) {
        const auto at = static_cast<std::size_t>(above);
        allocated[at] += allocatedSum;
        logical[at] += logicalSum;
        fileCounts[at] += files;
        directoryCounts[at] += folders;
    }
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
