#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "MediaCompress/CompressItem.hpp"

// The compress page's texts that depend on a count, a setting or an item: the queue's header, a row's
// detail line, the quality's percentage and the refusal notice. Plain functions; sizes come in as texts
// (or through `bytes`), counts are written as plain integers and a plural is an "s" unless the count is 1.
namespace spacehound::CompressTexts {

using BytesText = std::function<std::string(std::uint64_t)>;

// "Queue · 3 files · 1.4 GB"
[[nodiscard]] std::string queueSummary(std::int64_t count, const std::string& totalText);
// "save about 900 MB"
[[nodiscard]] std::string savings(const std::string& bytesText);
// A row's second line: "Video · 120 MB → 38 MB" when done, "Photo · 4.2 MB → about 1.1 MB" with an estimate
// (also while compressing), "Video · 120 MB" without one, and a failure's message alone.
[[nodiscard]] std::string rowDetail(const CompressItem& item, const BytesText& bytes);
// The photo quality as a whole percentage, halves away from zero: 0.75 gives "75%".
[[nodiscard]] std::string qualityPercent(double quality);
// "Not a video or photo: notes.txt, Archive", the names in the order given.
[[nodiscard]] std::string refusalNotice(const std::vector<std::string>& names);
// The file chooser's filter: "Videos and photos (*.mov *.MOV *.jpg *.JPG …)", each extension in both cases.
[[nodiscard]] std::string chooserFilter(
    std::span<const std::string_view> movies, std::span<const std::string_view> images);
// The note of a staged original: "Original of " and the copy's name.
[[nodiscard]] std::string originalNote(const std::string& outputPath);

// A running time: "4.7 s" under a minute (with the locale's decimal separator), else "1:05" or
// "1:02:03".
[[nodiscard]] std::string runningTime(double seconds, std::string_view decimalSeparator);
// The row's note on a copy that holds less than its source: "The copy holds 4.7 s of the original's
// 10.0 s; the rest couldn't be read."
[[nodiscard]] std::string shortCopyNote(const ShortCopy& copy, std::string_view decimalSeparator);
// What "Stage Original" asks first for such a copy: its title, and its message naming the copy.
[[nodiscard]] std::string stageShortCopyTitle();
[[nodiscard]] std::string stageShortCopyMessage(
    const std::string& outputPath, const ShortCopy& copy, std::string_view decimalSeparator);

} // namespace spacehound::CompressTexts
