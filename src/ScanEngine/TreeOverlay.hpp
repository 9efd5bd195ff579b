#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace spacehound {

class ScanTree;

// Hides the nodes of one finished ScanTree that went to the Trash and takes their sizes and file counts
// off every folder above them, so the pages show the disk as it is after a cleanup without scanning again.
// A plain value with no reference to the tree: every operation takes the tree it was built over, and the
// overlay means nothing for another tree. The scan model keeps one beside its tree, on the main thread.
struct TreeOverlay {
    std::unordered_set<std::int32_t> hidden;
    // Bytes and files to take off each folder: the sums of what hidden nodes strictly below it recorded.
    // Entries that fall to 0 stay.
    std::unordered_map<std::int32_t, std::uint64_t> subtracted;
    std::unordered_map<std::int32_t, std::int64_t> subtractedFiles;
    // What each hidden node took off its ancestors when it was hidden (its effective size and files then),
    // so that unhiding gives back exactly that and nothing is ever taken off twice.
    std::unordered_map<std::int32_t, std::uint64_t> hiddenSizes;
    std::unordered_map<std::int32_t, std::int64_t> hiddenFiles;
    // Raised by every hide or unhide that changes something; views key their caches on it.
    std::int64_t revision = 0;

    // Hides the node at `path`. Nothing changes for a path outside the tree, a hidden node or a node below
    // one.
    void hide(std::string_view path, const ScanTree& tree);
    // Shows the node at `path` again; nodes hidden inside it stay hidden. Nothing changes unless that
    // node itself is hidden.
    void unhide(std::string_view path, const ScanTree& tree);

    // The node's allocated bytes as shown: 0 when hidden, never below 0.
    [[nodiscard]] std::uint64_t effectiveSize(std::int32_t node, const ScanTree& tree) const;
    // The node's file count as shown: 0 when hidden, never below 0.
    [[nodiscard]] std::int64_t effectiveFiles(std::int32_t node, const ScanTree& tree) const;
    // True when the node or a folder above it is hidden.
    [[nodiscard]] bool hasHiddenAncestor(std::int32_t node, const ScanTree& tree) const;
    // The children to show, largest effective size first (the tree's order when nothing was taken off).
    [[nodiscard]] std::vector<std::int32_t> visibleChildren(std::int32_t node, const ScanTree& tree) const;

    friend bool operator==(const TreeOverlay&, const TreeOverlay&) = default;
};

} // namespace spacehound
