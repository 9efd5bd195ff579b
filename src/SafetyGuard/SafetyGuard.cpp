/*
 * Decides whether a path may be removed, answering with a verdict that carries the reason for a
 * refusal. The constructor turns the tables and the caller's folders into lists of paths, then
 * records the identity (device and inode) of the places that exist. check() tests the text first,
 * resolves the folders above the item, and then judges the result by path, by identity, by mount
 * and by lock. The first reason found wins, so the order of the tests decides which explanation
 * people read.
 */
#include "SafetyGuard/SafetyGuard.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "Platform/FreedesktopTrash.hpp"
#include "Platform/PlistDictionary.hpp"
#include "Platform/UserDirectories.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

// Refused together with everything below them. treeReason picks the reason: the entry ending in
// "/Keychains" answers keychain, the rest here systemLocation.
constexpr std::array<std::string_view, 13> macDeniedTrees {
    "/System",
    "/usr",
    "/bin",
    "/sbin",
    "/dev",
    "/private/var/db",
    "/private/var/vm",
    "/private/var/root",
    "/private/etc",
    "/Library/Apple",
    "/Library/Keychains",
    "/Library/Application Support/Apple",
    "/Library/Preferences/SystemConfiguration",
};

// Suffixes joined to the resolved home folder, hence the leading slash. The array's count must
// match its entries: a spare one would be an empty suffix, which names the home folder and would
// refuse all of it.
constexpr std::array<std::string_view, 6> macHomeDeniedTrees {
    "/Library/Keychains",
    "/Library/Mail",
    "/Library/Mobile Documents",
    "/Library/CloudStorage",
    "/.Trash",
    "/Pictures/Photos Library.photoslibrary",
};

constexpr std::array<std::string_view, 11> linuxSystemTrees {
    "/boot",
    "/etc",
    "/lib",
    "/lib32",
    "/lib64",
    "/libx32",
    "/proc",
    "/run",
    "/sys",
    "/snap",
    "/var/lib",
};

// Secrets kept in the home folder, refused as the Keychains folder is: keys, key rings and the
// credentials of common command-line tools.
constexpr std::array<std::string_view, 12> linuxHomeSecrets {
    "/.ssh",
    "/.gnupg",
    "/.local/share/keyrings",
    "/.password-store",
    "/.aws",
    "/.azure",
    "/.config/gcloud",
    "/.kube",
    "/.docker/config.json",
    "/.netrc",
    "/.git-credentials",
    "/.pgpass",
};

// Matched exactly, unlike the trees above: "/var/cache" is refused here, while "/var/cache/x" goes
// on to the later tests.
constexpr std::array<std::string_view, 28> protectedAbsoluteRoots {
    "/",
    "/Applications",
    "/Applications/Utilities",
    "/Library",
    "/Users",
    "/Volumes",
    "/private",
    "/private/var",
    "/private/tmp",
    "/private/var/folders",
    "/opt",
    "/cores",
    "/Library/Caches",
    "/Library/Logs",
    "/Library/Application Support",
    "/Library/LaunchAgents",
    "/Library/LaunchDaemons",
    "/Library/Preferences",
    "/Users/Shared",
    // Linux
    "/home",
    "/media",
    "/mnt",
    "/srv",
    "/tmp",
    "/var",
    "/var/cache",
    "/var/log",
    "/var/tmp",
};

// Also matched exactly, after joining to the home folder; the empty first entry stands for the
// home folder itself.
constexpr std::array<std::string_view, 35> protectedHomeSuffixes {
    "",
    "/Library",
    "/Documents",
    "/Desktop",
    "/Pictures",
    "/Downloads",
    "/Movies",
    "/Music",
    "/Public",
    "/Applications",
    "/Library/Caches",
    "/Library/Application Support",
    "/Library/Containers",
    "/Library/Group Containers",
    "/Library/Preferences",
    "/Library/Logs",
    "/Library/Developer",
    "/Library/LaunchAgents",
    "/Library/Saved Application State",
    "/Library/HTTPStorages",
    "/Library/WebKit",
    "/Library/Developer/Xcode",
    "/Library/Developer/CoreSimulator",
    "/Library/Developer/CoreSimulator/Devices",
    "/Library/Developer/Xcode/DerivedData",
    "/Library/Developer/Xcode/Archives",
    "/Library/Application Support/MobileSync",
    "/Library/Application Support/MobileSync/Backup",
    // Linux
    "/.cache",
    "/.config",
    "/.local",
    "/.local/share",
    "/.local/state",
    "/Videos",
    "/Templates",
};

