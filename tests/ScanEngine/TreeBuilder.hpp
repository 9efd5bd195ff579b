#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScanEngine/ScanTree.hpp"

namespace spacehound::test {

// One node of a hand-made tree: its parent's number (the root is 0), name, sizes, flags and
// modification time (whole seconds since 2001).
struct NodeSpec {
    std::int32_t parent = 0;
    std::string name;
    std::uint64_t allocated = 0;
    NodeFlags flags = {};
    std::uint64_t logical = 0;
    std::int32_t modified = 0;
};

// A tree from a list of nodes below the root, as a scan would have frozen it (sizes as given, not summed).
inline std::unique_ptr<ScanTree> makeTree(const std::string& rootPath, const std::vector<NodeSpec>& nodes,
    std::optional<VolumeInfo> volume = std::nullopt)
{
    NameTableBuilder names(16);
    ScanTree::Contents contents;
    contents.rootPath = rootPath;
    contents.volume = std::move(volume);
    const auto add = [&](std::int32_t parent, const std::string& name, const NodeSpec& spec) {
        contents.parents.push_back(parent);
        contents.nameIDs.push_back(names.intern(name));
        contents.allocated.push_back(spec.allocated);
        contents.logical.push_back(spec.logical);
        contents.modified.push_back(spec.modified);
        contents.accessed.push_back(spec.modified);
        contents.flagBits.push_back(spec.flags.rawValue);
        contents.fileCounts.push_back(0);
        contents.directoryCounts.push_back(0);
    };
    add(-1, rootPath, NodeSpec { -1, rootPath, 0, NodeFlags::directory });
    for (const NodeSpec& node : nodes)
        add(node.parent, node.name, node);
    contents.names = std::move(names).freeze();
    return std::make_unique<ScanTree>(std::move(contents));
}

} // namespace spacehound::test
