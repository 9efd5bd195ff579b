/*
 * Collects hand-written files and folders in one flat list of nodes, each pointing at its parent
 * by index, and turns that list into the parallel arrays of a ScanTree. Both ways of adding an
 * entry go through folderNode, which appends missing ancestors first, so a parent's index is lower
 * than its children's. build depends on that order to sum sizes and counts, and it leaves the list
 * as it was.
 */
#include "SyntheticTree.hpp"

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::test {

SyntheticTree::SyntheticTree(std::string rootPath)
    : m_rootPath(std::move(rootPath))
{
    // The root is node 0 with parent -1; look-ups and the summing pass both stop short of it.
    m_nodes.push_back({ -1, m_rootPath, 0, NodeFlags::directory });
}

std::int32_t SyntheticTree::childNamed(std::int32_t parent, std::string_view name) const
{
    for (std::size_t node = 1; node < m_nodes.size(); ++node) {
        if (m_nodes[node].parent == parent && m_nodes[node].name == name)
            return static_cast<std::int32_t>(node);
    }
    return -1;
}

std::int32_t SyntheticTree::folderNode(std::string_view relative)
{
    std::int32_t current = 0;
    for (const std::string& name : Paths::components(relative)) {
        std::int32_t next = childNamed(current, name);
        if (next < 0) {
            // The size before the append is the index the new node gets.
            next = static_cast<std::int32_t>(m_nodes.size());
            m_nodes.push_back({ current, name, 0, NodeFlags::directory });
        }
        current = next;
    }
    return current;
}

SyntheticTree& SyntheticTree::file(std::string_view relative, std::uint64_t bytes, NodeFlags flags)
{
    // An entry directly below the root has the parent ".", which would otherwise become a folder
    // of that name.
    const std::int32_t parent = folderNode(Paths::parent(relative) == "." ? "" : Paths::parent(relative));
    m_nodes.push_back({ parent, Paths::lastComponent(relative), bytes, flags });
    return *this;
}

SyntheticTree& SyntheticTree::folder(std::string_view relative, NodeFlags flags)
{
    // Inserting keeps the directory flag that folderNode set.
    m_nodes[static_cast<std::size_t>(folderNode(relative))].flags.insert(flags);
    return *this;
}

std::shared_ptr<const ScanTree> SyntheticTree::build() const
{
    ScanTree::Contents contents;
    contents.rootPath = m_rootPath;
    contents.options = ScanOptions(m_rootPath);
    NameTableBuilder names(64);
    for (const Node& node : m_nodes) {
        contents.parents.push_back(node.parent);
        contents.nameIDs.push_back(names.intern(node.name));
        contents.allocated.push_back(node.bytes);
        contents.flagBits.push_back(node.flags.rawValue);
        contents.fileCounts.push_back(0);
        contents.directoryCounts.push_back(0);
        if (node.flags.contains(NodeFlags::unreadable))
            ++contents.inaccessibleCount;
    }
    // Children come after their parents, so one pass from the end adds every subtree into its folder.
    for (std::size_t node = m_nodes.size(); node-- > 1;) {
        const auto parent = static_cast<std::size_t>(m_nodes[node].parent);
        contents.allocated[parent] += contents.allocated[node];
        const bool isFolder = m_nodes[node].flags.contains(NodeFlags::directory);
        // A file counts as one; a folder hands up the files below it and adds itself to the
        // directories.
        contents.fileCounts[parent] += isFolder ? contents.fileCounts[node] : 1;
        contents.directoryCounts[parent] += isFolder ? contents.directoryCounts[node] + 1 : 0;
    }
    // Copied only after the pass, so that logical sizes are sums too.
    contents.logical = contents.allocated;
    contents.modified.assign(m_nodes.size(), 0);
    contents.accessed.assign(m_nodes.size(), 0);
    contents.names = std::move(names).freeze();
    return std::make_shared<const ScanTree>(std::move(contents));
}

} // namespace spacehound::test
