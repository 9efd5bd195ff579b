/*
 * Lists the installed applications of several packaging forms, ties files in known data locations
 * to them, and finds the files whose application is gone. A caller first takes the application
 * list and builds a leftover index, a snapshot of names and identifiers without sizes. That index
 * then serves both to measure single applications and to search for orphans, and sizes are read
 * only for entries that matched. The methods keep no results between calls, so the index is as old
 * as the caller lets it become. The home folder and system root given at construction decide which
 * places are looked at.
 */
#include "AppInventory/AppInventoryService.hpp"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "AppInventory/FolderListing.hpp"
#include "AppInventory/InventoryText.hpp"
#include "AppInventory/KnownApplications.hpp"
#include "AppInventory/NaturalOrder.hpp"
#include "AppInventory/PackagedApps.hpp"
#include "Platform/PlistDictionary.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Saturating.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {
namespace {

// The Info.plist key under which the software-update framework that applications embed finds its feed.
constexpr const char* feedURLKey = "SUFeedURL";

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Text made only of the characters a URL may hold (RFC 3986), with every "%" starting an escape. Feed
// addresses come from other programs' files; anything else is no address at all.
bool isValidURLText(std::string_view text)
{
    // The percent sign is left out because the loop handles it on its own, together with the two
    // digits after it.
    constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (c == '%') {
            // Both digits must exist before they are read: in "a%2" the sign is at index 1 and 1 +
            // 2 reaches the size of 3, so the text is refused.
            if (index + 2 >= text.size() || !isHexDigit(text[index + 1]) || !isHexDigit(text[index + 2]))
                return false;
            index += 2;
        } else if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                       || allowed.find(c) != std::string_view::npos)) {
            return false;
        }
    }
    // Empty text passes the loop untouched and is refused here.
    return !text.empty();
}

bool isNameMatchLocation(LeftoverLocation location)
{
    const auto& locations = AppInventoryService::nameMatchLocations;
    return std::find(locations.begin(), locations.end(), location) != locations.end();
}

// The comparison is exact, so the caller has to lower the name's case first.
bool isGenericName(std::string_view loweredName)
{
    const auto& names = AppInventoryService::genericNames;
    return std::find(names.begin(), names.end(), loweredName) != names.end();
}

// Equal to `prefix`, or beginning with it followed by ".": "com.example.editor" does not claim
// "com.example.editorpro".
bool isSameOrBelow(std::string_view identifier, std::string_view prefix)
{
    // The sizes are compared before the character is read, so the index stays inside the
    // identifier when both texts are equal.
    return identifier.starts_with(prefix)
        && (identifier.size() == prefix.size() || identifier[prefix.size()] == '.');
}

// The ".app" bundles one application folder offers: its own entries ending in ".app" (hidden ones
// skipped), and those one level down in its subfolders (hidden ones kept there).
void collectCandidates(const std::string& folder, std::vector<std::string>& candidates)
{
    // A folder that is missing or cannot be listed simply offers no candidates.
    const auto names = listFolder(folder);
    if (!names)
        return;
    for (const std::string& name : *names) {
        if (name.starts_with("."))
            continue;
        std::string path = Paths::appending(name, folder);
        // A bundle is taken as a whole and not searched, so an application nested inside it is not
        // offered separately.
        if (name.ends_with(".app")) {
            candidates.push_back(std::move(path));
            continue;
        }
        if (!ItemInspector::isDirectory(path))
            continue;
        for (const std::string& child : listFolder(path).value_or(std::vector<std::string> {})) {
            if (child.ends_with(".app"))
                candidates.push_back(Paths::appending(child, path));
        }
    }
}

// The sum of two items' figures, as one item: what a Snap's package files take together.
ItemStats combined(const ItemStats& left, const ItemStats& right)
{
    // Fields that are not set below keep the left item's values. The two sizes saturate, so a huge
    // sum stays at the maximum instead of wrapping to a small figure.
    ItemStats total = left;
    total.isDirectory = false;
    total.allocatedSize = saturatingAdd(left.allocatedSize, right.allocatedSize);
    total.logicalSize = saturatingAdd(left.logicalSize, right.logicalSize);
    total.fileCount = left.fileCount + right.fileCount;
    total.directoryCount = left.directoryCount + right.directoryCount;
    total.modifiedNS = std::max(left.modifiedNS, right.modifiedNS);
    total.newestModifiedNS = std::max(left.newestModifiedNS, right.newestModifiedNS);
    return total;
}

