#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "App/ViewCore/NodeColoring.hpp"
#include "App/ViewCore/OverlaidTree.hpp"
#include "ScanEngine/TreeOverlay.hpp"
#include "support/TreeFixture.hpp"

namespace spacehound::test {

// A small scan tree with its overlay and colouring, as the map reads them.
struct MapFixture {
    std::shared_ptr<const ScanTree> tree;
    TreeOverlay overlay;
    NodeColoring coloring;

    MapFixture(std::uint64_t rootAllocated, const std::vector<TreeNode>& nodes)
        : tree(makeTree("/r", rootAllocated, 0, nodes))
    {
    }
    [[nodiscard]] OverlaidTree overlaid() const { return OverlaidTree(*tree, overlay); }
};

// /r (1000): a (600) holding a1 (400) and a2 (200, holding a2x 200), b (300), c (100).
inline MapFixture nestedTree()
{
    return MapFixture(1000,
        {
            folder(0, "a", 600), // 1
            file(0, "b", 300), // 2
            folder(0, "c", 100), // 3
            file(1, "a1", 400), // 4
            folder(1, "a2", 200), // 5
            file(5, "a2x", 200), // 6
        });
}

} // namespace spacehound::test
