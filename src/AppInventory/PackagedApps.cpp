/*
 * Turns the Flatpaks, Snaps and AppImage files found in given folders into entries of a listing
 * the caller passes in. The three add functions at the end list a folder, filter its names and
 * hand each remaining entry to a builder, or build it in place for AppImages. The Flatpak and Snap
 * builders first resolve the "current" link, because the metadata paths start from the resolved
 * folder, and then fill the fields, the name through a chain of fallbacks. Unreadable metadata
 * leaves fields empty; a link in place of an application, or a current folder that cannot be
 * resolved inside, becomes a skipped entry.
 */
#include "AppInventory/PackagedApps.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include <pugixml.hpp>

#include "AppInventory/FolderListing.hpp"
#include "AppInventory/InventoryText.hpp"
#include "Platform/KeyFile.hpp"
#include "Platform/PseudoFiles.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::PackagedApps {
namespace {

using Platform::KeyFile;

constexpr std::string_view desktopGroup = KeyFile::desktopEntryGroup;
// An application's metainfo is a few kilobytes; more is not read.
constexpr std::size_t metaInfoLimit = std::size_t { 1 } << 20;

enum class EntryType { missing, folder, file, link, other };

// Judges the entry itself with lstat, so a link is reported as a link whatever it points to. Every
// failure of lstat counts as missing, a parent folder that may not be searched included.
EntryType entryType(const std::string& path)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return EntryType::missing;
    if (S_ISLNK(status.st_mode))
        return EntryType::link;
    if (S_ISDIR(status.st_mode))
        return EntryType::folder;
    return S_ISREG(status.st_mode) ? EntryType::file : EntryType::other;
}

// Turns an empty text into nothing, so that the value_or chains of the callers go on to their next
// source instead of ending with a blank name.
std::optional<std::string> nonEmpty(std::optional<std::string> text)
{
    return text && !text->empty() ? std::move(text) : std::nullopt;
}

// The folder a link inside an application's folder leads to, when it stays inside that folder.
std::optional<std::string> resolvedInside(const std::string& link, const std::string& folder)
{
    // Both paths are resolved before they are compared, since the installation itself may lie
    // behind a link and a resolved target would then not begin with the folder as written.
    const auto target = Paths::realPath(link);
    const auto base = Paths::realPath(folder);
    if (!target || !base || !Paths::isDescendant(*target, *base))
        return std::nullopt;
    return target;
}

// The name and icon of a desktop entry; the entry is named only when it could be read as one.
struct DesktopFacts {
    std::optional<std::string> name;
    std::optional<std::string> icon;
};

DesktopFacts desktopFacts(const std::string& path)
{
    const auto entry = KeyFile::read(path);
    if (!entry || !entry->hasGroup(desktopGroup))
        return {};
    return { nonEmpty(entry->string(desktopGroup, "Name")), nonEmpty(entry->string(desktopGroup, "Icon")) };
}

// The untranslated name and the newest release of an AppStream metainfo file (releases are listed newest
// first).
struct MetaInfo {
    std::optional<std::string> name;
    std::optional<std::string> version;
};

MetaInfo readMetaInfo(const std::string& path)
{
    const auto text = Platform::readRegularFile(path, metaInfoLimit);
    pugi::xml_document document;
    // The encoding is fixed to UTF-8, so pugixml does not guess it from the bytes. A document that
    // fails to parse is dropped whole, although pugixml keeps the part it read before the error.
    if (!text || !document.load_buffer(text->data(), text->size(), pugi::parse_default, pugi::encoding_utf8))
        return {};
    const pugi::xml_node component = document.child("component");
    MetaInfo info;
    // Translated names carry xml:lang. The search ends at the first name without it, even a blank
    // one, which then leaves the field empty.
    for (const pugi::xml_node name : component.children("name")) {
        if (!name.attribute("xml:lang")) {
            info.name = nonEmpty(std::string(InventoryText::trimmed(name.child_value())));
            break;
        }
    }
    // pugixml answers a missing child with a null node, whose own children and attributes are null
    // too, so the chain needs no test between its steps.
    const pugi::xml_attribute version = component.child("releases").child("release").attribute("version");
    if (version)
        info.version = nonEmpty(std::string(version.value()));
    return info;
}