// Decides, entry by entry, what of the index belongs to one application, and by what it was tied to it.
class LeftoverMatcher {
public:
    explicit LeftoverMatcher(const InstalledApp& app)
        : m_app(app)
        , m_name(InventoryText::lowercased(app.name))
        , m_mayMatchName(Text::characterCount(m_name) >= 4 && !isGenericName(m_name))
    {
        if (app.bundleID)
            m_bundle = InventoryText::lowercased(*app.bundleID);
    }

    [[nodiscard]] std::optional<std::string> match(const LeftoverIndex::Entry& entry) const
    {
        switch (m_app.kind) {
        case AppKind::bundle:
            return matchBundle(entry);
        case AppKind::flatpak:
            return matchDataFolder(entry, LeftoverLocation::flatpakData);
        case AppKind::snap:
            return matchDataFolder(entry, LeftoverLocation::snapData);
        case AppKind::appImage:
            return matchAppImage(entry);
        }
        return std::nullopt;
    }

private:
    [[nodiscard]] std::optional<std::string> matchBundle(const LeftoverIndex::Entry& entry) const
    {
        // Entries outside the library locations are never tied to a bundle, even when their names
        // would fit.
        if (!isLibrary(entry.location))
            return std::nullopt;
        const std::string fileName = InventoryText::lowercased(entry.name);
        if (m_bundle && entry.identifier
            && isSameOrBelow(InventoryText::lowercased(*entry.identifier), *m_bundle))
            return m_app.bundleID;
        // This catches files by name alone, even without an identifier: for the bundle
        // "com.example.editor", "com.example.editor.plist" matches because a dot follows the
        // prefix. The result keeps the application's own spelling, not the lowered one.
        if (m_bundle && isSameOrBelow(fileName, *m_bundle))
            return m_app.bundleID;
        // A display name is weaker evidence than an identifier, so it is tried last, must equal
        // the whole file name and counts only in the listed locations.
        if (m_mayMatchName && isNameMatchLocation(entry.location) && fileName == m_name)
            return m_app.name;
        return std::nullopt;
    }

    // The data folder is named exactly after the application's id or name.
    [[nodiscard]] std::optional<std::string> matchDataFolder(
        const LeftoverIndex::Entry& entry, LeftoverLocation location) const
    {
        // Unlike a bundle's names, these are compared with their case kept. An application without
        // an id matches nothing.
        if (entry.location != location || !m_app.bundleID || entry.name != *m_app.bundleID)
            return std::nullopt;
        return m_app.bundleID;
    }

    // As a bundle's files match by name: never by a short or generic word.
    [[nodiscard]] std::optional<std::string> matchAppImage(const LeftoverIndex::Entry& entry) const
    {
        // The whole name must be equal apart from case: an application called "Sketchbook" claims
        // the folder "sketchbook" but not "sketchbook-beta".
        const bool xdgFolder = entry.location == LeftoverLocation::configHome
            || entry.location == LeftoverLocation::dataHome || entry.location == LeftoverLocation::cacheHome;
        if (!xdgFolder || !m_mayMatchName || InventoryText::lowercased(entry.name) != m_name)
            return std::nullopt;
        return m_app.name;
    }

    // Held by reference, so the application must outlive the matcher.
    const InstalledApp& m_app;
    std::optional<std::string> m_bundle;
    // Must stay declared before m_mayMatchName, whose initialiser reads it: members are
    // initialised in the order of declaration.
    std::string m_name;
    // Worked out once per application, since the matcher is asked about every entry of the index.
    bool m_mayMatchName;
};

} // namespace

