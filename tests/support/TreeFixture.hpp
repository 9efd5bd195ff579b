#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ScanEngine/NameTable.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::test {

// Scan trees made in memory, for figures a scan of a small real folder cannot give (exact byte counts on
// both sides of a threshold, unreadable folders, clones, dates). makeTree takes every node's figures as
// given; SyntheticTree sums a folder's from what is below it, as the scan does.

// One node below the root, naming its parent's number (the root is 0): its sizes, flags (with
// NodeFlags::directory for a folder), modification time (whole seconds since 2001) and, for a folder, the
// files and folders below it as the scan would have counted them.
struct TreeNode {
    std::int32_t parent = 0;
    std::string name = {};
    std::uint64_t allocated = 0;
    NodeFlags flags = {};
    std::optional<std::uint64_t> logical = {}; // the allocated size when not given
    std::int32_t modified = 0;
    std::uint32_t files = 0;
    std::uint32_t folders = 0;
};

inline TreeNode folder(
    std::int32_t parent, std::string name, std::uint64_t allocated, std::uint32_t files = 0)
{
    return { .parent = parent,
        .name = std::move(name),
        .allocated = allocated,
        .flags = NodeFlags::directory,
        .files = files };
}

inline TreeNode file(std::int32_t parent, std::string name, std::uint64_t allocated)
{
    return { .parent = parent, .name = std::move(name), .allocated = allocated };
}

// The root folder of a made tree and what the scan would have recorded about the whole of it.
struct TreeRoot {
    std::string path = {};
    std::uint64_t allocated = 0;
    std::uint32_t files = 0;
    std::uint32_t folders = 0;
    NodeFlags flags = NodeFlags::directory;
    Date scanDate = {};
    std::optional<VolumeInfo> volume = {};
    ScanOptions options = {};
    std::int64_t inaccessibleCount = 0;
};

// A finished tree of `root` and `nodes` in order, every figure as given.
inline std::shared_ptr<const ScanTree> makeTree(const TreeRoot& root, const std::vector<TreeNode>& nodes)
{
    NameTableBuilder names(64);
    ScanTree::Contents contents;
    contents.rootPath = root.path;
    contents.options = root.options;
    contents.scanDate = root.scanDate;
    contents.volume = root.volume;
    contents.inaccessibleCount = root.inaccessibleCount;
    const auto add = [&](std::int32_t parent, const std::string& name, const TreeNode& node) {
        contents.parents.push_back(parent);
        contents.nameIDs.push_back(names.intern(name));
        contents.allocated.push_back(node.allocated);
        contents.logical.push_back(node.logical.value_or(node.allocated));
        contents.modified.push_back(node.modified);
        contents.accessed.push_back(node.modified);
        contents.flagBits.push_back(node.flags.rawValue);
        contents.fileCounts.push_back(node.files);
        contents.directoryCounts.push_back(node.folders);
    };
    add(-1, root.path,
        { .allocated = root.allocated, .flags = root.flags, .files = root.files, .folders = root.folders });
    for (const TreeNode& node : nodes)
        add(node.parent, node.name, node);
    contents.names = std::move(names).freeze();
    return std::make_shared<const ScanTree>(std::move(contents));
}

// A tree rooted at `rootPath` (a folder of `rootAllocated` bytes holding `rootFiles` files), scanned at
// `scanDate`.
inline std::shared_ptr<const ScanTree> makeTree(const std::string& rootPath, std::uint64_t rootAllocated,
    std::uint32_t rootFiles, const std::vector<TreeNode>& nodes, Date scanDate = {})
{
    return makeTree(
        { .path = rootPath, .allocated = rootAllocated, .files = rootFiles, .scanDate = scanDate }, nodes);
}

// A tree rooted at `rootPath`, a folder of no size of its own, on `volume`.
inline std::shared_ptr<const ScanTree> makeTree(const std::string& rootPath,
    const std::vector<TreeNode>& nodes, std::optional<VolumeInfo> volume = std::nullopt)
{
    return makeTree({ .path = rootPath, .volume = std::move(volume) }, nodes);
}

