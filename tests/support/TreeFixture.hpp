#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ScanEngine/NameTable.hpp"
#include "ScanEngine/ScanTree.hpp"

namespace spacehound::test {

// One node below the root of an in-memory tree, naming its parent's number. Folder sizes and file counts
// are given as the scan would have summed them, so a test can choose exact figures.
struct TreeNode {
    std::int32_t parent = 0;
    std::string name;
    std::uint64_t allocated = 0;
    bool isFolder = false;
    std::uint32_t files = 0; // files below a folder
    std::uint16_t flags = 0; // NodeFlags beside the folder flag (insidePackage …)
};

// A finished tree rooted at `rootPath` (a folder of `rootAllocated` bytes holding `rootFiles` files),
// scanned at `scanDate`.
inline std::shared_ptr<const ScanTree> makeTree(const std::string& rootPath, std::uint64_t rootAllocated,
    std::uint32_t rootFiles, const std::vector<TreeNode>& nodes, Date scanDate = {})
{
    NameTableBuilder names(16);
    ScanTree::Contents contents;
    contents.rootPath = rootPath;
    contents.scanDate = scanDate;
    const auto add = [&](const TreeNode& node) {
        contents.parents.push_back(node.parent);
        contents.nameIDs.push_back(names.intern(node.name));
        contents.allocated.push_back(node.allocated);
        contents.logical.push_back(node.allocated);
        contents.modified.push_back(0);
        contents.accessed.push_back(0);
        contents.flagBits.push_back(
            static_cast<std::uint16_t>((node.isFolder ? NodeFlags::directory.rawValue : 0) | node.flags));
        contents.fileCounts.push_back(node.files);
        contents.directoryCounts.push_back(0);
    };
    add({ -1, rootPath, rootAllocated, true, rootFiles });
    for (const TreeNode& node : nodes)
        add(node);
    contents.names = std::move(names).freeze();
    return std::make_shared<const ScanTree>(std::move(contents));
}

} // namespace spacehound::test