AppInventoryService::AppInventoryService(
    std::string home, SafetyGuard safety, std::string systemRoot, ApplicationLookup isKnownApplication)
    : m_home(std::move(home))
    , m_safety(std::move(safety))
    , m_systemRoot(std::move(systemRoot))
    , m_isKnownApplication(std::move(isKnownApplication))
{
    // Without a lookup from the caller, one is made over the application folders, which need the
    // home and system root already stored. The function holds a shared pointer, so its copies use
    // the same KnownApplications and keep it alive.
    if (!m_isKnownApplication) {
        const auto folders = applicationFolders();
        auto known = std::make_shared<const KnownApplications>(
            std::vector<std::string>(folders.begin(), folders.end()));
        m_isKnownApplication = [known](const std::string& identifier) { return known->contains(identifier); };
    }
}

// The system root is put before each system path, so another tree can be inspected: the root
// "/mnt" gives "/mnt/Applications".
std::array<std::string, 2> AppInventoryService::applicationFolders() const
{
    return { m_systemRoot + "/Applications", m_home + "/Applications" };
}

std::array<std::string, 2> AppInventoryService::flatpakInstallations() const
{
    return { m_systemRoot + "/var/lib/flatpak", m_home + "/.local/share/flatpak" };
}

std::string AppInventoryService::snapFolder() const
{
    return m_systemRoot + "/snap";
}

std::array<std::string, 3> AppInventoryService::appImageFolders() const
{
    return { m_home + "/Applications", m_home + "/.local/bin", m_home + "/Downloads" };
}

AppListing AppInventoryService::listApps() const
{
    AppListing listing;
    std::vector<std::string> candidates;
    for (const std::string& folder : applicationFolders())
        collectCandidates(folder, candidates);
    // The same path can come up twice when the two application folders coincide, as when the home
    // and the system root are equal. Paths are compared as text, so links are not resolved.
    std::unordered_set<std::string> visited;
    for (const std::string& path : candidates) {
        if (!visited.insert(path).second)
            continue;
        if (auto app = readApp(path))
            listing.apps.push_back(std::move(*app));
    }
    for (const std::string& installation : flatpakInstallations())
        PackagedApps::addFlatpaks(installation, listing);
    PackagedApps::addSnaps(snapFolder(), listing);
    // Kept in a variable because begin and end must come from the same array; two calls would
    // return two separate temporaries.
    const auto appImageFolders = this->appImageFolders();
    PackagedApps::addAppImages({ appImageFolders.begin(), appImageFolders.end() }, listing);
    // Being stable, the sort leaves applications with equal names in the order gathered: bundles,
    // Flatpaks, Snaps, then AppImages.
    std::stable_sort(
        listing.apps.begin(), listing.apps.end(), [](const InstalledApp& left, const InstalledApp& right) {
            return NaturalOrder::compareNames(left.name, right.name) < 0;
        });
    return listing;
}

std::vector<InstalledApp> AppInventoryService::installedApps() const
{
    return listApps().apps;
}

std::optional<InstalledApp> AppInventoryService::readApp(const std::string& bundlePath) const
{
    const auto info = PlistDictionary::read(bundlePath + "/Contents/Info.plist");
    // A folder ending in ".app" without a readable Info.plist is not listed as an application.
    if (!info)
        return std::nullopt;
    InstalledApp app;
    app.path = bundlePath;
    // The name is taken from the folder, not from the Info.plist: "Sketchbook.app" becomes
    // "Sketchbook". Leftovers are later matched against this name.
    app.name = Paths::lastComponent(bundlePath);
    if (app.name.ends_with(".app"))
        app.name.resize(app.name.size() - 4);
    app.bundleID = info->string("CFBundleIdentifier");
    app.version = info->string("CFBundleShortVersionString");
    app.build = info->string("CFBundleVersion");
    // An application marked here gets no leftovers from matchLeftovers. One without an identifier
    // is never marked.
    app.isApple = app.bundleID && app.bundleID->starts_with("com.apple.");
    app.isAppStore = ItemInspector::exists(bundlePath + "/Contents/_MASReceipt/receipt");
    // A malformed address costs the application only its feed; the rest of the entry is kept.
    if (auto feed = info->string(feedURLKey); feed && isValidURLText(*feed))
        app.feedURL = std::move(feed);
    return app;
}

