/*
 * Splits the tray's items into those that stay and those that move, then works out what the moves
 * free.
 */
#include "App/Models/CleanupPlan.hpp"

#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {

CleanupPlan CleanupPlan::make(const std::vector<StagedItem>& items, const PathSelection& released,
    const std::unordered_map<std::string, std::vector<KeptCopy>>& keptCopies)
{
    CleanupPlan plan;
    std::vector<ItemStats> moving;
    for (const StagedItem& item : items) {
        if (released.contains(item.path)) {
            plan.kept.push_back(item);
            continue;
        }
        const auto found = keptCopies.find(item.path);
        plan.moves.push_back({ .item = item,
            .freed = {},
            .keptCopies = found == keptCopies.end() ? std::vector<KeptCopy> {} : found->second });
        moving.push_back(item.stats);
    }
    // Shares are computed over the moving items together, after the released ones are out. Both
    // vectors grow in the same pass, so indexes match: with B released from A, B, C, share 1
    // belongs to C.
    const std::vector<FreedSpace::ItemShare> shares = FreedSpace::shares(moving);
    for (std::size_t index = 0; index < shares.size(); ++index)
        plan.moves[index].freed = shares[index];
    return plan;
}

std::uint64_t CleanupPlan::freedBytes() const
{
    std::uint64_t bytes = 0;
    // The sum stops at the largest 64-bit value instead of wrapping round to a small one.
    for (const Move& move : moves)
        bytes = saturatingAdd(bytes, move.freed.bytes);
    return bytes;
}

} // namespace spacehound
