#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ScanEngine/ScanTree.hpp"

namespace spacehound::test {

// A scan tree made by hand, for sizes and flags that a real scan of a small fixture cannot give (exact
// byte counts on both sides of a threshold, unreadable folders, clones). Folders on the way to an entry
// are made as it is added; a folder's size is the sum below it.
class SyntheticTree {
public:
    explicit SyntheticTree(std::string rootPath);

    // A file at `relative` (below the root, "/"-separated) of `bytes` allocated.
    SyntheticTree& file(std::string_view relative, std::uint64_t bytes, NodeFlags flags = {});
    // A folder at `relative`, with flags beside `directory` (unreadable, excluded …).
    SyntheticTree& folder(std::string_view relative, NodeFlags flags = {});

    [[nodiscard]] std::shared_ptr<const ScanTree> build() const;

private:
    struct Node {
        std::int32_t parent = -1;
        std::string name;
        std::uint64_t bytes = 0;
        NodeFlags flags;
    };

    std::int32_t folderNode(std::string_view relative);
    std::int32_t childNamed(std::int32_t parent, std::string_view name) const;

    std::string m_rootPath;
    std::vector<Node> m_nodes;
};

} // namespace spacehound::test