// The first of the usual places of a Flatpak's metainfo that reads.
MetaInfo flatpakMetaInfo(const std::string& files, const std::string& id)
{
    // Name and version come from the same file: one that gives just a version ends the search, and
    // a later file does not supply the name.
    for (const std::string& path :
        { files + "/share/metainfo/" + id + ".metainfo.xml", files + "/share/metainfo/" + id + ".appdata.xml",
            files + "/share/appdata/" + id + ".appdata.xml" }) {
        MetaInfo info = readMetaInfo(path);
        if (info.name || info.version)
            return info;
    }
    return {};
}

// The largest picture of the icon among the exported ones.
std::optional<std::string> exportedIcon(const std::string& share, const std::string& icon)
{
    // The icon's name becomes part of a file path below, so a name holding a slash would point to
    // another folder than the one searched.
    if (icon.find('/') != std::string::npos)
        return std::nullopt;
    const std::string hicolor = share + "/icons/hicolor/";
    // The order decides the result: the scalable picture comes first, then the sizes from large to
    // small, and the first regular file wins. A link among them is passed over.
    std::vector<std::string> candidates { hicolor + "scalable/apps/" + icon + ".svg" };
    for (const char* size : { "512x512", "256x256", "128x128", "96x96", "64x64", "48x48", "32x32" })
        candidates.push_back(hicolor + size + "/apps/" + icon + ".png");
    for (const std::string& candidate : candidates) {
        if (entryType(candidate) == EntryType::file)
            return candidate;
    }
    return std::nullopt;
}

void addFlatpak(const std::string& folder, const std::string& id, AppListing& listing)
{
    // The metadata below is read through the resolved path, so it comes from one deployment even
    // when an update switches the links meanwhile.
    const auto deployment = resolvedInside(folder + "/current/active", folder);
    if (!deployment) {
        listing.skipped.push_back({ folder, "It has no current deployment inside its installation." });
        return;
    }
    InstalledApp app;
    app.path = folder;
    app.kind = AppKind::flatpak;
    app.bundleID = id;
    const std::string desktop = *deployment + "/export/share/applications/" + id + ".desktop";
    const DesktopFacts facts = desktopFacts(desktop);
    const MetaInfo info = flatpakMetaInfo(*deployment + "/files", id);
    // The desktop entry's name is preferred, then the metainfo's, then the identifier, so an
    // application without readable metadata still gets a name.
    app.name = facts.name.value_or(info.name.value_or(id));
    app.version = info.version;
    // The path is recorded when the file is there, whether or not a name could be read from it.
    if (entryType(desktop) == EntryType::file)
        app.desktopEntry = desktop;
    if (facts.icon)
        app.iconPath = exportedIcon(*deployment + "/export/share", *facts.icon);
    listing.apps.push_back(std::move(app));
}

// The snap's own desktop entry: the first, by name, in its meta/gui folder.
std::optional<std::string> snapDesktopEntry(const std::string& gui)
{
    auto names = listFolder(gui).value_or(std::vector<std::string> {});
    // Sorting makes the choice among several desktop entries independent of the order in which the
    // folder is listed.
    std::ranges::sort(names);
    const auto found
        = std::ranges::find_if(names, [](const std::string& name) { return name.ends_with(".desktop"); });
    return found == names.end() ? std::nullopt : std::optional(gui + "/" + *found);
}

