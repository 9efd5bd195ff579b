/*
 * Turns scan, disk and cleanup values into the short texts and figures of the overview page. The
 * functions keep no state: values and the decimal separator come in as arguments, and strings or
 * small structs go out. Sizes pass through one byte formatter, so they share a style. Where a
 * value can be absent, it becomes an empty text, a zero size, a dash or a fallback phrase.
 */
#include "App/ViewCore/OverviewTexts.hpp"

#include <algorithm>
#include <cmath>

#include "App/ViewCore/ScanTargetText.hpp"
#include "SpacehoundCore/ByteFormat.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound::OverviewTexts {

namespace {

constexpr std::string_view dash = "\u2014";

std::string bytes(std::uint64_t count, std::string_view separator)
{
    return ByteFormat::string(count, separator);
}

} // namespace

std::string subtitle(const std::optional<VolumeInfo>& volume, std::string_view separator)
{
    if (!volume)
        return {};
    return volume->name + " \u00B7 " + bytes(volume->usedCapacity(), separator) + " used of "
        + bytes(volume->totalCapacity, separator);
}

std::string headline(std::uint64_t reclaimable, bool analysing, std::string_view separator)
{
    // An amount already found wins over `analysing`, so the figure shows while the analysis still
    // runs; the flag only picks the wording for zero.
    if (reclaimable > 0)
        return "You could free " + bytes(reclaimable, separator) + ".";
    return analysing ? "Looking for things you don't need\u2026" : "Nothing to clean up right now.";
}

std::string centerCaption(bool analysing)
{
    return analysing ? "looking\u2026" : "reclaimable";
}

std::vector<LegendRow> legend(const DiskBreakdown& breakdown)
{
    std::vector<LegendRow> rows;
    // The row's id is the category's raw value and its label the title, so rewording a title
    // leaves the id that ties the row to its ring slice alone.
    for (const auto& [category, amount] : breakdown.perCategory)
        rows.push_back({ std::string(rawValue(category)), std::string(title(category)), amount, true, {} });
    rows.push_back({ "kept", "Kept", breakdown.kept, false, {} });
    if (breakdown.purgeable > 0)
        rows.push_back({ "purgeable", "Purgeable", breakdown.purgeable, false,
            "Space the system frees on its own when it's needed, like local snapshots and caches it "
            "manages." });
    rows.push_back({ "free", "Free", breakdown.free, false, {} });
    return rows;
}

bool canSeeSuggestions(std::uint64_t reclaimable, int stagedCount)
{
    return reclaimable > 0 || stagedCount > 0;
}

long freePercent(std::uint64_t available, std::uint64_t total)
{
    // The division is done in floating point, as whole numbers would drop the fraction: 125 of
    // 1000 gives 0.125, then 12.5, which rounds to 13.
    const double share
        = static_cast<double>(available) / static_cast<double>(std::max<std::uint64_t>(total, 1));
    return std::lround(share * 100);
}

Figure free(const std::optional<VolumeInfo>& volume, std::string_view separator)
{
    if (!volume)
        return { bytes(0, separator), {} };
    return { bytes(volume->availableCapacity, separator),
        std::to_string(freePercent(volume->availableCapacity, volume->totalCapacity)) + "% of "
            + volume->name };
}

std::string targetName(const std::optional<ScanTarget>& target, std::string_view rootVolumeName, NameUse use)
{
    // `use` matters only without a target: the progress card gets an empty text here, the other
    // falls through to the general phrase.
    if (!target && use == NameUse::progress)
        return "";
    // The root folder has no last component to show and would read as a bare slash, so the
    // volume's name stands in.
    if (target && target->kind == ScanTarget::Kind::folder && target->path == "/")
        return std::string(rootVolumeName);
    return scanPlaceName(target);
}

Figure scanned(const ScannedInput& input, std::string_view separator)
{
    // Presence is tested, not the amount, so a tree of 0 bytes still shows a size and only a
    // missing tree shows the dash.
    const std::string value
        = input.effectiveSize ? bytes(*input.effectiveSize, separator) : std::string(dash);
    if (!input.target)
        return { value, "Not scanned yet" };
    const std::string name = targetName(input.target, input.rootVolumeName, NameUse::biggest);
    if (!input.effectiveSize)
        return { value, name };
    return { value, name + " \u00B7 " + input.groupedFiles + " files" };
}

Figure tray(std::uint64_t totalBytes, int count, std::string_view separator)
{
    if (count <= 0)
        return { bytes(totalBytes, separator), "Nothing staged" };
    return { bytes(totalBytes, separator),
        std::to_string(count) + (count == 1 ? " item" : " items") + ", waiting for your review" };
}

Figure stayedFree(const LastingSpace::Totals& totals, std::string_view separator)
{
    // One measured item is enough to show real figures; before that a dash keeps an unmeasured
    // result from reading as zero.
    if (totals.measuredItems > 0) {
        return { bytes(totals.stayedFree(), separator),
            "of " + bytes(totals.freed, separator) + " freed \u00B7 " + bytes(totals.cameBack, separator)
                + " came back" };
    }
    return { std::string(dash),
        totals.waitingBytes > 0 ? "Measured again in a day" : "Measured again after each cleanup" };
}

std::int64_t scanSpeed(std::int64_t files, std::int64_t folders, double elapsed)
{
    // Written as a negation so that an elapsed time that is not a number also gives 0, as zero and
    // negative times do.
    if (!(elapsed > 0))
        return 0;
    // 900 files and 100 folders in 3 seconds give 333.
    return static_cast<std::int64_t>(static_cast<double>(files + folders) / elapsed);
}

} // namespace spacehound::OverviewTexts
