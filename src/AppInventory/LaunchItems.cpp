/*
 * Lists the desktop entries of two autostart folders and switches one by rewriting its text in the
 * user's folder. Listing merges the folders by file name: the text comes from the user's copy
 * where that reads, while path and scope stay those of the system's file. Switching picks its text
 * in the same order, edits it, opens the user's folder without following a link and puts the new
 * bytes in place through a temporary file. Failed system calls travel as errno values until
 * writeError turns them into text.
 */
#include "AppInventory/LaunchItems.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_set>

#include "AppInventory/FolderListing.hpp"
#include "AppInventory/NaturalOrder.hpp"
#include "Platform/FolderAccess.hpp"
#include "Platform/KeyFile.hpp"
#include "Platform/PseudoFiles.hpp"
#include "SpacehoundCore/Error.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

namespace spacehound {
namespace {

using Platform::KeyFile;

constexpr std::string_view group = KeyFile::desktopEntryGroup;
constexpr std::string_view gnomeEnabled = "X-GNOME-Autostart-enabled";
constexpr std::string_view ending = ".desktop";

std::vector<std::string> entryNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (std::string& name : listFolder(folder).value_or(std::vector<std::string> {})) {
        // The name must be longer than the ending, so a file called just ".desktop" is dropped.
        // makeItem counts on this when it cuts the ending off to get a label.
        if (name.size() > ending.size() && name.ends_with(ending))
            names.push_back(std::move(name));
    }
    return names;
}

// Gives nothing when the file can't be read or has no desktop entry group. A user's copy that
// fails here counts as absent, and the callers then turn to the system's file.
std::optional<std::string> readEntryText(const std::string& path)
{
    auto text = Platform::readRegularFile(path, KeyFile::sizeLimit);
    if (!text || !KeyFile::parse(*text).hasGroup(group))
        return std::nullopt;
    return text;
}

LaunchItem makeItem(
    std::string_view text, std::string path, std::string_view fileName, LaunchItem::Scope scope)
{
    const KeyFile entry = KeyFile::parse(text);
    LaunchItem item;
    const auto name = entry.string(group, "Name");
    // An empty Name counts as missing: "editor.desktop" is then labelled "editor".
    item.label
        = name && !name->empty() ? *name : std::string(fileName.substr(0, fileName.size() - ending.size()));
    item.plistPath = std::move(path);
    item.program = KeyFile::firstWord(entry.string(group, "Exec").value_or(""));
    item.scope = scope;
    // Either key is enough on its own: Hidden=false beside X-GNOME-Autostart-enabled=false still
    // reads as disabled, which is why enabledText deals with both.
    item.isDisabled = entry.boolean(group, "Hidden") == true || entry.boolean(group, gnomeEnabled) == false;
    return item;
}

LaunchItemError writeError(int error)
{
    return { Error::systemDescription(error) };
}

// The bytes in place of `name` inside the folder: a new file, flushed and renamed over the old name, so a
// reader sees the old entry or the new one, and a link at the name is replaced rather than written
// through. 0 on success, else the errno.
int replaceFile(int folder, const std::string& name, std::string_view bytes)
{
    // Made in the target's own folder, because a rename replaces a file in one step only within
    // one file system. The name doesn't end in ".desktop", so entryNames never lists a
    // half-written entry.
    const std::string temporary = "." + name + ".tmp-" + std::to_string(::getpid());
    UniqueFd file(retryOnInterrupt([&] {
        return ::openat(
            folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    }));
    if (!file)
        return errno;
    // Each step up to the rename runs only while `error` is 0, so the first failure is the one
    // returned and incomplete bytes never take the entry's name.
    int error = writeAll(file.get(), bytes);
    if (error == 0 && ::fsync(file.get()) != 0)
        error = errno;
    // release() gives the descriptor up, so the destructor doesn't close it a second time. The
    // result of close counts too, as it can still report a failed write.
    if (error == 0 && ::close(file.release()) != 0)
        error = errno;
    if (error == 0 && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return error;
    }
    // Flushing the folder makes the rename itself last through a crash. An error from here is
    // returned although the new entry already stands in place.
    return ::fsync(folder) == 0 ? 0 : errno;
}

// The user's autostart folder, made when it is missing; never a link, so that no file is written where the
// link leads (the system's folder, say).
Result<UniqueFd, LaunchItemError> openUserFolder(const std::string& path)
{
    const auto open = [&] {
        return UniqueFd(retryOnInterrupt(
            [&] { return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }));
    };
    UniqueFd folder = open();
    // Only a missing folder is made. The second open has the same flags, so a link that appeared
    // in the meantime is refused as well.
    if (!folder && errno == ENOENT) {
        if (auto made = FolderAccess::makeFolders(path, 0700); !made)
            return failure(writeError(made.error().systemErrno));
        folder = open();
    }
    if (folder)
        return folder;
    // Kept before lstat, which may overwrite errno.
    const int error = errno;
    struct stat status { };
    // With O_DIRECTORY a link can fail as ENOTDIR instead of ELOOP, so lstat looks at the path
    // itself to tell a link from a plain file.
    if (error == ELOOP || (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)))
        return failure(LaunchItemError { "your autostart folder is a symbolic link" });
    return failure(writeError(error));
}

// The nearest folder on the way to `path` that exists, `path` itself included.
std::string nearestExisting(std::string path)
{
    // With /home/u/.config present but no autostart in it, the result is /home/u/.config. lstat
    // makes a link count as existing even when its target is gone, and the length check ends the
    // climb at "/".
    struct stat status { };
    while (path.size() > 1 && ::lstat(path.c_str(), &status) != 0)
        path = Paths::parent(path);
    return path;
}

} // namespace

