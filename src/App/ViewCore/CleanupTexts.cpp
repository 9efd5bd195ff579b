#include "CleanupTexts.hpp"

#include "App/Models/CountFormatter.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::CleanupTexts {

using CountFormatter::grouped;
using CountFormatter::items;

std::string trayCount(std::int64_t count)
{
    return count == 0 ? "Nothing staged" : items(count) + " staged";
}

std::string reviewTitle(std::int64_t count)
{
    return "Move " + items(count) + " to the Trash?";
}

std::string moving(std::int64_t done, std::int64_t total)
{
    return "Moving " + grouped(done) + " of " + grouped(total) + "\u2026";
}

std::string finishing(std::int64_t done, std::int64_t total)
{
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

std::string completionCountLine(std::int64_t moved, bool recorded)
{
    return recorded ? items(moved) + " \u00B7 Undo anytime from History while they're in the Trash"
                    : items(moved);
}

std::string notRestoredTitle(std::int64_t count)
{
    return items(count) + " didn't come back";
}

std::string skippedTitle(std::int64_t skipped)
{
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
    return name.empty() ? path : name;
}

std::string candidateTitle(const CleanupCandidate& candidate)
{
    return candidate.project ? candidate.project->name : Paths::lastComponent(candidate.path);
}

std::string candidateDetail(const CleanupCandidate& candidate, const std::string& home)
{
    return candidate.detail ? *candidate.detail : Paths::abbreviatingHome(candidate.path, home);
}

std::string stagedElsewhereDetail(const std::string& source, const std::string& path, const std::string& home)
{
    return source + " \u00B7 " + Paths::abbreviatingHome(path, home);
}

} // namespace spacehound::CleanupTexts
