/*
 * Flattens a scan tree into a list of its larger folders with a summary of the whole scan, and
 * converts that snapshot to and from JSON. Entry paths are relative to the root, which the summary
 * holds, so both are needed to rebuild a full path.
 */
#include "Persistence/ScanSnapshot.hpp"

#include <algorithm>
#include <limits>

#include "ScanEngine/ScanTree.hpp"

namespace spacehound {

ScanSnapshot ScanSnapshot::make(
    const ScanTree& tree, std::uint64_t minimumSize, std::optional<std::string> label)
{
    const std::string& root = tree.rootPath();
    // The length to cut off each path, slash included: for root "/home/a" it is 8, so
    // "/home/a/b/c" becomes "b/c". The root "/" is its own slash, hence 1.
    const std::size_t prefix = root == "/" ? 1 : root.size() + 1;
    ScanSnapshot snapshot;
    tree.walk(0, [&](std::int32_t node) {
        if (!tree.isDirectory(node) || tree.allocatedSize(node) < minimumSize)
            return false;
        const std::string path = node == 0 ? std::string() : tree.path(node);
        // Clamped while still 64 bits wide, so a count too large for the entry stays at the
        // maximum instead of wrapping.
        const auto files
            = std::clamp<std::int64_t>(tree.fileCount(node), 0, std::numeric_limits<std::uint32_t>::max());
        // The root's path is empty, and substr throws when it starts past the end, so the start is
        // capped at the length.
        snapshot.entries.push_back({ path.substr(std::min(prefix, path.size())), tree.allocatedSize(node),
            static_cast<std::uint32_t>(files) });
        return true;
    });
    // The totals come from the tree, so they also cover what the size limit kept out of the
    // entries.
    snapshot.summary = SnapshotSummary { UUID::random(), tree.scanDate(), root, tree.totalAllocated(),
        tree.totalFiles(), tree.totalDirectories(), std::move(label) };
    return snapshot;
}

void to_json(JSON& json, const ScanSnapshot::Entry& entry)
{
    json = { { "allocated", entry.allocated }, { "files", entry.files } };
    JSONField::putPath(json, "path", entry.path);
}

void from_json(const JSON& json, ScanSnapshot::Entry& entry)
{
    entry.path = JSONField::path(json, "path");
    entry.allocated = JSONField::unsignedInteger(json, "allocated");
    const std::uint64_t files = JSONField::unsignedInteger(json, "files");
    // Without this check the cast would wrap: 4294967296 files would read as 0.
    if (files > std::numeric_limits<std::uint32_t>::max())
        throw JSONDecodeError("key \"files\" is not a 32-bit count");
    entry.files = static_cast<std::uint32_t>(files);
}

void to_json(JSON& json, const ScanSnapshot& snapshot)
{
    json = { { "summary", snapshot.summary }, { "entries", snapshot.entries } };
}

void from_json(const JSON& json, ScanSnapshot& snapshot)
{
    snapshot.summary = JSONField::required(json, "summary").get<SnapshotSummary>();
    const JSON& entries = JSONField::required(json, "entries");
    if (!entries.is_array())
        throw JSONDecodeError("key \"entries\" is not an array");
    snapshot.entries = entries.get<std::vector<ScanSnapshot::Entry>>();
}

} // namespace spacehound
