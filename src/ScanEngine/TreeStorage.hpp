#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ScanEngine/NameTable.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"

namespace spacehound {

// The entries of one folder as a worker read them, with everything that does not depend on the rest of
// the tree worked out before the storage lock is taken. One per worker, reused for every folder: its
// arrays are emptied but keep their capacity, so a scan allocates nothing per entry here.
struct EntryBatch {
    std::string nameBytes; // the names back to back
    std::vector<std::uint32_t> nameStarts;
    std::vector<std::uint32_t> nameLengths;
    std::vector<std::uint64_t> nameHashes;
    std::vector<std::int32_t> nameIDs; // scan ids, filled by the worker before it records the batch
    std::vector<EntryInfo> infos;
    std::vector<std::uint16_t> ownFlags;   // what the entry itself says: kind, package, hidden, compressed …
    std::vector<std::uint16_t> extraFlags; // what the worker decided: excluded, otherVolume
    std::vector<std::int32_t> modified;    // tree time columns
    std::vector<std::int32_t> accessed;
    std::vector<std::int32_t> nodeIndexes; // the node each entry became
    std::int64_t fileCount = 0;            // entries that are not folders

    void reset();
    void append(std::string_view name, const EntryInfo& info);
    [[nodiscard]] std::size_t size() const { return infos.size(); }
    [[nodiscard]] std::string_view name(std::size_t entry) const
    {
        return std::string_view(nameBytes).substr(nameStarts[entry], nameLengths[entry]);
    }
};

// The (device, inode) pairs of multiply linked files already counted, in an open-addressing table so that
// recording one allocates nothing beyond the table's occasional doubling.
class HardlinkSet {
public:
    // True when the pair was new (and is now recorded).
    bool insert(std::uint64_t device, std::uint64_t inode);
    [[nodiscard]] std::size_t size() const { return m_count; }

private:
    struct Slot {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool used = false;
    };
    void grow();
    [[nodiscard]] std::size_t slotOf(std::uint64_t device, std::uint64_t inode) const;

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

// The columns of a scan's nodes (one entry per node, node number = index; names as scan ids of the session's
// name builder).
struct NodeColumns {
    std::vector<std::int32_t> parents;
    std::vector<std::int32_t> names;
    std::vector<std::uint64_t> allocated;
    std::vector<std::uint64_t> logical;
    std::vector<std::int32_t> modified;
    std::vector<std::int32_t> accessed;
    std::vector<std::uint16_t> flags;
    std::vector<std::uint32_t> fileCounts;
    std::vector<std::uint32_t> directoryCounts;
};

// The growing columns of a scan, the hard links already counted, the root's children and the unreadable
// folders. The scan session owns one behind its storage mutex; every member function runs under that
// mutex unless it says otherwise.
//
// While the scan runs a folder's columns hold only its own entry (a file's sizes, a folder's zeros) and
// the live totals are kept for the root and its children, the only ones progress shows; finishTotals()
// adds every node to the folders above it once at the end. Recording a folder then costs the same at any
// depth.
struct TreeStorage : NodeColumns {
    static constexpr std::size_t inaccessiblePathLimit = 500;
    static constexpr std::size_t initialCapacity = 65'536; // nodes

    HardlinkSet hardlinks;
    std::vector<std::int32_t> rootChildren;          // in the order recorded
    std::vector<std::uint64_t> rootChildAllocated;   // the live total of each, in the same order
    std::uint64_t rootAllocated = 0;                  // the live total of the root
    std::vector<std::string> inaccessible;           // the first 500
    std::int64_t inaccessibleCount = 0;

    // Node 0: the whole root path as its name, and the times lstat gave (0 when it failed).
    void addRoot(std::int32_t pathNameID, std::int64_t modifiedNS, std::int64_t accessedNS);
    // Every entry of the batch becomes a node below `parent`. `rootChild` is the position in rootChildren of
    // the root's child that holds `parent` (-1 when `parent` is the root); the batch's sizes go to its live
    // total and the root's.
    void append(EntryBatch& batch, std::int32_t parent, std::int32_t rootChild, bool insidePackage);
    // Once every folder is recorded: the sizes and counts of each node added to all folders above it.
    void finishTotals();

    // Growing the columns in place copies them into fresh memory, which a large tree cannot afford under
    // the storage lock, so the next, larger columns are made ahead by a worker outside the lock:
    // preparationDue() answers what to prepare (nothing when the columns have room or another worker is on
    // it); preparedColumns(), called outside the lock, makes empty columns of that capacity with the memory
    // the next nodes will use already touched; adopt() copies the nodes into them when they are still
    // larger and answers the columns it let go, for the worker to free outside the lock.
    struct Preparation {
        std::size_t capacity = 0; // nodes; 0 when nothing is due
        std::size_t touched = 0;
    };
    [[nodiscard]] Preparation preparationDue();
    [[nodiscard]] static NodeColumns preparedColumns(Preparation preparation);
    [[nodiscard]] NodeColumns adopt(NodeColumns&& prepared);

    void markUnreadable(std::int32_t node, const std::string& path);

    [[nodiscard]] std::size_t nodeCount() const { return parents.size(); }

    // The folder extensions (lower case) that make a folder a package.
    [[nodiscard]] static bool isPackageExtension(std::string_view lowercased);
    [[nodiscard]] static std::size_t packageExtensionCount();
    // A folder name whose last extension (1 to 20 bytes, after a dot that is not the first byte) is one.
    [[nodiscard]] static bool isPackageName(std::string_view name);

private:
    bool m_isPreparing = false;
};

// Nanoseconds since 1970 as whole seconds since 2001-01-01 UTC, truncated toward zero and clamped to the
// 32-bit range (1932-12-13 … 2069-01-19); any time at all converts.
[[nodiscard]] std::int32_t treeSeconds(std::int64_t nanosecondsSince1970);

} // namespace spacehound
