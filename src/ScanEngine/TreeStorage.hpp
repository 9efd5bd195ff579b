#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ScanEngine/NameTable.hpp"
#include "ScanEngine/ScanProgress.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"

namespace spacehound {

// The entries of one folder as a worker read them, with everything that does not depend on the rest of
// the tree worked out before the folder is recorded. A folder is listed first, then its entries are
// examined, each with its name added to the scan's names (a large folder's by several workers at once, each
// a range, each adding to its own list of names), then settled. One per worker,
// reused for every folder: its arrays are emptied but keep their capacity, so a scan allocates nothing per
// entry here.
struct EntryBatch {
    std::string nameBytes; // the names back to back, each NUL-ended so that it can be examined as it stands
    std::vector<std::uint32_t> nameStarts;
    std::vector<std::uint32_t> nameLengths;
    std::vector<unsigned char>
        listedTypes; // the type the listing reported, for entries that cannot be examined
    std::vector<std::uint8_t> examined; // 0 where the entry vanished before it could be examined
    std::vector<std::uint64_t> nameHashes;
    std::vector<std::int32_t> nameIDs; // scan ids
    std::vector<EntryInfo> infos;
    std::vector<std::uint16_t> ownFlags; // what the entry itself says: kind, package, hidden, compressed …
    std::vector<std::uint16_t> extraFlags; // what the worker decided: excluded, otherVolume
    std::vector<std::int32_t> modified; // tree time columns
    std::vector<std::int32_t> accessed;
    std::vector<std::int32_t> nodeIndexes; // the node each entry became
    std::int64_t fileCount = 0; // entries that are not folders
    std::size_t failedCount = 0; // entries listed but not examined for another reason than vanishing

    void reset();
    void list(std::string_view name, unsigned char type);
    // Examines the listed entries first … last - 1 and adds their names for worker `worker`; threads may
    // examine ranges that do not overlap at once.
    void examine(
        int directoryFd, std::size_t first, std::size_t last, WorkerNameTableBuilder& names, int worker);
    // Once every listed entry was examined: drops those that vanished, keeping the listing order, and counts
    // the files and the entries that could not be examined.
    void settle();
    [[nodiscard]] std::size_t listedCount() const { return nameStarts.size(); }
    // Entries of a settled batch.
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

// The nodes of a running scan. Several workers record folders at once with no lock in common: each reserves
// the node numbers of a whole folder from one atomic counter and writes the nodes into columns kept in
// chunks that never move once made. A folder is recorded before its subfolders are queued, so a node's
// parent always has the smaller number. Only multiply-linked files, the root's children and unreadable
// folders take a small lock of their own.
//
// While the scan runs a folder's columns hold only its own entry (a file's sizes, a folder's own blocks) and
// the live totals are kept for the root and its children, the only ones progress shows; finish() adds every
// node to the folders above it once at the end. Recording a folder then costs the same at any depth.
class TreeStorage {
public:
    static constexpr std::size_t inaccessiblePathLimit = 500;

    TreeStorage();
    ~TreeStorage();
    TreeStorage(const TreeStorage&) = delete;
    TreeStorage& operator=(const TreeStorage&) = delete;

    // Node 0: the whole root path as its name, and its own allocated bytes and the times lstat gave (0 when
    // it failed). Called once, before any worker starts.
    void addRoot(
        std::int32_t pathNameID, std::uint64_t allocated, std::int64_t modifiedNS, std::int64_t accessedNS);
    // Every entry of the batch becomes a node below `parent`. `rootChild` is the position among the root's
    // children of the one that holds `parent` (-1 when `parent` is the root, whose children then take the
    // batch's positions); the batch's sizes go to its live total and the root's.
    void append(EntryBatch& batch, std::int32_t parent, std::int32_t rootChild, bool insidePackage);
    // Only by the worker that holds the folder.
    void markUnreadable(std::int32_t node, const std::string& path);
    // The flags of a node already recorded, read by the worker that holds it.
    [[nodiscard]] std::uint16_t flags(std::int32_t node) const;

    // For progress, from any thread.
    [[nodiscard]] std::uint64_t rootAllocated() const
    {
        return m_rootAllocated.load(std::memory_order_relaxed);
    }
    [[nodiscard]] std::int64_t inaccessibleCount() const;
    // The root's largest children so far, largest first, ties in the order recorded.
    [[nodiscard]] std::vector<ScanProgress::TopLevelItem> largestRootChildren(std::size_t limit) const;

    struct Finished {
        NodeColumns columns;
        std::vector<std::string> inaccessible; // the first 500
        std::int64_t inaccessibleCount = 0;
    };
    // Once every worker is done: the nodes in contiguous columns with every total complete, gathered on up to
    // `threadCount` threads. The storage is left empty (progress then shows no sizes).
    [[nodiscard]] Finished finish(int threadCount);

    // The folder extensions (lower case) that make a folder a package.
    [[nodiscard]] static bool isPackageExtension(std::string_view lowercased);
    [[nodiscard]] static std::size_t packageExtensionCount();
    // A folder name whose last extension (1 to 20 bytes, after a dot that is not the first byte) is one.
    [[nodiscard]] static bool isPackageName(std::string_view name);

private:
    struct Chunk;
    static constexpr unsigned chunkBits = 16; // 65,536 nodes
    static constexpr std::size_t chunkSize = std::size_t { 1 } << chunkBits;
    static constexpr std::size_t chunkLimit
        = (std::size_t { 1 } << 31) >> chunkBits; // node numbers are 32-bit

    // Makes the chunks that nodes first … last - 1 fall in, where missing.
    void makeChunks(std::size_t first, std::size_t last);
    [[nodiscard]] Chunk& chunkOf(std::size_t node) const
    {
        return *m_chunks[node >> chunkBits].load(std::memory_order_acquire);
    }

    std::atomic<std::size_t> m_nodeCount = 0;
    std::unique_ptr<std::atomic<Chunk*>[]> m_chunks; // read without a lock; owned by m_chunkOwners
    std::unique_ptr<std::unique_ptr<Chunk>[]> m_chunkOwners;
    std::mutex m_chunkMutex; // held while a chunk is made

    std::mutex m_hardlinkMutex;
    HardlinkSet m_hardlinks;

    std::atomic<std::uint64_t> m_rootAllocated = 0;
    mutable std::mutex m_liveMutex; // the root's children and the unreadable folders
    std::vector<ScanProgress::TopLevelItem> m_rootChildren; // in the order recorded; their sizes are below
    std::unique_ptr<std::atomic<std::uint64_t>[]> m_rootChildAllocated; // the live total of each, same order
    std::vector<std::string> m_inaccessible;
    std::int64_t m_inaccessibleCount = 0;
};

// Nanoseconds since 1970 as whole seconds since 2001-01-01 UTC, truncated toward zero and clamped to the
// 32-bit range (1932-12-13 … 2069-01-19); any time at all converts.
[[nodiscard]] std::int32_t treeSeconds(std::int64_t nanosecondsSince1970);

} // namespace spacehound