// A path that cannot be resolved is kept as given, so it still counts in the path comparisons.
std::string resolvedOrSame(const std::string& path)
{
    return Paths::realPath(path).value_or(path);
}

// Where a path lies with its folders resolved, also when the item itself does not exist yet.
std::string resolvedLocation(const std::string& path)
{
    if (auto resolved = Paths::realPath(path))
        return *resolved;
    // With "/link" pointing to "/data", a missing "/link/new" becomes "/data/new". If the parent
    // cannot be resolved either, the text is kept unchanged.
    if (auto parent = Paths::realPath(Paths::parent(path)))
        return Paths::appending(Paths::lastComponent(path), *parent);
    return path;
}

std::string joined(std::string_view home, std::string_view suffix)
{
    return std::string(home).append(suffix);
}

// The prefix ".Trash-" covers the per-user trash folders at the top of other volumes, such as
// ".Trash-1000".
bool isNameOfTrash(std::string_view component)
{
    return component == ".Trashes" || component == ".Trash" || component.starts_with(".Trash-");
}

// Why a path that cannot be looked at is refused, by the errno of the look: an item whose path is too long
// for the system's calls exists all the same.
DenialReason absenceReason(int error)
{
    return error == ENAMETOOLONG ? DenialReason::pathTooLong : DenialReason::doesNotExist;
}

// The item at the path without following a final link; on failure errno tells why.
std::optional<struct statx> linkStatus(const std::string& path)
{
    struct statx status { };
    // AT_NO_AUTOMOUNT keeps the look from setting off an automount. The attributes that
    // isMountRoot and isLocked read come with the result without being asked for in the mask.
    if (::statx(
            AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE | STATX_MODE, &status)
        != 0)
        return std::nullopt;
    return status;
}

// The folders above an absolute path, nearest first, "/" last; none for a relative path.
std::vector<std::string> foldersAbove(const std::string& path)
{
    std::vector<std::string> folders;
    for (std::string folder = path; folder.size() > 1 && folder.starts_with('/');) {
        folder = Paths::parent(folder);
        folders.push_back(folder);
    }
    return folders;
}

// Device and inode are needed together, as inode numbers repeat across file systems. lstat gives a
// link its own identity, not its target's.
std::optional<SafetyGuard::FileKey> keyOf(const std::string& path)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return std::nullopt;
    return SafetyGuard::FileKey { static_cast<std::uint64_t>(status.st_dev),
        static_cast<std::uint64_t>(status.st_ino) };
}

