/*
 * Hands out a volume's used space in steps: purgeable space comes off first, then categories in
 * ring order draw on the remainder, and what is left becomes the kept amount. The slices are built
 * afterwards from those results, so the ring and the figures agree. Without a volume the used
 * space is 0, and categories that have bytes still get entries, with an amount of 0.
 */
#include "App/ViewCore/DiskBreakdown.hpp"

#include <algorithm>

#include "SpacehoundCore/ByteFormat.hpp"

namespace spacehound {

namespace {

RingSlice sliceOf(std::string id, std::string label, std::uint64_t bytes, ChartFill color,
    std::string_view decimalSeparator)
{
    return { std::move(id), std::move(label), static_cast<double>(bytes), color,
        ByteFormat::string(bytes, decimalSeparator) };
}

} // namespace

DiskBreakdown DiskBreakdown::build(const std::optional<VolumeInfo>& volume,
    const std::map<ReclaimCategory, std::uint64_t>& categoryBytes, std::string_view decimalSeparator)
{
    DiskBreakdown breakdown;
    std::uint64_t used = 0;
    if (volume) {
        used = volume->usedCapacity();
        // Purgeable space is capped at the used space so that the unsigned subtraction for
        // `remaining` cannot wrap.
        breakdown.purgeable = std::min(used, volume->purgeable());
        breakdown.free = volume->availableCapacity;
    }
    std::uint64_t remaining = used - breakdown.purgeable;
    for (const ReclaimCategory category : ReclaimCategories::ringOrder) {
        const auto found = categoryBytes.find(category);
        if (found == categoryBytes.end() || found->second == 0)
            continue;
        // With 90 remaining and categories of 60 and 50, the first takes 60, the second is cut to
        // 30, and nothing is kept.
        const std::uint64_t amount = std::min(found->second, remaining);
        remaining -= amount;
        breakdown.reclaimable += amount;
        breakdown.perCategory.emplace_back(category, amount);
    }
    breakdown.kept = remaining;

    for (const auto& [category, amount] : breakdown.perCategory) {
        breakdown.slices.push_back(sliceOf(std::string(rawValue(category)), std::string(title(category)),
            amount, ChartFill::ofCategory(category), decimalSeparator));
    }
    using Kind = ChartFill::Kind;
    // These last three slices are added even at 0 bytes, so the slices number three more than
    // `perCategory`.
    breakdown.slices.push_back(
        sliceOf("kept", "Kept", breakdown.kept, ChartFill::ofKind(Kind::kept), decimalSeparator));
    breakdown.slices.push_back(sliceOf(
        "purgeable", "Purgeable", breakdown.purgeable, ChartFill::ofKind(Kind::purgeable), decimalSeparator));
    breakdown.slices.push_back(
        sliceOf("free", "Free", breakdown.free, ChartFill::ofKind(Kind::free), decimalSeparator));
    return breakdown;
}

} // namespace spacehound
