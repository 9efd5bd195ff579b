/*
 * Writes the compress page's texts: the queue header, row details, the file chooser's filter and
 * the notes on copies that came out shorter. Sizes arrive as text or through a BytesText callback,
 * so no unit is chosen here. Both short-copy texts write their times with runningTime(), so the
 * same copy reads alike in the row and in the question.
 */
#include "CompressTexts.hpp"

#include <algorithm>
#include <cmath>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::CompressTexts {

namespace {

constexpr std::string_view separator = " \u00B7 ";

std::string kindWord(MediaKind kind)
{
    return kind == MediaKind::video ? "Video" : "Photo";
}

} // namespace

std::string queueSummary(std::int64_t count, const std::string& totalText)
{
    return "Queue" + std::string(separator) + std::to_string(count) + (count == 1 ? " file" : " files")
        + std::string(separator) + totalText;
}

std::string savings(const std::string& bytesText)
{
    return "save about " + bytesText;
}

std::string rowDetail(const CompressItem& item, const BytesText& bytes)
{
    using Case = CompressItem::State::Case;
    // Failure is tested first because its message replaces the whole line, sizes included.
    if (item.state.kind == Case::failed)
        return item.state.message;
    std::string line = kindWord(item.kind) + std::string(separator) + bytes(item.originalSize);
    // Tested before the estimate, so a finished item shows its real size even if an estimate is
    // still set.
    if (item.state.kind == Case::done)
        return line + " \u2192 " + bytes(item.state.size);
    if (item.estimate)
        return line + " \u2192 about " + bytes(*item.estimate);
    return line;
}

std::string qualityPercent(double quality)
{
    // Rounds instead of truncating: 0.125 becomes 12.5 and then "13%".
    return std::to_string(static_cast<long long>(std::round(quality * 100))) + "%";
}

std::string refusalNotice(const std::vector<std::string>& names)
{
    std::string notice = "Not a video or photo: ";
    for (std::size_t index = 0; index < names.size(); ++index)
        notice += (index == 0 ? "" : ", ") + names[index];
    return notice;
}

std::string chooserFilter(std::span<const std::string_view> movies, std::span<const std::string_view> images)
{
    std::string patterns;
    for (const auto list : { movies, images }) {
        for (const std::string_view extension : list) {
            std::string upper(extension);
            // Shifts only the ASCII letters a to z, whatever the locale: 'j' (106) becomes 'J'
            // (74), and digits stay as they are.
            std::ranges::transform(
                upper, upper.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
            // Only the very first pattern goes without a leading space, also across the two lists:
            // "mov" and then "jpg" give "*.mov *.MOV *.jpg *.JPG".
            patterns += (patterns.empty() ? "*." : " *.") + std::string(extension) + " *." + upper;
        }
    }
    return "Videos and photos (" + patterns + ")";
}

std::string originalNote(const std::string& outputPath)
{
    return "Original of " + Paths::lastComponent(outputPath);
}

std::string runningTime(double seconds, std::string_view decimalSeparator)
{
    // Rounding to tenths comes before the choice of format: 59.96 s becomes 600 tenths and reads
    // "1:00", never "60.0 s", while 59.94 s reads "59.9 s". Negative times count as 0.
    const long long tenths = std::llround(std::max(0.0, seconds) * 10);
    if (tenths < 600)
        return std::to_string(tenths / 10) + std::string(decimalSeparator) + std::to_string(tenths % 10)
            + " s";
    // At least 60 here, as 600 tenths need 59.95 s or more.
    const long long whole = std::llround(seconds);
    const auto twoDigits = [](long long value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    // 3723 s has 62 whole minutes, 62 % 60 = 2, and 3 seconds over: "02:03", which the last line
    // completes to "1:02:03".
    const std::string minutesAndSeconds = twoDigits(whole / 60 % 60) + ":" + twoDigits(whole % 60);
    // Under an hour the minutes are not padded, so 65 s reads "1:05". The test uses the rounded
    // value, so 3599.6 s reads "1:00:00".
    if (whole < 3600)
        return std::to_string(whole / 60) + ":" + twoDigits(whole % 60);
    return std::to_string(whole / 3600) + ":" + minutesAndSeconds;
}

std::string shortCopyNote(const ShortCopy& copy, std::string_view decimalSeparator)
{
    return "The copy holds " + runningTime(copy.seconds, decimalSeparator) + " of the original's "
        + runningTime(copy.sourceSeconds, decimalSeparator) + "; the rest couldn't be read.";
}

std::string stageShortCopyTitle()
{
    return "Stage the original of a shorter copy?";
}

std::string stageShortCopyMessage(
    const std::string& outputPath, const ShortCopy& copy, std::string_view decimalSeparator)
{
    return "\u201C" + Paths::lastComponent(outputPath) + "\u201D holds only "
        + runningTime(copy.seconds, decimalSeparator) + " of the original's "
        + runningTime(copy.sourceSeconds, decimalSeparator) + ", so it can't take the original's place.";
}

} // namespace spacehound::CompressTexts