// The fixed icon files come before the one the desktop entry names, and the SVG before the PNG. An
// Icon value that is a plain theme name gives nothing.
std::optional<std::string> snapIcon(const std::string& revision, const DesktopFacts& facts)
{
    for (const char* name : { "/meta/gui/icon.svg", "/meta/gui/icon.png" }) {
        if (entryType(revision + name) == EntryType::file)
            return revision + name;
    }
    // "${SNAP}/meta/gui/app.png": the snap's own revision folder.
    constexpr std::string_view variable = "${SNAP}/";
    // ".." is refused anywhere in the value, even within a file name such as "a..b.png", because
    // the rest is joined to the revision folder as it stands.
    if (!facts.icon || !facts.icon->starts_with(variable) || facts.icon->find("..") != std::string::npos)
        return std::nullopt;
    // The prefix is 8 characters long, so "${SNAP}/meta/gui/app.png" leaves "meta/gui/app.png" to
    // put behind the revision folder.
    const std::string path = revision + "/" + facts.icon->substr(variable.size());
    return entryType(path) == EntryType::file ? std::optional(path) : std::nullopt;
}

// The type is optional in snap.yaml and an ordinary application may leave it out, so a missing one
// counts as an application. Unreadable metadata takes the same way, as its empty text gives no
// type.
bool isApplicationType(const std::optional<std::string>& type)
{
    constexpr std::array<std::string_view, 6> notApplications { "base", "os", "core", "snapd", "kernel",
        "gadget" };
    return !type || std::ranges::find(notApplications, *type) == notApplications.end();
}

void addSnap(const std::string& folder, const std::string& name, AppListing& listing)
{
    const auto revision = resolvedInside(folder + "/current", folder);
    if (!revision) {
        listing.skipped.push_back({ folder, "It has no current revision inside its folder." });
        return;
    }
    // A snap without its metadata is listed by its folder's name.
    const std::string yaml
        = Platform::readRegularFile(*revision + "/meta/snap.yaml", metaInfoLimit).value_or(std::string {});
    // Returns without a skipped entry: a base or a kernel is not an application that failed to be
    // listed.
    if (!isApplicationType(snapYamlValue(yaml, "type")))
        return;
    InstalledApp app;
    app.path = folder;
    app.kind = AppKind::snap;
    app.bundleID = name;
    app.version = nonEmpty(snapYamlValue(yaml, "version"));
    const auto desktop = snapDesktopEntry(*revision + "/meta/gui");
    const DesktopFacts facts = desktop ? desktopFacts(*desktop) : DesktopFacts {};
    app.name = facts.name.value_or(nonEmpty(snapYamlValue(yaml, "title")).value_or(name));
    app.desktopEntry = desktop;
    app.iconPath = snapIcon(*revision, facts);
    listing.apps.push_back(std::move(app));
}

// The folder is listed as an application only when it is one: a link there leads out of the installation.
bool isApplicationFolder(const std::string& path, AppListing& listing)
{
    // A link adds a skipped entry as a side effect; plain files and entries gone since the listing
    // are passed over without one.
    switch (entryType(path)) {
    case EntryType::folder:
        return true;
    case EntryType::link:
        listing.skipped.push_back({ path, "It is a symbolic link, not a folder of the installation." });
        return false;
    default:
        return false;
    }
}

