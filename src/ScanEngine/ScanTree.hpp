#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ScanEngine/FileKind.hpp"
#include "ScanEngine/NameTable.hpp"
#include "ScanEngine/NodeFlags.hpp"
#include "ScanEngine/ScanOptions.hpp"
#include "ScanEngine/VolumeInfo.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

class SearchIndex;

// The unchanging result of one scan: every file, folder and link under the root as parallel columns
// indexed by a 32-bit node number (the root is 0), with interned names and a child index sorted largest
// first. Built once by the scan session; afterwards any thread may read it without locks. Only the
// search-index slot changes, under its own mutex.
class ScanTree {
public:
    // What the scan hands over; the child index is built from it.
    struct Contents {
        std::string rootPath;
        ScanOptions options;
        Date scanDate;
        double duration = 0;
        std::optional<VolumeInfo> volume;
        NameTable names;
        std::vector<std::string> inaccessiblePaths; // the first 500 items that could not be read
        std::int64_t inaccessibleCount = 0;
        std::vector<std::int32_t> parents; // -1 for the root
        std::vector<std::int32_t> nameIDs;
        // A folder's: its own blocks and the sum below it, as du counts them; 0 for a folder not entered
        // (excluded, another volume).
        std::vector<std::uint64_t> allocated;
        std::vector<std::uint64_t> logical; // a folder's: the sum below it (its own listing not counted)
        std::vector<std::int32_t> modified; // whole seconds since 2001-01-01 UTC
        std::vector<std::int32_t> accessed; // never before `modified`, except at the root
        std::vector<std::uint16_t> flagBits;
        std::vector<std::uint32_t> fileCounts; // non-folder nodes below a folder
        std::vector<std::uint32_t> directoryCounts; // folder nodes below a folder, itself not counted
    };

    // What a subtree holds beyond its sizes ("files" are nodes that are not folders).
    struct SubtreeDetails {
        std::uint64_t compressionSavings = 0;
        std::int64_t compressedFiles = 0;
        std::int64_t cloneFiles = 0;
        std::uint64_t cloneBytes = 0;
        std::int64_t hardlinkDuplicates = 0;
        std::int64_t unreadableFolders = 0;
        std::int64_t otherVolumes = 0;

        friend bool operator==(const SubtreeDetails&, const SubtreeDetails&) = default;
    };

    explicit ScanTree(Contents contents);
    ~ScanTree();
    ScanTree(const ScanTree&) = delete;
    ScanTree& operator=(const ScanTree&) = delete;

    // The child index: for each node, its children grouped (childStart has one entry more than there are
    // nodes), each group larger allocated size first, then smaller node number first.
    struct ChildIndex {
        std::vector<std::int32_t> childStart;
        std::vector<std::int32_t> childList;
    };
    [[nodiscard]] static ChildIndex buildChildIndex(
        std::span<const std::int32_t> parents, std::span<const std::uint64_t> allocated);

    // Stored fields.
    [[nodiscard]] const std::string& rootPath() const { return m_contents.rootPath; }
    [[nodiscard]] const ScanOptions& options() const { return m_contents.options; }
    [[nodiscard]] Date scanDate() const { return m_contents.scanDate; }
    [[nodiscard]] double duration() const { return m_contents.duration; }
    [[nodiscard]] const std::optional<VolumeInfo>& volume() const { return m_contents.volume; }
    [[nodiscard]] const NameTable& names() const { return m_contents.names; }
    [[nodiscard]] const std::vector<std::string>& inaccessiblePaths() const
    {
        return m_contents.inaccessiblePaths;
    }
    [[nodiscard]] std::int64_t inaccessibleCount() const { return m_contents.inaccessibleCount; }

    // Columns, for readers that go through many nodes.
    [[nodiscard]] const std::vector<std::int32_t>& parents() const { return m_contents.parents; }
    [[nodiscard]] const std::vector<std::int32_t>& nameIDs() const { return m_contents.nameIDs; }
    [[nodiscard]] const std::vector<std::uint64_t>& allocated() const { return m_contents.allocated; }
    [[nodiscard]] const std::vector<std::uint64_t>& logical() const { return m_contents.logical; }
    [[nodiscard]] const std::vector<std::int32_t>& modified() const { return m_contents.modified; }
    [[nodiscard]] const std::vector<std::int32_t>& accessed() const { return m_contents.accessed; }
    [[nodiscard]] const std::vector<std::uint16_t>& flagBits() const { return m_contents.flagBits; }
    [[nodiscard]] const std::vector<std::uint32_t>& fileCounts() const { return m_contents.fileCounts; }
    [[nodiscard]] const std::vector<std::uint32_t>& directoryCounts() const
    {
        return m_contents.directoryCounts;
    }
    [[nodiscard]] const std::vector<std::int32_t>& childStart() const { return m_children.childStart; }
    [[nodiscard]] const std::vector<std::int32_t>& childList() const { return m_children.childList; }

