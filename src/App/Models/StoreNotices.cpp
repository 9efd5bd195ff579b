/*
 * Turns what the stores report about damaged or unusable files into alert text. Helpers supply the
 * noun, the quoting and the history counts, and the functions after them assemble one notice for
 * one store. `joined` comes last and merges those notices; nothing is kept between calls.
 */
#include "App/Models/StoreNotices.hpp"

#include "App/Models/CountFormatter.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound::StoreNotices {
namespace {

// What people call what the store keeps, as it reads inside a sentence.
std::string noun(Store store)
{
    // Has no default, so a compiler that warns about unhandled enum values points here when a
    // store is added; the empty return covers a value outside the enum.
    switch (store) {
    case Store::history:
        return "the cleanup history";
    case Store::tray:
        return "the staged items";
    case Store::lasting:
        return "the record of space that lasts";
    case Store::snapshots:
        return "the list of snapshots";
    }
    return {};
}

std::string capitalised(std::string text)
{
    // Changes only ASCII a to z and leaves other first bytes alone: "the staged items" becomes
    // "The staged items".
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::string quoted(const std::string& path)
{
    return "\u201C" + Text::displayString(path) + "\u201D";
}

std::int64_t whole(std::size_t count)
{
    return static_cast<std::int64_t>(count);
}

// "2 cleanups in the history were kept and 1 couldn't be read.", "None of the cleanups in the history
// could be read." …
std::string historyCounts(std::size_t kept, const Unreadable& unreadable)
{
    // With nothing kept, `entries` goes unmentioned, since its sentence speaks of items inside
    // kept cleanups.
    if (kept == 0) {
        // A number is given only when it covers the whole loss; with `rest` set, or with no record
        // counted, the total is unknown.
        if (unreadable.rest || unreadable.records == 0)
            return "None of the cleanups in the history could be read.";
        return unreadable.records == 1 ? "The one cleanup in the history couldn't be read."
                                       : "None of the " + CountFormatter::grouped(whole(unreadable.records))
                + " cleanups in the history could be read.";
    }
    // Builds up to three sentences: kept 2, records 1, `rest` true and entries 1 give the kept and
    // unread counts, then the rest of the file, then "One item of the kept cleanups couldn't be
    // read."
    std::string text
        = CountFormatter::counted(whole(kept), "cleanup in the history was", "cleanups in the history were")
        + " kept";
    if (unreadable.records > 0)
        text += " and " + CountFormatter::grouped(whole(unreadable.records)) + " couldn't be read";
    text += ".";
    if (unreadable.rest)
        text += " The rest of the history file couldn't be read.";
    if (unreadable.entries > 0) {
        text
            += unreadable.entries == 1 ? " One item" : " " + CountFormatter::items(whole(unreadable.entries));
        text += kept == 1 ? " of the kept cleanup couldn't be read."
                          : " of the kept cleanups couldn't be read.";
    }
    return text;
}

} // namespace

Notice historySetAside(const SetAside& setAside)
{
    return { setAside.kept == 0 ? "The history couldn't be read" : "Part of the history couldn't be read",
        historyCounts(setAside.kept, setAside.unreadable) + " The history file as it was is in "
            + quoted(setAside.path) + "." };
}

Notice setAside(Store store, const SetAside& setAside)
{
    // History has its own function because its message carries counts, so the switch below never
    // meets it.
    if (store == Store::history)
        return historySetAside(setAside);
    std::string what;
    switch (store) {
    case Store::tray:
        what = "The list of staged items couldn't be read, so the Cleanup tray starts empty.";
        break;
    case Store::lasting:
        what = "Space that lasts starts again from the history, without its earlier measurements.";
        break;
    default:
        break;
    }
    return { capitalised(noun(store)) + " couldn't be read",
        what + " The file as it was is in " + quoted(setAside.path) + "." };
}

Notice snapshotsRebuilt(const SnapshotStore::RebuiltIndex& rebuilt)
{
    std::string text;
    // With found 0 and unreadable 3 the text stays empty here, and the count below becomes the
    // whole message instead of a claim that there were no files.
    if (rebuilt.found > 0) {
        text = rebuilt.found == 1
            ? "1 snapshot was listed again from its file, with the label it was saved with."
            : CountFormatter::grouped(whole(rebuilt.found))
                + " snapshots were listed again from their files, each with the label it was saved with.";
    } else if (rebuilt.unreadable == 0) {
        text = "No snapshot files were found, so the list starts empty.";
    }
    if (rebuilt.unreadable > 0) {
        // Adds a space only when a sentence already stands before this one.
        text += text.empty() ? "" : " ";
        text += CountFormatter::counted(whole(rebuilt.unreadable), "snapshot file", "snapshot files")
            + " couldn't be read.";
    }
    if (rebuilt.setAside)
        text += " The list as it was is in " + quoted(rebuilt.setAside->path) + ".";
    return { "The list of snapshots couldn't be read", text };
}

Notice unusable(Store store, const Error& error)
{
    std::string text = quoted(error.path) + " isn't a regular file, so Spacehound can't read or save "
        + noun(store) + " there.";
    if (store == Store::history)
        text += " Cleanups still move items to the Trash, but they can't be undone from History.";
    text += " Move it away, then open Spacehound again.";
    return { capitalised(noun(store)) + " can't be saved", text };
}

std::optional<Notice> joined(const std::vector<Notice>& notices)
{
    if (notices.empty())
        return std::nullopt;
    if (notices.size() == 1)
        return notices.front();
    // The notices' own titles are dropped from here on, so each message must make sense without
    // its title.
    Notice all { severalTitle, {} };
    for (const Notice& notice : notices)
        all.message += (all.message.empty() ? "" : "\n\n") + notice.message;
    // The blank line goes in only once `all` has text, so the alert never opens with one.
    return all;
}

} // namespace spacehound::StoreNotices
