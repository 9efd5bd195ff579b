/*
 * Turns cleanup counts, byte figures and already written sizes and dates into the short texts,
 * picks and chart numbers of the history page. The functions keep no state and can be called in
 * any order. The cleanup texts branch on one CleanupCounts, whose gone() and isFullyRestored()
 * settle what is left to say. The space-that-lasts texts build on cameBackPercent and
 * lastingWindow, and both comparison columns pass through column() with opposite orderings.
 */
#include "App/ViewCore/HistoryTexts.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace spacehound::HistoryTexts {

namespace {

const std::string separator = " \u00B7 ";

// Takes the list by value, so sorting and cutting it leaves the caller's list alone.
std::vector<FolderChange> column(
    std::vector<FolderChange> changes, bool (*before)(const FolderChange&, const FolderChange&))
{
    // Sorting has to come before the cut, or the column would keep the comparison's first entries
    // instead of its largest changes.
    std::ranges::stable_sort(changes, before);
    if (changes.size() > columnLimit)
        changes.resize(columnLimit);
    return changes;
}

} // namespace

std::int64_t CleanupCounts::gone() const
{
    // With 10 items, 6 put back and 3 restorable, 1 is gone. Counts that overlap, such as 5 items
    // with 4 and 3, would give -2 and are held at 0.
    return std::max<std::int64_t>(0, items - restored - restorable);
}

std::string cleanupTitle(std::int64_t items, const std::string& source)
{
    return std::to_string(items) + (items == 1 ? " item" : " items") + " from " + source;
}

std::string cleanupSubtitle(const std::string& date, const CleanupCounts& counts)
{
    std::string text = counts.cutShort ? date + separator + "Cut short" : date;
    // Once everything is back the other counts are left out, even a skipped count above 0.
    if (counts.isFullyRestored())
        return text + separator + "Put back";
    if (counts.restored > 0)
        text += separator + std::to_string(counts.restored) + " put back";
    if (counts.gone() > 0)
        text += separator + std::to_string(counts.gone()) + " no longer in the Trash";
    if (counts.skipped > 0)
        text += separator + std::to_string(counts.skipped) + " skipped";
    return text;
}

std::string undoLabel(const CleanupCounts& counts)
{
    if (counts.restorable <= 0)
        return {};
    // The comparison is with all items, not with those still missing: 5 items with 2 already back
    // and 3 in the Trash read "Restore 3".
    return counts.restorable == counts.items ? "Undo" : "Restore " + std::to_string(counts.restorable);
}

std::string cleanupSymbol(const CleanupCounts& counts)
{
    return counts.isFullyRestored() ? "arrow.uturn.backward.circle.fill" : "trash.circle.fill";
}

std::int64_t cameBackPercent(std::uint64_t freed, std::uint64_t cameBack)
{
    // Dividing by zero would give infinity or NaN, and casting either to an integer is undefined.
    if (freed == 0)
        return 0;
    // std::round takes halves away from zero.
    return static_cast<std::int64_t>(
        std::round(static_cast<double>(cameBack) / static_cast<double>(freed) * 100.0));
}

std::string lastingVerdict(std::uint64_t freed, std::uint64_t cameBack)
{
    // The verdict follows the rounded figure: 996 of 2000 is 49.8 %, becomes 50 and reads "Mostly
    // came back", while isMostlyBack works on the exact share.
    const std::int64_t percent = cameBackPercent(freed, cameBack);
    if (percent >= 50)
        return "Mostly came back";
    if (percent == 0)
        return "All stayed free";
    // Only 1 to 49 reach this line, so the text names 51 to 99 %.
    return std::to_string(100 - percent) + "% stayed free";
}

// The half is rounded up for odd sizes: 5 freed gives 2 + 1 = 3, so 3 back counts and 2 does not.
bool isMostlyBack(std::uint64_t freed, std::uint64_t cameBack)
{
    // 2 × cameBack ≥ freed, without the doubling that could overflow.
    return freed > 0 && cameBack >= freed / 2 + freed % 2;
}

