/*
 * Builds the duplicates page's sentences from counts and ready-made texts, keeping no state
 * between calls. Phrases that count copies mostly go through `copyCount`, which keeps plural and
 * digit grouping alike. The selection bar's state is decided in `barStatus` from the selected and
 * unstaged counts, and `barStatusText` picks its sentence by that result.
 */
#include "App/ViewCore/DuplicateTexts.hpp"

#include "App/ViewCore/MapText.hpp"

namespace spacehound::DuplicateTexts {

std::string copyCount(std::int64_t count, std::string_view groupSeparator)
{
    // Exactly 1 is singular; 0 takes the plural.
    return MapText::groupedInteger(count, groupSeparator) + (count == 1 ? " copy" : " copies");
}

std::string idleMessage(std::string_view minimumSizeText, std::string_view placeName)
{
    return "Spacehound compares files at least " + std::string(minimumSizeText) + " in "
        + std::string(placeName) + ". Apps, libraries and system files are never included.";
}

std::string leftOutNote(std::int64_t count, std::string_view groupSeparator)
{
    if (count <= 0)
        return {};
    // The singular is a sentence of its own because the noun, the verb and the possessive all
    // change with the count.
    if (count == 1)
        return "1 file was left out: its path is too long for the system to handle.";
    return MapText::groupedInteger(count, groupSeparator)
        + " files were left out: their paths are too long for the system to handle.";
}

std::string copiesLine(std::int64_t copies, std::string_view sizeText)
{
    // There is no singular form here, which relies on a group having two or more copies. The count
    // is written without grouping, so 1234 stays "1234 copies".
    return std::to_string(copies) + " copies \u00B7 " + std::string(sizeText) + " each";
}

std::string progressCount(std::int64_t completed, std::int64_t total, std::string_view groupSeparator)
{
    return MapText::groupedInteger(completed, groupSeparator) + " of "
        + MapText::groupedInteger(total, groupSeparator);
}

std::string selectedDetail(
    std::int64_t selected, std::string_view strategyTitle, std::string_view groupSeparator)
{
    return copyCount(selected, groupSeparator) + " \u00B7 " + std::string(strategyTitle);
}

std::string selectionLine(std::int64_t selected, std::string_view bytesText, std::string_view groupSeparator)
{
    return copyCount(selected, groupSeparator) + " selected \u00B7 " + std::string(bytesText);
}

BarStatus barStatus(std::int64_t selected, std::int64_t unstaged)
{
    // This test must come first: with nothing selected, `unstaged` is 0 too, and both equality
    // tests below would also hold.
    if (selected == 0)
        return BarStatus::nothingSelected;
    if (unstaged == selected)
        return BarStatus::noneInCleanup;
    if (unstaged == 0)
        return BarStatus::allInCleanup;
    return BarStatus::someInCleanup;
}

std::string barStatusText(std::int64_t selected, std::int64_t unstaged, std::string_view groupSeparator)
{
    switch (barStatus(selected, unstaged)) {
    case BarStatus::nothingSelected:
        return "Tick the copies you don't need. One copy of each file always stays.";
    case BarStatus::noneInCleanup:
        return "Not in Cleanup yet. Add them, or review to add and check them in one step.";
    case BarStatus::allInCleanup:
        return "All in Cleanup, waiting for your review";
    case BarStatus::someInCleanup:
        // The mixed case leaves the switch for the sentence below, which needs both counts. With 3
        // selected and 1 unstaged it reads "2 copies in Cleanup, 1 copy not added yet". `unstaged`
        // must not exceed `selected`, or the first count turns negative.
        break;
    }
    return copyCount(selected - unstaged, groupSeparator) + " in Cleanup, "
        + copyCount(unstaged, groupSeparator) + " not added yet";
}

std::string addButtonTitle(std::int64_t selected, std::int64_t unstaged)
{
    // Without the check on `selected`, an empty selection would read as already added, since its
    // unstaged count is 0 as well.
    return selected > 0 && unstaged == 0 ? "Added to Cleanup" : "Add to Cleanup";
}

CopyStatus copyStatus(bool selected, bool staged)
{
    // An unselected copy shows as kept even if it is staged; `staged` counts only for selected
    // copies.
    if (!selected)
        return CopyStatus::keep;
    return staged ? CopyStatus::staged : CopyStatus::none;
}

std::string otherNamesLine(const std::vector<std::string>& otherNames, bool hasEveryName)
{
    std::string line;
    // The empty line marks the first name, so it gets the lead-in and later names get a comma.
    for (const std::string& name : otherNames)
        line += (line.empty() ? "Also named " : ", ") + name;
    // After listed names this becomes a second sentence, hence the full stop; with no names it
    // stands alone.
    if (!hasEveryName)
        line += std::string(line.empty() ? "" : ". ")
            + "It has a name outside this search, so moving it frees no space.";
    return line;
}

std::string checkLabel(bool selected, std::string_view folderText)
{
    return selected ? "Keep " + std::string(folderText) + " copy"
                    : "Select " + std::string(folderText) + " copy for cleanup";
}

} // namespace spacehound::DuplicateTexts
