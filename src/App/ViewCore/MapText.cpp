/*
 * Writes the map page's figures as text: shares, grouped whole numbers, and notes on disk use. The
 * functions are stateless and build on each other: segmentValue uses percent, and detailLines uses
 * groupedInteger for its counts. Separators are passed in with each call that needs them, and
 * optional parts are left out when there is nothing to tell.
 */
#include "App/ViewCore/MapText.hpp"

#include <cmath>
#include <cstdio>

#include "SpacehoundCore/ByteFormat.hpp"

namespace spacehound::MapText {

std::string percent(std::uint64_t part, std::uint64_t total)
{
    if (total == 0)
        return "0%";
    const double share = static_cast<double>(part) / static_cast<double>(total) * 100;
    // Every share under a tenth ends here, so a tiny part is not shown as "0.0%".
    if (share < 0.1)
        return "<0.1%";
    char text[64];
    // From 10 on the share is rounded before printing, because the format alone may take a half to
    // the even neighbour: 12.5 has to read "13%", not "12%".
    if (share < 10)
        std::snprintf(text, sizeof text, "%.1f%%", share);
    else
        std::snprintf(text, sizeof text, "%.0f%%", std::round(share));
    return text;
}

std::string segmentValue(std::string_view sizeText, std::uint64_t size, std::uint64_t centerSize,
    std::optional<ReclaimCategory> category)
{
    std::string value = std::string(sizeText) + ", " + percent(size, centerSize);
    if (category)
        value += ", reclaimable " + std::string(title(*category));
    return value;
}

std::string insideStagedFolder(std::string_view folderName)
{
    return "Inside \u201C" + std::string(folderName) + "\u201D, which is in the Cleanup tray.";
}

std::string groupedInteger(std::int64_t value, std::string_view groupSeparator)
{
    const bool negative = value < 0;
    // Through the unsigned type, so the smallest value has a magnitude too.
    std::uint64_t magnitude
        = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits still to come make whole groups of three:
        // 1234567 gets one with 6 left and one with 3 left. The test on i keeps 123456 from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += groupSeparator;
        result += digits[i];
    }
    // The sign is added last, so it does not count as a digit: -123456 becomes "-123,456".
    return negative ? "-" + result : result;
}

std::optional<SizeNote> sizeNote(
    bool isDirectory, std::uint64_t logical, std::uint64_t allocated, const Separators& separators)
{
    if (logical == allocated)
        return std::nullopt;
    // Equal sizes have already returned, so false means more room than the size: 5,000 bytes in
    // 8,192 allocated are "rounded up to whole blocks".
    const bool storedInLess = allocated < logical;
    const std::string size = ByteFormat::string(logical, separators.decimal);
    const std::string how = storedInLess ? "stored in less space" : "rounded up to whole blocks";
    SizeNote note;
    // The size named here is the logical one; the allocated size only decides the wording.
    note.text
        = isDirectory ? "on disk · " + size + " of files, " + how : "on disk · a " + size + " file, " + how;
    note.help = storedInLess
        ? "The system can store files in less space than their size: compressed files, copies that share "
          "space with the original, and sparse files like virtual machine disks."
        : "Disk space is handed out in whole blocks, so small files take a little more room than their size.";
    return note;
}

std::vector<std::string> detailLines(const ScanTree::SubtreeDetails& details, const Separators& separators)
{
    const auto count = [&](std::int64_t value) { return groupedInteger(value, separators.grouping); };
    std::vector<std::string> lines;
    // The saving decides on this line, not the file count, so compressed files that save 0 bytes
    // are not mentioned.
    if (details.compressionSavings != 0)
        lines.push_back("Compression saves "
            + ByteFormat::string(details.compressionSavings, separators.decimal) + " across "
            + count(details.compressedFiles) + " files");
    if (details.cloneFiles > 0)
        lines.push_back(count(details.cloneFiles) + " cloned files may share space with their originals");
    if (details.hardlinkDuplicates > 0)
        lines.push_back(count(details.hardlinkDuplicates) + " hard links counted once");
    if (details.unreadableFolders > 0)
        lines.push_back(count(details.unreadableFolders) + " folders couldn't be read");
    if (details.otherVolumes > 0)
        lines.push_back(count(details.otherVolumes) + " other disks inside weren't counted");
    return lines;
}

} // namespace spacehound::MapText