// A tree made by path: folders on the way to an entry are made as it is added, and a folder's size and
// counts are the sums below it.
class SyntheticTree {
public:
    explicit SyntheticTree(std::string rootPath, Date scanDate = {})
        : m_root { .path = rootPath, .scanDate = scanDate, .options = ScanOptions(rootPath) }
    {
    }

    // A file at `relative` (below the root, "/"-separated) of `bytes` allocated.
    SyntheticTree& file(std::string_view relative, std::uint64_t bytes, NodeFlags flags = {})
    {
        const std::string parent = Paths::parent(relative);
        return fileIn(folderNode(parent == "." ? "" : parent), Paths::lastComponent(relative), bytes, flags);
    }

    // The same by number, for trees too large to name each entry by its path: a file in the folder
    // numbered `parent` (the root is 0), and the number of the folder `name` in it, made when missing.
    SyntheticTree& fileIn(std::int32_t parent, std::string name, std::uint64_t bytes, NodeFlags flags = {})
    {
        append({ .parent = parent, .name = std::move(name), .allocated = bytes, .flags = flags });
        return *this;
    }

    std::int32_t folderIn(std::int32_t parent, std::string name)
    {
        const auto found = m_folders.find({ parent, name });
        return found != m_folders.end()
            ? found->second
            : append({ .parent = parent, .name = std::move(name), .flags = NodeFlags::directory });
    }

    // A folder at `relative`, with flags beside `directory` (unreadable, excluded …).
    SyntheticTree& folder(std::string_view relative, NodeFlags flags = {})
    {
        const std::int32_t node = folderNode(relative);
        (node == 0 ? m_root.flags : m_nodes[static_cast<std::size_t>(node - 1)].flags).insert(flags);
        return *this;
    }

    [[nodiscard]] std::shared_ptr<const ScanTree> build() const& { return summed(m_root, m_nodes); }
    [[nodiscard]] std::shared_ptr<const ScanTree> build() &&
    {
        return summed(std::move(m_root), std::move(m_nodes));
    }

private:
    static std::shared_ptr<const ScanTree> summed(TreeRoot root, std::vector<TreeNode> nodes)
    {
        root.inaccessibleCount = root.flags.contains(NodeFlags::unreadable) ? 1 : 0;
        // Children come after their parents, so one pass from the end adds every subtree into its folder.
        for (std::size_t index = nodes.size(); index-- > 0;) {
            const TreeNode& node = nodes[index];
            const bool isFolder = node.flags.contains(NodeFlags::directory);
            TreeNode* parent = node.parent == 0 ? nullptr : &nodes[static_cast<std::size_t>(node.parent - 1)];
            (parent ? parent->allocated : root.allocated) += node.allocated;
            (parent ? parent->files : root.files) += isFolder ? node.files : 1;
            (parent ? parent->folders : root.folders) += isFolder ? node.folders + 1 : 0;
            if (node.flags.contains(NodeFlags::unreadable))
                ++root.inaccessibleCount;
        }
        return makeTree(root, nodes);
    }

    std::int32_t folderNode(std::string_view relative)
    {
        std::int32_t current = 0;
        for (std::string& name : Paths::components(relative))
            current = folderIn(current, std::move(name));
        return current;
    }

    std::int32_t append(TreeNode node)
    {
        const auto number = static_cast<std::int32_t>(m_nodes.size() + 1);
        if (node.flags.contains(NodeFlags::directory))
            m_folders.try_emplace({ node.parent, node.name }, number);
        m_nodes.push_back(std::move(node));
        return number;
    }

    TreeRoot m_root;
    std::vector<TreeNode> m_nodes;
    // The folders' numbers, by their parent's number and their name.
    std::map<std::pair<std::int32_t, std::string>, std::int32_t> m_folders;
};

} // namespace spacehound::test
