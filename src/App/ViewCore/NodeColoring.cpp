/*
 * Maps categorised paths to tree nodes and adds up their space for the folders above them. build()
 * first fills categories and staged from both lists, then credits each outermost categorised node
 * to all its ancestors, and finally condenses the totals per folder into one sum and one leading
 * category. The lookups afterwards only read these maps, so a changed tree or list needs a new
 * build.
 */
#include "App/ViewCore/NodeColoring.hpp"

#include <array>
#include <limits>

#include "ScanEngine/ScanTree.hpp"
#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {

namespace {

constexpr std::size_t categoryCount = ReclaimCategories::allCases.size();
// Bytes per category below one folder; a category is present once an item of it was counted, even one
// of 0 bytes.
struct CategoryTotals {
    std::array<std::uint64_t, categoryCount> bytes {};
    std::array<bool, categoryCount> present {};
};

// The folders above `node`, nearest first; empty when one of them is categorised itself (its bytes
// already count through that folder).
bool collectUncategorisedAncestors(std::int32_t node, const ScanTree& tree,
    const std::unordered_map<std::int32_t, ReclaimCategory>& categories, std::vector<std::int32_t>& out)
{
    // The caller reuses one vector for all nodes, so the previous node's ancestors have to go
    // first.
    out.clear();
    for (auto ancestor = tree.parent(node); ancestor; ancestor = tree.parent(*ancestor)) {
        // On false the caller skips the node, so whatever was gathered up to here is not used.
        if (categories.contains(*ancestor))
            return false;
        out.push_back(*ancestor);
    }
    return true;
}

ReclaimableInside summarise(const CategoryTotals& totals)
{
    ReclaimableInside result;
    std::uint64_t largest = 0;
    // Lets the first present category win even with 0 bytes. Comparing sizes alone would leave a
    // folder that holds only empty items with the default category.
    bool chosen = false;
    for (std::size_t index = 0; index < categoryCount; ++index) {
        if (!totals.present[index])
            continue;
        result.bytes = saturatingAdd(result.bytes, totals.bytes[index]);
        // The strict comparison keeps the earlier of two equal categories; with 5, 9 and 9 bytes
        // the second is chosen.
        if (!chosen || totals.bytes[index] > largest) {
            largest = totals.bytes[index];
            result.category = ReclaimCategories::allCases[index];
            chosen = true;
        }
    }
    return result;
}

} // namespace

NodeColoring NodeColoring::build(const ScanTree& tree, const std::vector<CategorisedPath>& candidates,
    const std::vector<CategorisedPath>& trayItems)
{
    NodeColoring coloring;
    for (const auto& [path, category] : candidates) {
        if (const auto node = tree.node(path))
            coloring.categories[*node] = category;
    }
    // Must run after the candidates, because the later assignment replaces the category of a node
    // that both lists name.
    for (const auto& [path, category] : trayItems) {
        if (const auto node = tree.node(path)) {
            coloring.categories[*node] = category;
            coloring.staged.insert(*node);
        }
    }

    std::unordered_map<std::int32_t, CategoryTotals> totals;
    std::vector<std::int32_t> ancestors;
    // Starts only when both lists are in, since the ancestor check needs the full map. If a folder
    // of 10 bytes and a file of 4 inside it are both categorised, the file is skipped and the
    // folders above get 10, not 14. The map's iteration order does not affect the sums.
    for (const auto& [node, category] : coloring.categories) {
        if (!collectUncategorisedAncestors(node, tree, coloring.categories, ancestors))
            continue;
        const std::uint64_t bytes = tree.allocatedSize(node);
        // The category's numeric value is the index here, while summarise() reads the same index
        // through allCases, so the two orders have to match and start at 0.
        const auto slot = static_cast<std::size_t>(category);
        for (const std::int32_t ancestor : ancestors) {
            // The first access creates the entry with all totals at 0 and nothing present.
            CategoryTotals& folder = totals[ancestor];
            folder.bytes[slot] = saturatingAdd(folder.bytes[slot], bytes);
            folder.present[slot] = true;
        }
    }
    for (const auto& [folder, byCategory] : totals)
        coloring.reclaimableInside[folder] = summarise(byCategory);
    return coloring;
}

std::optional<ReclaimCategory> NodeColoring::category(std::int32_t node) const
{
    const auto found = categories.find(node);
    if (found == categories.end())
        return std::nullopt;
    return found->second;
}

std::optional<ReclaimCategory> NodeColoring::inheritedCategory(std::int32_t node, const ScanTree& tree) const
{
    if (categories.empty() || node < 0)
        return std::nullopt;
    // The walk starts at the node itself, so its own category comes before any inherited one, and
    // it ends after the root, which has no parent.
    for (std::optional<std::int32_t> at = node; at; at = tree.parent(*at)) {
        if (const auto found = category(*at))
            return found;
    }
    return std::nullopt;
}

std::optional<ReclaimableInside> NodeColoring::reclaimable(std::int32_t node) const
{
    // Nothing is found for a categorised folder either, because build() gives totals only to
    // uncategorised ones.
    const auto found = reclaimableInside.find(node);
    if (found == reclaimableInside.end())
        return std::nullopt;
    return found->second;
}

} // namespace spacehound