LaunchItems::Locations LaunchItems::Locations::forHome(const std::string& home, const std::string& systemRoot)
{
    return { home + "/.config/autostart", systemRoot + "/etc/xdg/autostart" };
}

LaunchItems::LaunchItems(Locations locations)
    : m_locations(std::move(locations))
{
}

const std::string& LaunchItems::folder(LaunchItem::Scope scope) const
{
    return scope == LaunchItem::Scope::userAgent ? m_locations.userFolder : m_locations.systemFolder;
}

std::vector<LaunchItem> LaunchItems::list() const
{
    const std::vector<std::string> userNames = entryNames(m_locations.userFolder);
    const std::vector<std::string> systemNames = entryNames(m_locations.systemFolder);
    const std::unordered_set<std::string> systemSet(systemNames.begin(), systemNames.end());
    std::vector<LaunchItem> items;
    for (const std::string& name : userNames) {
        const std::string path = Paths::appending(name, m_locations.userFolder);
        // A name the system's folder also has is left to the second loop, so a file name gives at
        // most one item.
        const auto text = systemSet.contains(name) ? std::nullopt : readEntryText(path);
        if (text)
            items.push_back(makeItem(*text, path, name, LaunchItem::Scope::userAgent));
    }
    const std::unordered_set<std::string> userSet(userNames.begin(), userNames.end());
    for (const std::string& name : systemNames) {
        // The user's copy, when it reads, is what runs; the system's file stays the item's identity.
        const std::string path = Paths::appending(name, m_locations.systemFolder);
        auto text = userSet.contains(name) ? readEntryText(Paths::appending(name, m_locations.userFolder))
                                           : std::nullopt;
        if (!text)
            text = readEntryText(path);
        if (text)
            items.push_back(makeItem(*text, path, name, LaunchItem::Scope::systemAgent));
    }
    std::ranges::stable_sort(items, [](const LaunchItem& left, const LaunchItem& right) {
        return NaturalOrder::compareNames(left.label, right.label) < 0;
    });
    return items;
}

Result<void, LaunchItemError> LaunchItems::setEnabled(bool enabled, const LaunchItem& item) const
{
    // Only the file name is taken from the item; the write goes to the user's folder even when the
    // item's path is the system's file.
    const std::string name = Paths::lastComponent(item.plistPath);
    const std::string userPath = Paths::appending(name, m_locations.userFolder);
    // The user's copy when there is one, else the system's entry it is made from.
    auto text = readEntryText(userPath);
    if (!text)
        text = readEntryText(item.plistPath);
    if (!text)
        return failure(LaunchItemError { "the entry can no longer be read" });
    // Opened after the text was read, so an unreadable entry doesn't leave a newly made folder
    // behind. The replacement then works through this descriptor and stays in the folder that was
    // opened, even if the path changes meanwhile.
    const auto folder = openUserFolder(m_locations.userFolder);
    if (!folder)
        return failure(folder.error());
    if (const int error
        = replaceFile(folder->get(), name, enabled ? enabledText(*text) : disabledText(*text)))
        return failure(writeError(error));
    return {};
}

std::optional<std::string> LaunchItems::writeBlockReason() const
{
    struct stat status { };
    if (::lstat(m_locations.userFolder.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
        return "Your autostart folder is a symbolic link.";
    const std::string folder = nearestExisting(m_locations.userFolder);
    // Creating and renaming an entry takes both write and search permission on the folder.
    // AT_EACCESS asks for the effective user and group, the ones the later writes are checked
    // against.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return "Your autostart folder can't be written: " + Error::systemDescription(errno);
    return std::nullopt;
}

std::string LaunchItems::enabledText(std::string_view text)
{
    std::string enabled = KeyFile::withoutKey(text, group, "Hidden");
    if (KeyFile::parse(enabled).boolean(group, gnomeEnabled) == false)
        enabled = KeyFile::withKey(enabled, group, gnomeEnabled, "true");
    return enabled;
}

std::string LaunchItems::disabledText(std::string_view text)
{
    // X-GNOME-Autostart-enabled stays as it is, since Hidden=true alone disables the entry;
    // enabledText sets that key right when the entry is switched on again.
    return KeyFile::withKey(text, group, "Hidden", "true");
}

} // namespace spacehound