std::string lastingWindow(std::int64_t latestDay)
{
    if (latestDay < 7)
        return "within a day";
    if (latestDay < 30)
        return "within a week";
    return "within a month";
}

std::string lastingFigures(
    const std::string& freed, std::uint64_t cameBack, const std::string& cameBackText, std::int64_t latestDay)
{
    // The byte count decides, not its text, so even a single byte back is reported with
    // cameBackText.
    if (cameBack == 0)
        return freed + " freed" + separator + "nothing came back " + lastingWindow(latestDay);
    return freed + " freed" + separator + cameBackText + " came back " + lastingWindow(latestDay);
}

std::string lastingWaiting(const std::string& waiting)
{
    return waiting + " from your latest cleanups will be measured a day after you cleaned up.";
}

std::string lastingFirstCheck(const std::string& waiting)
{
    return "The first check is a day after a cleanup. " + waiting + " is waiting for it.";
}

double stayedShare(std::uint64_t stayed, std::uint64_t cameBack)
{
    // Both are converted before the addition, because the sum of two large unsigned values could
    // wrap around.
    const double total = static_cast<double>(stayed) + static_cast<double>(cameBack);
    return total > 0 ? static_cast<double>(stayed) / total : 0;
}

std::string snapshotDetail(const std::string& date, const std::string& files)
{
    return date + separator + files + " files";
}

std::vector<std::string> togglePick(std::vector<std::string> picks, const std::string& id)
{
    if (const auto picked = std::ranges::find(picks, id); picked != picks.end()) {
        picks.erase(picked);
        return picks;
    }
    picks.push_back(id);
    // With a and b picked, a click on c gives a, b, c and then b, c. The order of the list is the
    // order of picking, which is what makes the front one the earliest.
    if (picks.size() >= 3)
        picks.erase(picks.begin());
    return picks;
}

std::string pickHint(std::size_t picked)
{
    return picked == 2 ? std::string() : std::string("Pick two to compare");
}

std::string comparisonDates(const std::string& older, const std::string& newer)
{
    return older + " \u2192 " + newer;
}

std::string changedBy(const std::string& rootName, const std::string& delta)
{
    return rootName + " changed by " + delta;
}

std::vector<FolderChange> grewColumn(const SnapshotComparison& comparison)
{
    return column(comparison.grew(),
        [](const FolderChange& a, const FolderChange& b) { return a.delta() > b.delta(); });
}

std::vector<FolderChange> shrankColumn(const SnapshotComparison& comparison)
{
    // Deltas are signed, so ascending order puts -900 before -100, the larger shrink first.
    return column(comparison.shrank(),
        [](const FolderChange& a, const FolderChange& b) { return a.delta() < b.delta(); });
}

std::string growthTitle(const std::string& rootName)
{
    return "Growth of " + rootName;
}

double gigabytes(std::uint64_t bytes)
{
    return static_cast<double>(bytes) / 1e9;
}

std::string growthDateFormat(double spanSeconds)
{
    constexpr double minute = 60;
    constexpr double day = 24 * 60 * minute;
    // Both limits are inclusive: 172,800 seconds already gives the day, and 600 seconds the time
    // without seconds.
    if (spanSeconds >= 2 * day)
        return "MMM d";
    return spanSeconds >= 10 * minute ? "h:mm AP" : "h:mm:ss AP";
}

double scaleTop(double value)
{
    // The negated test also catches NaN, for which every ordered comparison is false. Past this
    // point the logarithm is finite.
    if (!(value > 0) || !std::isfinite(value))
        return 1;
    // The power of ten at or below the value: 340 gives 100, and the steps 100, 200 and 250 fall
    // short, so the top is 500.
    double power = std::pow(10.0, std::floor(std::log10(value)));
    // The last step serves values above five times the power: 700 gives 1000.
    constexpr std::array<double, 5> steps { 1, 2, 2.5, 5, 10 };
    for (const double step : steps) {
        // A little slack, so that a value that is a step already is not lifted by rounding.
        if (step * power >= value * (1 - 1e-12))
            return step * power;
    }
    return 10 * power;
}

} // namespace spacehound::HistoryTexts