// Takes off at most one architecture together with its separator: "Krita-5.2.2-x86_64" loses 7
// characters, while "Linux86" stays whole because no separator stands before "x86". The result
// points into the caller's text.
std::string_view withoutArchitecture(std::string_view stem)
{
    constexpr std::array<std::string_view, 11> architectures { "x86_64", "x86-64", "amd64", "x64", "aarch64",
        "arm64", "armhf", "armv7l", "i386", "i686", "x86" };
    const std::string lowered = InventoryText::lowercased(stem);
    for (const std::string_view architecture : architectures) {
        for (const char separator : { '-', '_', '.' }) {
            // The lowered copy serves the comparison alone; the cut is made in the text as given,
            // so the name keeps its capitals.
            if (lowered.ends_with(std::string(1, separator) + std::string(architecture)))
                return stem.substr(0, stem.size() - architecture.size() - 1);
        }
    }
    return stem;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool isAppImageFileName(std::string_view fileName)
{
    constexpr std::string_view ending = ".appimage";
    // The length test leaves out a file called just ".appimage", which would have no name once the
    // ending is taken off.
    return fileName.size() > ending.size() && InventoryText::lowercased(fileName).ends_with(ending);
}

AppImageName appImageName(std::string_view fileName)
{
    std::string_view stem = fileName;
    // The literal supplies a length and nothing more: nine characters are cut, in whatever case
    // the file name writes them.
    if (isAppImageFileName(stem))
        stem.remove_suffix(std::string_view(".AppImage").size());
    stem = withoutArchitecture(stem);
    // Starting at 1 keeps the name from being empty, and stopping before the last character leaves
    // at least one for version[0]. In "Foo-Bar-v1.2" the separator at 3 is followed by "B" and
    // passed over; the one at 7 gives "Foo-Bar" and, with the "v" taken off, "1.2".
    for (std::size_t at = 1; at + 1 < stem.size(); ++at) {
        if (stem[at] != '-' && stem[at] != '_')
            continue;
        std::string_view version = stem.substr(at + 1);
        if (version.size() > 1 && (version[0] == 'v' || version[0] == 'V') && isDigit(version[1]))
            version.remove_prefix(1);
        if (isDigit(version[0]))
            return { std::string(stem.substr(0, at)), std::string(version) };
    }
    return { std::string(stem), std::nullopt };
}

std::optional<std::string> snapYamlValue(std::string_view yaml, std::string_view key)
{
    while (!yaml.empty()) {
        const auto end = yaml.find('\n');
        std::string_view line = yaml.substr(0, end);
        yaml.remove_prefix(end == std::string_view::npos ? yaml.size() : end + 1);
        // The key must stand at the very start of the line, which leaves out the indented keys of
        // nested maps, and the colon must follow at once, so "version" does not match "versions:".
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':')
            continue;
        std::string_view value = InventoryText::trimmed(line.substr(key.size() + 1));
        // Quotes come off only as a matching pair; the length test keeps a lone quote from
        // counting as both ends.
        if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"')
            && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        else if (value.starts_with('|') || value.starts_with('>'))
            return std::nullopt; // a block of several lines
        return std::string(value);
    }
    return std::nullopt;
}

void addFlatpaks(const std::string& installation, AppListing& listing)
{
    const std::string apps = installation + "/app";
    for (const std::string& id : listFolder(apps).value_or(std::vector<std::string> {})) {
        const std::string folder = Paths::appending(id, apps);
        // Hidden names are ruled out first, so a hidden link adds no skipped entry.
        if (!id.starts_with(".") && isApplicationFolder(folder, listing))
            addFlatpak(folder, id, listing);
    }
}

void addSnaps(const std::string& snapFolder, AppListing& listing)
{
    for (const std::string& name : listFolder(snapFolder).value_or(std::vector<std::string> {})) {
        // "bin" holds the commands of every snap.
        if (name.starts_with(".") || name == "bin")
            continue;
        const std::string folder = Paths::appending(name, snapFolder);
        if (isApplicationFolder(folder, listing))
            addSnap(folder, name, listing);
    }
}

void addAppImages(const std::vector<std::string>& folders, AppListing& listing)
{
    for (const std::string& folder : folders) {
        for (const std::string& fileName : listFolder(folder).value_or(std::vector<std::string> {})) {
            if (fileName.starts_with(".") || !isAppImageFileName(fileName))
                continue;
            const std::string path = Paths::appending(fileName, folder);
            const EntryType type = entryType(path);
            // A link is recorded here and then dropped by the next test, together with folders and
            // other kinds.
            if (type == EntryType::link)
                listing.skipped.push_back(
                    { path, "It is a symbolic link; only AppImage files themselves are listed." });
            if (type != EntryType::file)
                continue;
            AppImageName parsed = appImageName(fileName);
            InstalledApp app;
            app.path = path;
            app.kind = AppKind::appImage;
            // The file name gives no identifier, so the path serves as one, and copies in two
            // folders remain two entries.
            app.bundleID = path;
            app.name = std::move(parsed.name);
            app.version = std::move(parsed.version);
            listing.apps.push_back(std::move(app));
        }
    }
}

} // namespace spacehound::PackagedApps
