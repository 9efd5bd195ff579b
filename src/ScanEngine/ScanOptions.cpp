/*
 * Settles the worker count when options are built, and turns a scan error into its sentence for
 * people.
 */
#include "ScanEngine/ScanOptions.hpp"

#include <algorithm>

#include "Platform/Threads.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

// A given count is kept as it is, even 0 or 1; the minimum of 2 applies only to the default.
ScanOptions::ScanOptions(
    std::string root, std::vector<std::string> excludedPaths, std::optional<int> workerCount)
    : root(std::move(root))
    , excludedPaths(std::move(excludedPaths))
    , workerCount(workerCount.value_or(defaultWorkerCount()))
{
}

int ScanOptions::defaultWorkerCount()
{
    return std::max(2, static_cast<int>(Platform::activeProcessorCount()));
}

std::string ScanError::description() const
{
    const std::string shown = Text::displayString(path);
    switch (kind) {
    case Case::rootNotFound:
        return "\u201C" + shown + "\u201D doesn't exist.";
    case Case::rootNotDirectory:
        return "\u201C" + shown + "\u201D isn't a folder.";
    case Case::rootUnreadable:
        return "Spacehound doesn't have permission to read \u201C" + shown + "\u201D.";
    case Case::cancelled:
        break;
    }
    // Reached for a cancelled scan, whose error carries an empty path, so the sentence names no
    // folder.
    return "The scan was stopped.";
}

} // namespace spacehound
