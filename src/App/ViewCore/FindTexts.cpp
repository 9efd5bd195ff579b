/*
 * Writes the find page's figures into sentences and finds the size choice that matches a byte
 * value. Counts in the subtitle and the status line go through the shared integer grouping, while
 * milliseconds and the add button's count are plain digits. The functions keep no state, and
 * optional parts are simply appended or left out.
 */
#include "App/ViewCore/FindTexts.hpp"

#include <cmath>

#include "App/ViewCore/MapText.hpp"

namespace spacehound::FindTexts {

namespace {

// The grouping function is given a signed value, so counts must fit in a signed 64-bit integer.
std::string grouped(std::uint64_t value, std::string_view separator)
{
    return MapText::groupedInteger(static_cast<std::int64_t>(value), separator);
}

} // namespace

std::string subtitle(std::optional<std::pair<std::uint64_t, std::uint64_t>> filesAndFolders,
    std::string_view placeName, std::string_view groupSeparator)
{
    if (!filesAndFolders)
        return "Search everything Spacehound scanned, instantly.";
    return "Searching " + grouped(filesAndFolders->first, groupSeparator) + " files and "
        + grouped(filesAndFolders->second, groupSeparator) + " folders in " + std::string(placeName);
}

std::string status(std::int64_t shown, std::int64_t total, double elapsedSeconds, bool usedFuzzy,
    std::string_view groupSeparator)
{
    std::string text = shown < total
        ? "Top " + MapText::groupedInteger(shown, groupSeparator) + " of "
            + MapText::groupedInteger(total, groupSeparator) + " matches"
        : MapText::groupedInteger(total, groupSeparator) + (total == 1 ? " match" : " matches");
    // The time test below is negated so that a NaN also reads "<1 ms" and never reaches the
    // rounding; 0.0124 seconds gives "12 ms".
    text += " \u00B7 ";
    // Halves away from zero, without grouping.
    text += !(elapsedSeconds >= 0.001) ? std::string("<1 ms")
                                       : std::to_string(std::llround(elapsedSeconds * 1000)) + " ms";
    if (usedFuzzy)
        text += " \u00B7 including close matches";
    return text;
}

std::string addToCleanup(std::int64_t count)
{
    return "Add " + std::to_string(count) + " to Cleanup";
}

std::optional<std::size_t> sizeOptionIndex(std::uint64_t bytes)
{
    // The match is exact: 10'000'000 gives index 1, while 5'000'000 gives nothing.
    for (std::size_t index = 0; index < sizeOptions.size(); ++index) {
        if (sizeOptions[index].bytes == bytes)
            return index;
    }
    return std::nullopt;
}

} // namespace spacehound::FindTexts