    // Accessors of one node (0 <= node < nodeCount(); anything else is a caller error).
    // The name as bytes: for the root the last component of the root path, or for "/" the volume's name
    // (the platform's default name without one).
    [[nodiscard]] std::string name(std::int32_t node) const;
    [[nodiscard]] std::string path(std::int32_t node) const; // bytes, ready for the file system
    [[nodiscard]] std::string url(std::int32_t node) const; // file URL, ending in "/" for a folder
    [[nodiscard]] std::int32_t nameID(std::int32_t node) const { return m_contents.nameIDs[index(node)]; }
    [[nodiscard]] std::optional<std::int32_t> parent(std::int32_t node) const;
    [[nodiscard]] std::span<const std::int32_t> children(std::int32_t node) const;
    [[nodiscard]] std::int64_t childCount(std::int32_t node) const
    {
        return static_cast<std::int64_t>(children(node).size());
    }
    [[nodiscard]] NodeFlags flags(std::int32_t node) const
    {
        return NodeFlags(m_contents.flagBits[index(node)]);
    }
    [[nodiscard]] bool isDirectory(std::int32_t node) const
    {
        return flags(node).contains(NodeFlags::directory);
    }
    [[nodiscard]] std::uint64_t allocatedSize(std::int32_t node) const
    {
        return m_contents.allocated[index(node)];
    }
    [[nodiscard]] std::uint64_t logicalSize(std::int32_t node) const
    {
        return m_contents.logical[index(node)];
    }
    [[nodiscard]] std::int64_t fileCount(std::int32_t node) const;
    [[nodiscard]] std::int64_t directoryCount(std::int32_t node) const
    {
        return m_contents.directoryCounts[index(node)];
    }
    [[nodiscard]] Date modifiedDate(std::int32_t node) const;
    [[nodiscard]] Date lastUsedDate(std::int32_t node) const;
    [[nodiscard]] FileKind kind(std::int32_t node) const;

    // The node at a path (bytes, compared byte for byte), or absent outside the root or when a name on
    // the way is not there.
    [[nodiscard]] std::optional<std::int32_t> node(std::string_view atPath) const;
    [[nodiscard]] std::optional<std::int32_t> child(std::string_view named, std::int32_t of) const;

    [[nodiscard]] std::uint64_t totalAllocated() const { return allocatedSize(0); }
    [[nodiscard]] std::uint64_t totalLogical() const { return logicalSize(0); }
    [[nodiscard]] std::int64_t totalFiles() const { return fileCount(0); }
    [[nodiscard]] std::int64_t totalDirectories() const { return directoryCount(0); }
    [[nodiscard]] std::int32_t nodeCount() const
    {
        return static_cast<std::int32_t>(m_contents.parents.size());
    }
    // 50 bytes per node for the columns and the child index, plus the names.
    [[nodiscard]] std::int64_t memoryFootprint() const;

    // Walks. Each uses an explicit stack (no recursion) and visits a folder's children smallest first,
    // each subtree completely before the next sibling.
    // Calls `visit` for the start node and for every node below a node for which it returned true.
    void walk(std::int32_t from, const std::function<bool(std::int32_t)>& visit) const;
    // Calls `body` for every non-folder node below `under` (or `under` itself when it is a file), without
    // looking inside excluded and other-volume folders.
    void forEachFile(std::int32_t under, const std::function<void(std::int32_t)>& body) const;
    // At most `limit` non-folder nodes of the subtree, largest first (of equal sizes, the first met).
    [[nodiscard]] std::vector<std::int32_t> largestFiles(std::int32_t under, std::size_t limit) const;
    [[nodiscard]] SubtreeDetails details(std::int32_t under) const;
    // The root first, then each folder down to the node, which is last.
    [[nodiscard]] std::vector<std::int32_t> ancestry(std::int32_t node) const;
    [[nodiscard]] std::int64_t depth(std::int32_t node) const;
    // True when `ancestor` is the node or lies on its parent chain; false for a negative node.
    [[nodiscard]] bool isAncestor(std::int32_t ancestor, std::int32_t of) const;

    // The name-search index, built once, on first use; callers that ask while it is being built wait for
    // it. Any thread may call.
    [[nodiscard]] std::shared_ptr<const SearchIndex> searchIndex() const;
    [[nodiscard]] bool hasSearchIndex() const;

private:
    [[nodiscard]] static std::size_t index(std::int32_t node) { return static_cast<std::size_t>(node); }

    Contents m_contents;
    ChildIndex m_children;
    mutable std::once_flag m_searchIndexOnce;
    mutable std::mutex m_searchIndexMutex;
    mutable std::shared_ptr<const SearchIndex> m_searchIndexCache;
};

} // namespace spacehound
