#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The duplicates page's texts that depend on a count or a choice: copy counts, the idle message, a
// group's copies line, the progress count, the selection bar's lines and a copy row's labels. Counts are
// grouped with the separator the caller passes (the views pass their locale's).
namespace spacehound::DuplicateTexts {

// "1 copy", "0 copies", "1,234 copies".
[[nodiscard]] std::string copyCount(std::int64_t count, std::string_view groupSeparator);

// "Spacehound compares files at least 1 MB in Home folder. Apps, libraries and system files are never
// included."
[[nodiscard]] std::string idleMessage(std::string_view minimumSizeText, std::string_view placeName);

// Why files that might have been copies are not in any group: "1 file was left out: its path is too long
// for the system to handle." (plural for more); empty for none.
[[nodiscard]] std::string leftOutNote(std::int64_t count, std::string_view groupSeparator);

// A group card's line beside the name: "3 copies · 2.5 MB each" (a group has at least two copies).
[[nodiscard]] std::string copiesLine(std::int64_t copies, std::string_view sizeText);

// "1,234 of 5,678".
[[nodiscard]] std::string progressCount(
    std::int64_t completed, std::int64_t total, std::string_view groupSeparator);

// The "Selected" tile's detail: "3 copies · Keep newest".
[[nodiscard]] std::string selectedDetail(
    std::int64_t selected, std::string_view strategyTitle, std::string_view groupSeparator);

// The bar's first line: "2 copies selected · 48 MB".
[[nodiscard]] std::string selectionLine(
    std::int64_t selected, std::string_view bytesText, std::string_view groupSeparator);

// How the selected copies stand with regard to the cleanup tray.
enum class BarStatus {
    nothingSelected,
    noneInCleanup, // nothing selected is staged
    allInCleanup, // everything selected is staged
    someInCleanup,
};

// From the number of selected copies and how many of them are not staged yet.
[[nodiscard]] BarStatus barStatus(std::int64_t selected, std::int64_t unstaged);
// The bar's status line: "Tick the copies you don't need. …", "2 copies in Cleanup, 1 copy not added yet" …
[[nodiscard]] std::string barStatusText(
    std::int64_t selected, std::int64_t unstaged, std::string_view groupSeparator);
// "Added to Cleanup" once every selected copy is staged, else "Add to Cleanup".
[[nodiscard]] std::string addButtonTitle(std::int64_t selected, std::int64_t unstaged);

// What a copy row's status column shows.
enum class CopyStatus { keep, staged, none };
[[nodiscard]] CopyStatus copyStatus(bool selected, bool staged);

// A copy row's line about its other names (hard links), each given as the row shows it: "Also named
// ~/Pictures/b.jpg, ~/c.jpg"; for a file with a name the search did not find, also that moving the copy
// frees no space. Empty for a file with one name.
[[nodiscard]] std::string otherNamesLine(const std::vector<std::string>& otherNames, bool hasEveryName);

// What a click on a copy's check box does, for accessibility: "Keep ~/Pictures copy", "Select ~/Pictures
// copy for cleanup".
[[nodiscard]] std::string checkLabel(bool selected, std::string_view folderText);

} // namespace spacehound::DuplicateTexts