InstalledApp AppInventoryService::measure(const InstalledApp& app, const LeftoverIndex& index) const
{
    InstalledApp measured = app;
    measured.bundleStats = appStats(app);
    // The input may have been measured before, and its old leftovers would otherwise appear beside
    // the new ones.
    measured.leftovers.clear();
    for (Leftover& leftover : matchLeftovers(app, index)) {
        leftover.stats = ItemInspector::stats(leftover.path);
        if (leftover.stats) // one that vanished since the index was built is dropped
            measured.leftovers.push_back(std::move(leftover));
    }
    // Every leftover kept has its figures, so the comparator may dereference them. The largest
    // come first, and equal sizes keep the index's order.
    std::stable_sort(measured.leftovers.begin(), measured.leftovers.end(),
        [](const Leftover& a, const Leftover& b) { return a.stats->allocatedSize > b.stats->allocatedSize; });
    return measured;
}

std::optional<ItemStats> AppInventoryService::appStats(const InstalledApp& app) const
{
    // Other kinds are measured at their own path. A Snap's space on disk is taken by its package
    // files, whose contents appear under the snap folder as mounted images.
    if (app.kind != AppKind::snap || !app.bundleID)
        return ItemInspector::stats(app.path);
    // Each revision kept is one package file, "<name>_<revision>.snap" (a local install's revision is
    // "x" and a number).
    const std::string packages = m_systemRoot + "/var/lib/snapd/snaps";
    const std::string prefix = *app.bundleID + "_";
    std::optional<ItemStats> total;
    for (const std::string& name : listFolder(packages).value_or(std::vector<std::string> {})) {
        if (!name.starts_with(prefix) || !name.ends_with(".snap"))
            continue;
        std::string_view revision(name);
        // For "editor_x12.snap" the prefix takes 7 of 15 characters and ".snap" takes 5, which
        // leaves "x12". The subtraction cannot go below zero: the prefix ends in "_", which
        // ".snap" does not contain, so the two never overlap.
        revision = revision.substr(prefix.size(), revision.size() - prefix.size() - 5);
        if (revision.starts_with('x'))
            revision.remove_prefix(1);
        // Only digits may remain, so "editor_beta_3.snap", which leaves "beta_3", is not counted
        // towards "editor".
        if (revision.empty() || !std::ranges::all_of(revision, [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (const auto stats = ItemInspector::stats(Paths::appending(name, packages)))
            total = total ? combined(*total, *stats) : *stats;
    }
    // When no package file could be measured, the figures of the application's own path stand in.
    return total ? total : ItemInspector::stats(app.path);
}

LeftoverIndex AppInventoryService::buildLeftoverIndex() const
{
    LeftoverIndex index;
    for (const LeftoverLocation location : LeftoverLocations::allCases) {
        const std::string folder = path(location, m_home, m_systemRoot);
        // A location that does not exist is passed over silently, while one that exists but cannot
        // be listed is recorded as blocked, so the caller can tell an empty result from an
        // incomplete one.
        if (!ItemInspector::exists(folder))
            continue;
        const auto names = listFolder(folder);
        if (!names) {
            index.blockedLocations.push_back(location);
            continue;
        }
        for (const std::string& name : *names) {
            // Preferences/ByHost is a location of its own.
            if (name.starts_with(".") || name == "ByHost")
                continue;
            index.entries.push_back(LeftoverIndex::Entry {
                .path = Paths::appending(name, folder),
                .name = name,
                .location = location,
                .identifier = LeftoverIndex::identifier(name, location),
            });
        }
    }
    return index;
}

std::vector<Leftover> AppInventoryService::matchLeftovers(
    const InstalledApp& app, const LeftoverIndex& index) const
{
    if (app.isApple)
        return {};
    const LeftoverMatcher matcher(app);
    std::vector<Leftover> leftovers;
    // Each application is matched on its own, so one entry may be claimed by several. The figures
    // stay empty here and are filled in by measure.
    for (const LeftoverIndex::Entry& entry : index.entries) {
        if (auto matched = matcher.match(entry))
            leftovers.push_back(Leftover { .path = entry.path,
                .location = entry.location,
                .matchedIdentifier = std::move(*matched),
                .stats = {} });
    }
    return leftovers;
}

std::vector<Leftover> AppInventoryService::orphanedLeftovers(
    const std::vector<InstalledApp>& apps, const LeftoverIndex& index) const
{
    std::vector<std::string> installed;
    std::unordered_set<std::string> vendors;
    for (const InstalledApp& app : apps) {
        if (!app.bundleID)
            continue;
        installed.push_back(InventoryText::lowercased(*app.bundleID));
        // The prefix is taken from the lowered identifier just added, so that it compares equal to
        // the prefixes isOrphan makes from lowered entries.
        vendors.insert(vendorPrefix(installed.back()));
    }
    std::vector<Leftover> orphans;
    for (const LeftoverIndex::Entry& entry : index.entries) {
        if (isOrphan(entry, installed, vendors) || isPackagedDataOrphan(entry))
            orphans.push_back(Leftover { .path = entry.path,
                .location = entry.location,
                .matchedIdentifier = *entry.identifier,
                .stats = ItemInspector::stats(entry.path) });
    }
    return orphans;
}

// The cheap string tests first; the system and the safety guard are asked only about what passed them.
bool AppInventoryService::isOrphan(const LeftoverIndex::Entry& entry,
    const std::vector<std::string>& installed, const std::unordered_set<std::string>& vendors) const
{
    // Packaged data folders are judged by isPackagedDataOrphan instead. An entry without an
    // identifier gives nothing to compare and is never reported here.
    if (!isLibrary(entry.location) || isSystem(entry.location) || !entry.identifier)
        return false;
    const std::string identifier = InventoryText::lowercased(*entry.identifier);
    if (identifier.starts_with("com.apple.") || identifier.starts_with("apple."))
        return false;
    // The relation is tested both ways: with "com.example.editor" installed,
    // "com.example.editor.helper" belongs to it, and so does an entry named "com.example".
    const bool belongsToInstalled
        = std::any_of(installed.begin(), installed.end(), [&](const std::string& bundle) {
              return isSameOrBelow(identifier, bundle) || isSameOrBelow(bundle, identifier);
          });
    // The vendor test is broader: "com.example.viewer" is spared as long as "com.example.editor"
    // is installed, since programs of one vendor may share files.
    if (belongsToInstalled || vendors.contains(vendorPrefix(identifier)) || isIgnoredIdentifier(identifier))
        return false;
    // The lookup gets the identifier in its original spelling, not the lowered copy used for the
    // tests above.
    return !m_isKnownApplication(*entry.identifier) && m_safety.check(entry.path).isAllowed();
}

// A Flatpak's data folder outlives the application in every installation; a Snap's, the package.
bool AppInventoryService::isPackagedDataOrphan(const LeftoverIndex::Entry& entry) const
{
    // Installation is checked on disk rather than in the list of applications, so a package that
    // is present but missing from that list still protects its data.
    bool installed = false;
    if (entry.location == LeftoverLocation::flatpakData) {
        installed = std::ranges::any_of(flatpakInstallations(), [&](const std::string& installation) {
            return ItemInspector::exists(installation + "/app/" + entry.name);
        });
    } else if (entry.location == LeftoverLocation::snapData) {
        installed = ItemInspector::exists(Paths::appending(entry.name, snapFolder()));
    } else {
        return false;
    }
    return !installed && m_safety.check(entry.path).isAllowed();
}

// Takes at most the first two parts: "com.example.editor" gives "com.example", and a single word
// such as "editor" gives itself.
std::string AppInventoryService::vendorPrefix(std::string_view identifier)
{
    const auto parts = InventoryText::dotParts(identifier);
    std::string prefix;
    for (std::size_t index = 0; index < std::min<std::size_t>(parts.size(), 2); ++index)
        prefix.append(index > 0 ? "." : "").append(parts[index]);
    return prefix;
}

bool AppInventoryService::isIgnoredIdentifier(std::string_view loweredIdentifier)
{
    // The last is the software-update framework that applications embed.
    constexpr std::array<std::string_view, 5> prefixes {
        "com.apple",
        "group.com.apple",
        "systemgroup.",
        "com.crashlytics",
        "org.sparkle-project",
    };
    // This is a plain prefix test without the dot boundary of isSameOrBelow, so "systemgroup."
    // carries its own dot. The identifier must already be in lower case.
    return std::any_of(prefixes.begin(), prefixes.end(),
        [&](std::string_view prefix) { return loweredIdentifier.starts_with(prefix); });
}

} // namespace spacehound
