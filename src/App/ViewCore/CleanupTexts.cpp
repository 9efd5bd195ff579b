#include "CleanupTexts.hpp"

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::CleanupTexts {

namespace {

std::string items(std::int64_t count)
{
    return std::to_string(count) + (count == 1 ? " item" : " items");
}

} // namespace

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
    return "Moving " + std::to_string(done) + " of " + std::to_string(total) + "\u2026";
}

std::string completionTitle(std::int64_t moved)
{
    return moved > 0 ? "Moved to the Trash" : "Nothing was moved";
}

std::string completionCountLine(std::int64_t moved)
{
    return items(moved) + " \u00B7 Undo anytime from History while they're in the Trash";
}

std::string skippedTitle(std::int64_t skipped)
{
    return std::to_string(skipped) + " skipped to stay safe";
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
