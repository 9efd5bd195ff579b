/*
 * Turns one storage report into the figures, bar pieces and rows of the breakdown page. The
 * optional unaccounted figure steers much of it: above 0 it gives a sentence in the footnote and a
 * last piece of the bar, while a missing one shows as a dash in the card. The legend is built from
 * the bar's pieces, so the two keep the same order and shades. Nothing is kept between calls; the
 * caller supplies the decimal separator and the date formatting.
 */
#include "App/ViewCore/BreakdownTexts.hpp"

#include <algorithm>
#include <array>

#include "App/ViewCore/Palette.hpp"
#include "SpacehoundCore/ByteFormat.hpp"

namespace spacehound::BreakdownTexts {

namespace {

constexpr std::string_view dash = "\u2014";

std::string bytes(std::uint64_t count, std::string_view separator)
{
    return ByteFormat::string(count, separator);
}

std::string joined(const std::vector<std::string>& sentences)
{
    std::string text;
    for (const std::string& sentence : sentences)
        text += (text.empty() ? "" : " ") + sentence;
    return text;
}

} // namespace

std::string headline(const StorageReport& report, std::string_view separator)
{
    return bytes(report.used, separator) + " used of " + bytes(report.capacity, separator);
}

std::string footnote(const StorageReport& report, const std::string& measuredWhen, std::string_view separator)
{
    std::vector<std::string> sentences;
    if (report.purgeable > 0) {
        sentences.push_back(bytes(report.purgeable, separator)
            + " of it is purgeable: the system frees it on its own when space runs low, so Settings counts "
              "it as "
              "available.");
    }
    // A missing figure and a 0 both fall through to the overlap, so the footnote never explains a
    // shortfall and an excess together.
    if (report.unaccounted && *report.unaccounted > 0) {
        // What the rows hold of this disk, so that it and the rest add up to the headline's figure.
        sentences.push_back("Spacehound can account for " + bytes(report.accountedOnVolume(), separator)
            + ". The other " + bytes(*report.unaccounted, separator) + " is explained at the bottom.");
    } else if (report.overlap > 0) {
        sentences.push_back("The folders below add up to " + bytes(report.overlap, separator)
            + " more than the disk holds, because some files share space. The bottom of the page explains "
              "it.");
    }
    // The time of measuring appears only when nothing needs explaining, as in "Measured just now."
    if (sentences.empty())
        return "Measured " + measuredWhen + ".";
    return joined(sentences);
}

std::vector<Segment> segments(const StorageReport& report)
{
    std::vector<Segment> result;
    for (std::size_t index = 0; index < report.groups.size(); ++index) {
        const StorageGroup& group = report.groups[index];
        // The shade follows the position in the report, not in the result, so a group keeps its
        // colour when one before it has 0 bytes. Past the last shade the index is clamped: with
        // five shades, index 7 would give 4.
        const std::size_t shade = std::min(index, Palette::groupFills.size() - 1);
        if (const std::uint64_t total = group.totalOnVolume(); total > 0)
            result.push_back({ group.id, group.title, total, Fill::group, shade });
    }
    // The shade matters only to group fills, so the 0 here is a filler.
    if (report.unaccounted && *report.unaccounted > 0)
        result.push_back({ "unseen", "Can't see", *report.unaccounted, Fill::kept, 0 });
    return result;
}

std::vector<Segment> legend(const StorageReport& report)
{
    std::vector<Segment> entries = segments(report);
    entries.push_back({ "free", "Free", report.free(), Fill::free, 0 });
    return entries;
}

std::string sizeText(const std::optional<std::uint64_t>& count, std::string_view separator)
{
    // A measured 0 still prints as a size; only a missing value gives the dash.
    return count ? bytes(*count, separator) : std::string(dash);
}

std::string sizeTooltip(const std::optional<std::uint64_t>& count)
{
    return count ? std::string() : "Spacehound couldn't read this to measure it.";
}

std::string cloneNote(std::uint64_t sharedWithClones, std::string_view separator)
{
    if (sharedWithClones == 0)
        return {};
    return "Not counting " + bytes(sharedWithClones, separator)
        + " that cloned files here share with copies elsewhere";
}

Badge badge(StorageItem::Note note)
{
    using Note = StorageItem::Note;
    switch (note) {
    case Note::freesOnItsOwn:
        return { "Frees on its own", "arrow.triangle.2.circlepath", Tone::good, BadgeAction::none,
            "The system frees this by itself when it needs the space. There's nothing to clean up." };
    case Note::needsFullDiskAccess:
        return { "Needs Full Disk Access", "lock", Tone::warning, BadgeAction::openAccessSettings,
            "The system hides this until you allow Full Disk Access. Click to open Settings." };
    case Note::onlyMacOSCanRead:
        return { "Partly hidden by the system", "eye.slash", Tone::secondary, BadgeAction::none,
            "Some of it only the system can read, so the size may be smaller than it is." };
    case Note::hasSuggestions:
        // The help text is left empty here, so this badge explains itself by its label alone.
        return { "See suggestions", "sparkles", Tone::accent, BadgeAction::showSuggestions, {} };
    case Note::managedElsewhere:
        return { "Managed by its own app", "hand.raised", Tone::secondary, BadgeAction::none,
            "Its own app keeps track of what's here, so Spacehound only shows it." };
    }
    // Reached only by a note that no case lists; the badge then has an empty text and no action.
    return {};
}

std::string snapshotSentence(const std::vector<LocalSnapshots::Snapshot>& snapshots,
    const std::function<std::string(Date)>& formatDate)
{
    const std::size_t count = snapshots.size();
    std::string sentence = std::to_string(count) + " local snapshot" + (count == 1 ? "" : "s");
    std::optional<Date> oldest;
    for (const auto& snapshot : snapshots) {
        // Snapshots without a date are counted but can't be the oldest. With dates of 300, none
        // and 100 seconds, the sentence starts "3 local snapshots" and names the date at 100.
        if (snapshot.date && (!oldest || snapshot.date->secondsSince1970 < oldest->secondsSince1970))
            oldest = snapshot.date;
    }
    if (oldest)
        sentence += ", the oldest from " + formatDate(*oldest);
    return sentence
        + ". Time Machine and system updates keep them so recent changes can be undone. The system frees "
          "them "
          "after about a day, or sooner when space runs low.";
}

std::vector<UnseenRow> unseenRows(const StorageReport& report,
    const std::function<std::string(Date)>& formatDate, std::string_view separator)
{
    // Rows are added in the order they are returned. The system and changes rows have no
    // condition, so the list is never empty. The two flags closing each row are warns, then
    // freesOnItsOwn: only the access row sets the first and only the snapshots row the second.
    std::vector<UnseenRow> rows;
    // Without this test the sentence would read "0 local snapshots".
    if (!report.snapshots.empty()) {
        rows.push_back({ "snapshots", "clock.arrow.trianglehead.counterclockwise.rotate.90",
            snapshotSentence(report.snapshots, formatDate), false, true });
    }
    rows.push_back({ "system", "eye.slash",
        "Folders only the administrator can read, such as parts of /var and /root.", false, false });
    if (report.reserved > 0) {
        rows.push_back({ "reserve", "internaldrive",
            bytes(report.reserved, separator)
                + " the file system keeps in reserve: free space only the administrator can use, so that the "
                  "system keeps working when the disk is full.",
            false, false });
    }
    if (!report.hasFullDiskAccess) {
        rows.push_back({ "access", "lock",
            "Folders the system hides until you allow Full Disk Access, like Mail, Messages and Safari data.",
            true, false });
    }
    // Unlike the footnote, this row doesn't depend on the unaccounted figure, so an overlap is
    // explained here even when the footnote leaves it out.
    if (report.overlap > 0) {
        rows.push_back({ "clones", "square.on.square",
            "Some files share space with copies of themselves, so the folders add up to "
                + bytes(report.overlap, separator) + " more than the disk holds.",
            false, false });
    }
    rows.push_back({ "changes", "arrow.down.circle",
        "Files changed since your last scan. Measure Again after scanning for the newest numbers.", false,
        false });
    return rows;
}

std::string unaccountedText(const StorageReport& report, std::string_view separator)
{
    return report.unaccounted ? bytes(*report.unaccounted, separator) : std::string(dash);
}

} // namespace spacehound::BreakdownTexts
