/*
 * Builds the English texts of the cleanup tray, rows and sheets from counts, paths and candidates.
 * Texts that name a number of items go through items(), which keeps the plural rule in one place,
 * except showAll(), whose count arrives as text. A `grouped` that is passed in must hold a
 * function, since it is called untested.
 */
#include "CleanupTexts.hpp"

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::CleanupTexts {

std::string items(std::int64_t count, const Grouping& grouped)
{
    // The plural is chosen from the number, not from the grouped text, so it holds for whatever
    // digits the locale writes.
    return grouped(count) + (count == 1 ? " item" : " items");
}

std::string trayCount(std::int64_t count, const Grouping& grouped)
{
    return count == 0 ? "Nothing staged" : items(count, grouped) + " staged";
}

std::string reviewTitle(std::int64_t count, const Grouping& grouped)
{
    return "Move " + items(count, grouped) + " to the Trash?";
}

std::string moving(std::int64_t done, std::int64_t total, const Grouping& grouped)
{
    return "Moving " + grouped(done) + " of " + grouped(total) + "\u2026";
}

std::string finishing(std::int64_t done, std::int64_t total)
{
    // Takes no Grouping, as puttingBack() does not either: 1204 is written "1204" here, but with
    // the user's grouping in moving().
    return "Finishing\u2026 Moving " + std::to_string(done) + " of " + std::to_string(total);
}

std::string puttingBack(std::int64_t done, std::int64_t total)
{
    return "Putting back " + std::to_string(done) + " of " + std::to_string(total) + "\u2026";
}

std::string completionTitle(std::int64_t moved)
{
    return moved > 0 ? "Moved to the Trash" : "Nothing was moved";
}

std::string completionCountLine(std::int64_t moved, const Grouping& grouped, bool recorded)
{
    return recorded ? items(moved, grouped) + " \u00B7 Undo anytime from History while they're in the Trash"
                    : items(moved, grouped);
}

std::string notRestoredTitle(std::int64_t count, const Grouping& grouped)
{
    return items(count, grouped) + " didn't come back";
}

std::string skippedTitle(std::int64_t skipped, const Grouping& grouped)
{
    // No noun follows the count, so 1 and 2 need no different wording.
    return grouped(skipped) + " skipped to stay safe";
}

std::string announcement(const std::string& bytesText)
{
    return "Moved " + bytesText + " to the Trash";
}

std::string showAll(const std::string& groupedCount)
{
    return "Show all " + groupedCount + " items";
}

std::string displayName(const std::string& path)
{
    const std::string name = Paths::lastComponent(path);
    // For "/" the last component is empty, and the path itself keeps the name from being blank.
    return name.empty() ? path : name;
}

std::string candidateTitle(const CleanupCandidate& candidate)
{
    return candidate.project ? candidate.project->name : Paths::lastComponent(candidate.path);
}

std::string candidateDetail(const CleanupCandidate& candidate, const std::string& home)
{
    // Tests whether a detail is present, not what it holds: an empty detail is shown as it is,
    // without falling back to the path.
    return candidate.detail ? *candidate.detail : Paths::abbreviatingHome(candidate.path, home);
}

std::string stagedElsewhereDetail(const std::string& source, const std::string& path, const std::string& home)
{
    return source + " \u00B7 " + Paths::abbreviatingHome(path, home);
}

} // namespace spacehound::CleanupTexts