bool isMountRoot(const std::string& path, const struct statx& status)
{
    if (S_ISLNK(status.stx_mode))
        return false;
    // The mask tells whether this attribute is reported at all; without it a clear bit would mean
    // nothing. In that case the item counts as a mount root when its device differs from its
    // parent's.
    if (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    const auto parent = linkStatus(Paths::parent(path));
    return parent
        && (parent->stx_dev_major != status.stx_dev_major || parent->stx_dev_minor != status.stx_dev_minor);
}

// Immutable and append-only files cannot be renamed away; both count as locked.
bool isLocked(const struct statx& status)
{
    return (status.stx_attributes & (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0;
}

void addOnce(std::vector<std::string>& list, std::string value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(std::move(value));
}

// Steps that need only the text: not absolute, "." or "..", nothing but "/".
std::optional<DenialReason> syntaxReason(const std::string& path, const std::vector<std::string>& components)
{
    // The system's calls stop at a NUL, so they would look at a shorter path than the one compared
    // here.
    if (!path.starts_with('/') || path.find('\0') != std::string::npos)
        return DenialReason::notAbsolute;
    if (std::any_of(
            components.begin(), components.end(), [](const std::string& c) { return c == "." || c == ".."; }))
        return DenialReason::traversal;
    // Comes before the trailing-slash test so that "/" answers volumeRoot. Past this point check
    // can rely on there being a last component.
    if (components.empty())
        return DenialReason::volumeRoot;
    // A trailing "/" would make the last component empty and slip past the exact-match lists (and make
    // the kernel follow a final link); callers never pass one, so it is refused rather than guessed at.
    if (path.ends_with('/'))
        return DenialReason::notAbsolute;
    return std::nullopt;
}

} // namespace

// The steps depend on each other: folders are resolved first because check compares resolved
// paths, the path lists are then built from the tables, and identities are taken last from the
// finished lists. A place missing at that moment gets no identity and is recognised by path alone.
SafetyGuard::SafetyGuard(const std::string& home, const std::string& appBundlePath,
    const std::optional<std::string>& appSupportPath, const std::vector<std::string>& userProtected)
    : m_home(resolvedOrSame(home))
    , m_appBundlePath(resolvedOrSame(appBundlePath))
    , m_appSupportPath(appSupportPath.value_or(UserDirectories::spacehoundDataFolder()))
{
    // The records folder as given and as resolved, and the data folder the environment names, so that a
    // redirected data folder is protected too.
    for (const std::string& records : { m_appSupportPath, UserDirectories::spacehoundDataFolder() }) {
        addOnce(m_ownRecords, resolvedLocation(records));
        addOnce(m_ownRecords, records);
    }
    for (const std::string& path : userProtected)
        m_userProtected.push_back(resolvedOrSame(path));

    // The order of m_deniedTrees matters, as listedReason returns the reason of the first tree
    // that holds the path.
    for (const std::string_view tree : macDeniedTrees)
        m_deniedTrees.push_back({ std::string(tree), treeReason(std::string(tree), m_home) });
    for (const std::string_view suffix : macHomeDeniedTrees) {
        const std::string tree = joined(m_home, suffix);
        m_deniedTrees.push_back({ tree, treeReason(tree, m_home) });
    }
    for (const std::string_view tree : linuxSystemTrees)
        m_deniedTrees.push_back({ std::string(tree), DenialReason::systemLocation });
    for (const std::string_view suffix : linuxHomeSecrets)
        m_deniedTrees.push_back({ joined(m_home, suffix), DenialReason::keychain });
    m_deniedTrees.push_back({ joined(m_home, "/.local/share/Trash"), DenialReason::alreadyInTrash });
    const std::string homeTrash = resolvedLocation(FreedesktopTrash::homeTrashPath());
    if (homeTrash != joined(m_home, "/.local/share/Trash"))
        m_deniedTrees.push_back({ homeTrash, DenialReason::alreadyInTrash });

    for (const std::string_view suffix : linuxHomeSecrets) {
        const std::string secret = joined(m_home, suffix);
        if (!keyOf(secret))
            continue;
        // Climbs from an existing secret towards the home folder and stops there. For
        // "/.local/share/keyrings" it adds "/.local/share" and "/.local" under home; for "/.ssh"
        // it adds nothing.
        for (const std::string& folder : foldersAbove(secret)) {
            if (!Paths::isDescendant(folder, m_home))
                break;
            addOnce(m_secretHolders, folder);
        }
    }

    for (const std::string_view root : protectedAbsoluteRoots)
        m_protectedRoots.emplace(root);
    for (const std::string_view suffix : protectedHomeSuffixes)
        m_protectedRoots.insert(joined(m_home, suffix));

    // The same places by identity, in the order listedReason tries their paths.
    addKnownPlace(m_appBundlePath, true, DenialReason::appItself);
    for (const std::string& records : m_ownRecords)
        addKnownPlace(records, true, DenialReason::appItself);
    // These match the item alone, so their contents stay open to the other tests.
    for (const std::string& root : m_protectedRoots)
        addKnownPlace(root, false, DenialReason::protectedFolder);
    for (const std::string& records : m_ownRecords)
        addHolders(records, DenialReason::appItself);
    for (const DeniedTree& tree : m_deniedTrees)
        addKnownPlace(tree.path, true, tree.reason);
    for (const std::string& holder : m_secretHolders)
        addKnownPlace(holder, false, DenialReason::keychain);
    for (const std::string& folder : m_userProtected)
        addKnownPlace(folder, true, DenialReason::userProtected);
}

void SafetyGuard::addKnownPlace(const std::string& path, bool withContents, DenialReason reason)
{
    if (!path.starts_with('/'))
        return; // a relative data folder names nothing here
    if (const auto key = keyOf(path))
        m_knownPlaces.push_back({ *key, withContents, reason });
}

// Every folder above `path`, each of which would take it along.
void SafetyGuard::addHolders(const std::string& path, DenialReason reason)
{
    for (const std::string& folder : foldersAbove(path))
        addKnownPlace(folder, false, reason);
}

SafetyGuard::Verdict SafetyGuard::check(const std::string& path) const
{
    const std::vector<std::string> components = Paths::components(path);
    if (auto reason = syntaxReason(path, components))
        return Verdict::denied(*reason);

    // Only the folders above are resolved: a link is judged where it lies, not by what it points to.
    const auto parent = Paths::realPath(Paths::parent(path));
    if (!parent)
        return Verdict::denied(absenceReason(errno));
    // Links above the item are gone after this: with "/home/u/l" pointing to "/data",
    // "/home/u/l/x" is judged as "/data/x", while "/home/u/l" keeps its own path.
    const std::string resolved = Paths::appending(components.back(), *parent);
    const auto status = linkStatus(resolved);
    if (!status)
        return Verdict::denied(absenceReason(errno));

    // The path tests precede the mount test, so a home folder on its own disk answers
    // protectedFolder, not volumeRoot.
    if (auto reason = listedReason(resolved))
        return Verdict::denied(*reason);
    if (auto reason = identityReason(resolved))
        return Verdict::denied(*reason);
    if (isMountRoot(resolved, *status))
        return Verdict::denied(DenialReason::volumeRoot);
    if (isLocked(*status))
        return Verdict::denied(DenialReason::locked);
    return Verdict::allowed();
}

// Expects a resolved path with at least one component. Known places are tried before the name
// patterns of nameReason, and the first match gives the reason.
std::optional<DenialReason> SafetyGuard::listedReason(const std::string& resolved) const
{
    if (Paths::isSameOrDescendant(resolved, m_appBundlePath))
        return DenialReason::appItself;
    for (const std::string& records : m_ownRecords) {
        if (Paths::isSameOrDescendant(resolved, records))
            return DenialReason::appItself;
    }
    const std::vector<std::string> components = Paths::components(resolved);
    // Anything directly under "/" is refused, listed or not. So "/usr" answers protectedFolder
    // here, while "/usr/lib" goes on and meets the "/usr" tree as systemLocation.
    if (components.size() == 1 || m_protectedRoots.contains(resolved))
        return DenialReason::protectedFolder;
    // Moving a folder that holds the records would take them along, wherever the data folder was put.
    for (const std::string& records : m_ownRecords) {
        // With records in "/data/apps/Spacehound", "/data/apps" is refused here and
        // "/data/apps/other" is not.
        if (Paths::isDescendant(records, resolved))
            return DenialReason::appItself;
    }
    for (const DeniedTree& tree : m_deniedTrees) {
        if (Paths::isSameOrDescendant(resolved, tree.path))
            return tree.reason;
    }
    // An exact match: when "/.docker/config.json" exists under home, "/.docker" is refused here
    // but its other files are not.
    if (std::find(m_secretHolders.begin(), m_secretHolders.end(), resolved) != m_secretHolders.end())
        return DenialReason::keychain;
    for (const std::string& folder : m_userProtected) {
        if (Paths::isSameOrDescendant(resolved, folder))
            return DenialReason::userProtected;
    }
    return nameReason(components);
}

// The places whose paths did not match, recognised by identity: the item itself and every folder above
// it, as they are now, whatever path leads to them.
std::optional<DenialReason> SafetyGuard::identityReason(const std::string& resolved) const
{
    // Needed where one folder has two paths that resolving links cannot join, such as a bind
    // mount. If the home folder is also mounted at "/mnt/x", "/mnt/x/.ssh" has the identity of the
    // real ".ssh" and answers keychain.
    const auto item = keyOf(resolved);
    if (!item)
        return std::nullopt;
    std::vector<FileKey> itemAndFolders { *item };
    for (const std::string& folder : foldersAbove(resolved)) {
        if (const auto key = keyOf(folder))
            itemAndFolders.push_back(*key);
    }
    for (const KnownPlace& place : m_knownPlaces) {
        // A place kept with its contents matches when it is the item or a folder above it; the
        // others match the item alone. The order of m_knownPlaces decides between several matches.
        const bool matches = place.withContents
            ? std::find(itemAndFolders.begin(), itemAndFolders.end(), place.key) != itemAndFolders.end()
            : place.key == *item;
        if (matches)
            return place.reason;
    }
    return std::nullopt;
}

// Goes by names, wherever the path lies. The list must not be empty, since back() and end() - 1
// are used.
std::optional<DenialReason> SafetyGuard::nameReason(const std::vector<std::string>& components)
{
    const std::string& last = components.back();
    if (last.ends_with(".keychain") || last.ends_with(".keychain-db"))
        return DenialReason::keychain;
    if (std::any_of(components.begin(), components.end(), isNameOfTrash))
        return DenialReason::alreadyInTrash;
    // The last component is left out, so a library as a whole passes this test and anything inside
    // it is refused.
    if (std::any_of(components.begin(), components.end() - 1,
            [](const std::string& c) { return c.ends_with(".photoslibrary"); }))
        return DenialReason::photosLibrary;

    // Finds the outermost bundle. For "/Applications/A.app/Contents/B.app" that is
    // "/Applications/A.app" and, as more components follow it, the answer is insideAppBundle
    // unless isAppleApp accepts the outer bundle first.
    const auto app = std::find_if(
        components.begin(), components.end(), [](const std::string& c) { return c.ends_with(".app"); });
    if (app != components.end()) {
        std::string bundle;
        for (auto it = components.begin(); it <= app; ++it)
            bundle += "/" + *it;
        if (isAppleApp(bundle))
            return DenialReason::appleApp;
        if (app != components.end() - 1)
            return DenialReason::insideAppBundle;
    }
    // A direct child of "/Volumes" is taken for a disk by its path alone; deeper paths pass.
    if (components.size() == 2 && components.front() == "Volumes")
        return DenialReason::volumeRoot;
    return std::nullopt;
}

bool SafetyGuard::isAppleApp(const std::string& bundlePath)
{
    const auto info = PlistDictionary::read(bundlePath + "/Contents/Info.plist");
    // When the bundle states an identifier, that alone decides; the location counts only without
    // one. The final dot keeps "com.appleseed.x" from matching.
    if (const auto identifier = info ? info->string("CFBundleIdentifier") : std::nullopt)
        return identifier->starts_with("com.apple.");
    return bundlePath.starts_with("/System/");
}

bool SafetyGuard::isMountPoint(const std::string& path)
{
    const auto status = linkStatus(path);
    return status && isMountRoot(path, *status);
}

// The comparisons with `home` work only if it is the same text the trees were joined to, so the
// constructor passes m_home to both. A tree that fits no test falls to systemLocation.
DenialReason SafetyGuard::treeReason(const std::string& tree, const std::string& home)
{
    if (tree.ends_with("/Keychains"))
        return DenialReason::keychain;
    if (tree == home + "/Library/Mail")
        return DenialReason::mailStore;
    if (tree == home + "/Library/Mobile Documents" || tree == home + "/Library/CloudStorage")
        return DenialReason::cloudStorage;
    if (tree == home + "/.Trash")
        return DenialReason::alreadyInTrash;
    if (tree.ends_with(".photoslibrary"))
        return DenialReason::photosLibrary;
    return DenialReason::systemLocation;
}

} // namespace spacehound
