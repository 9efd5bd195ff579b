// The "your-files" and "library" (app data and caches) groups: read from the home folder's measurement,
// never scanned. Every place leaves out the places inside it that other rows count.
#include <algorithm>
#include <array>
#include <string_view>

#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Saturating.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"

namespace spacehound {
namespace {

using Note = StorageItem::Note;

struct Row {
    std::string_view folder; // below the home folder
    std::string_view title;
    std::string_view explanation;
    std::vector<Note> notes;
};

// The Trash's row; its folder is the user's Trash wherever the data folder puts it.
constexpr std::string_view trashRow = ".Trash";

const std::array<Row, 7>& homeRows()
{
    static const std::array<Row, 7> rows { {
        { "Desktop", "Desktop", "Files on your desktop.", {} },
        { "Documents", "Documents", "Your documents, and anything apps save here.", {} },
        { "Downloads", "Downloads",
            "What you downloaded. Installers and disk images are often safe to move once you've used them; "
            "Suggestions lists old ones.",
            { Note::hasSuggestions } },
        { "Pictures", "Pictures", "Your photo libraries and other pictures.", {} },
        { "Movies", "Movies", "Videos, and the libraries video editors keep.", {} },
        { "Music", "Music", "Your music library, and the projects of music apps.", {} },
        { trashRow, "Trash",
            "Things you moved to the Trash. They keep using space while they're there, which is what lets "
            "you put them back.",
            {} },
    } };
    return rows;
}

// The hidden folders where apps keep their caches, settings and data (the XDG base folders, Flatpak's and
// Snap's app data). The other hidden folders of the home folder make the remainder row.
const std::array<Row, 6>& appDataRows()
{
    static const std::array<Row, 6> rows { {
        { ".cache", "Caches",
            "Copies apps keep so they work faster. Apps rebuild them as you use them, so moving them frees "
            "space only for a while.",
            { Note::hasSuggestions } },
        { ".config", "Settings",
            "Settings apps keep for you; some apps, like web browsers, keep all their data here, caches "
            "included.",
            { Note::hasSuggestions } },
        { ".local/share", "App data",
            "Data apps keep for themselves: libraries, databases and downloaded content.", {} },
        { ".local/state", "History and logs",
            "Records apps keep of what they did, like recent files and logs for troubleshooting.", {} },
        { ".var/app", "App containers", "Each Flatpak app keeps its data in a sealed folder here.",
            { Note::hasSuggestions } },
        { "snap", "Snap app data", "Each Snap app keeps its data in a folder here.",
            { Note::hasSuggestions } },
    } };
    return rows;
}

struct FixedPart {
    std::string_view id;
    std::string_view folder; // below the home folder
    std::string_view title;
    std::string_view explanation;
    std::vector<Note> notes;
};

const std::array<FixedPart, 1>& appDataParts()
{
    static const std::array<FixedPart, 1> parts { {
        { "docker", ".docker/desktop", "Docker Desktop",
            "Docker's disk image, with your images, containers and volumes. Manage it in Docker Desktop.",
            { Note::managedElsewhere } },
    } };
    return parts;
}

constexpr std::uint64_t otherPartFloor = 100'000'000;
constexpr std::size_t otherCandidates = 15;
constexpr std::size_t otherParts = 6;
constexpr std::uint64_t fixedPartFloor = 50'000'000;

// Places sized from the home folder's measurement (the user's tree), each without the claimed places inside
// it, with the note an unreadable one gets.
class HomePlaces {
public:
    HomePlaces(const Measurer::Result& measured, const std::string& home, bool hasFullDiskAccess,
        const PlaceClaims& claims)
        : m_measured(measured)
        , m_home(home)
        , m_hasFullDiskAccess(hasFullDiskAccess)
        , m_claims(claims)
    {
    }

    // The bytes of the path's node, less the claimed places inside it, when the tree holds the node and could
    // read it.
    [[nodiscard]] std::optional<std::uint64_t> readableBytes(const std::string& path) const
    {
        const std::optional<std::int32_t> node = m_measured.nodeAt(path);
        if (!node || m_measured.tree->flags(*node).contains(NodeFlags::unreadable))
            return std::nullopt;
        return withoutClaims(m_measured.tree->allocatedSize(*node), path);
    }

    // `bytes` of the place at `path`, less the claimed places inside it.
    [[nodiscard]] std::uint64_t withoutClaims(std::uint64_t bytes, const std::string& path) const
    {
        for (const std::string& claimed : m_claims.inside(path))
            bytes -= std::min(m_measured.bytesAt(claimed).value_or(0), bytes);
        return bytes;
    }

    // The row for `row.folder`; nothing when the folder does not exist.
    [[nodiscard]] std::optional<StorageItem> row(
        std::string_view idPrefix, const Row& row, std::string path) const
    {
        if (!ItemInspector::exists(path))
            return std::nullopt;
        return item(
            std::string(idPrefix) + std::string(row.folder), row.title, row.explanation, row.notes, path);
    }

    // A part is made from 50,000,000 bytes on, or without a size when it cannot be read.
    [[nodiscard]] std::optional<StorageItem> fixedPart(const FixedPart& part) const
    {
        const std::string path = Paths::appending(part.folder, m_home);
        if (!ItemInspector::exists(path))
            return std::nullopt;
        StorageItem made = item(std::string(part.id), part.title, part.explanation, part.notes, path);
        if (made.bytes && *made.bytes < fixedPartFloor)
            return std::nullopt;
        return made;
    }

    // The bytes of the home folder's measurement that lie on another volume: all or nothing.
    [[nodiscard]] std::uint64_t onOtherVolumes(const std::optional<std::uint64_t>& bytes) const
    {
        return m_measured.onOtherVolume ? bytes.value_or(0) : 0;
    }

private:
    // An unreadable place gets, after its fixed notes, the note that tells whether access would help.
    StorageItem item(std::string id, std::string_view title, std::string_view explanation,
        const std::vector<Note>& notes, const std::string& path) const
    {
        StorageItem made { .id = std::move(id),
            .title = std::string(title),
            .explanation = std::string(explanation),
            .bytes = readableBytes(path),
            .path = path,
            .notes = notes };
        made.bytesOnOtherVolumes = onOtherVolumes(made.bytes);
        if (!made.bytes)
            made.notes.push_back(!m_hasFullDiskAccess && Paths::isSameOrDescendant(path, m_home)
                    ? Note::needsFullDiskAccess
                    : Note::onlyMacOSCanRead);
        return made;
    }

    const Measurer::Result& m_measured;
    const std::string& m_home;
    bool m_hasFullDiskAccess;
    const PlaceClaims& m_claims;
};

// The home folder's hidden folders, in the tree's order (largest first); links are not folders.
std::vector<Measurer::Child> hiddenFolders(const Measurer::Result& measured)
{
    std::vector<Measurer::Child> folders;
    if (!measured.tree || !measured.node)
        return folders;
    for (const std::int32_t child : measured.tree->children(*measured.node)) {
        const NodeFlags flags = measured.tree->flags(child);
        std::string name = measured.tree->name(child);
        if (name.starts_with(".") && flags.contains(NodeFlags::directory)
            && !flags.contains(NodeFlags::symlink))
            folders.push_back(
                { measured.tree->path(child), std::move(name), measured.tree->allocatedSize(child) });
    }
    return folders;
}

bool isAppDataRowPlace(const std::string& path, const std::string& home)
{
    return std::any_of(appDataRows().begin(), appDataRows().end(),
        [&](const Row& row) { return Paths::appending(row.folder, home) == path; });
}

} // namespace

std::vector<std::string> StorageBreakdown::homePlaces(const Measurer::Result& measured) const
{
    std::vector<std::string> places;
    for (const Row& row : homeRows())
        places.push_back(row.folder == trashRow ? trash() : Paths::appending(row.folder, m_home));
    for (const Row& row : appDataRows())
        places.push_back(Paths::appending(row.folder, m_home));
    for (const Measurer::Child& folder : hiddenFolders(measured))
        places.push_back(folder.path);
    return places;
}

StorageGroup StorageBreakdown::yourFilesGroup(const Measurer::Result& measured, const std::string& home,
    bool hasFullDiskAccess, const PlaceClaims& claims) const
{
    const HomePlaces places(measured, home, hasFullDiskAccess, claims);
    std::vector<StorageItem> items;
    for (const Row& row : homeRows()) {
        if (auto item
            = places.row("home-", row, row.folder == trashRow ? trash() : Paths::appending(row.folder, home)))
            items.push_back(std::move(*item));
    }
    // Everything the other rows of the report do not count: the rows above, the hidden folders and apps.
    const std::uint64_t homeBytes = measured.bytes.value_or(0);
    StorageItem other { .id = "home-other",
        .title = "Other files in your home folder",
        .explanation = "Everything else outside app data and caches: your own folders and files.",
        .bytes = places.withoutClaims(homeBytes, home),
        .path = home };
    other.bytesOnOtherVolumes = places.onOtherVolumes(other.bytes);
    for (const Measurer::Child& child : measured.topChildren(otherCandidates)) {
        if (other.parts.size() == otherParts)
            break;
        const std::uint64_t bytes = places.withoutClaims(child.bytes, child.path);
        if (claims.contains(child.path) || bytes < otherPartFloor)
            continue;
        other.parts.push_back({ .id = "home-other-" + child.name,
            .title = child.name,
            .explanation = guideTitle(child.path),
            .bytes = bytes,
            .path = child.path });
    }
    items.push_back(std::move(other));
    StorageItem::sortBySize(items);
    return { "your-files", "Your files", "What you keep in your home folder, outside app data and caches.",
        std::move(items) };
}

StorageGroup StorageBreakdown::libraryGroup(const Measurer::Result& measured, const std::string& home,
    bool hasFullDiskAccess, const PlaceClaims& claims) const
{
    const HomePlaces places(measured, home, hasFullDiskAccess, claims);
    std::vector<StorageItem> items;
    for (const Row& row : appDataRows()) {
        if (auto item = places.row("library-", row, Paths::appending(row.folder, home)))
            items.push_back(std::move(*item));
    }

    // The other hidden folders: each without the rows and other places inside it.
    StorageItem other { .id = "library-other",
        .title = "Other hidden folders",
        .explanation = "Data other apps and tools keep in hidden folders of your home folder, like .npm or "
                       ".cargo.",
        .bytes = 0,
        .path = home };
    for (const FixedPart& part : appDataParts()) {
        if (auto made = places.fixedPart(part))
            other.parts.push_back(std::move(*made));
    }
    const std::size_t fixedCount = other.parts.size();
    std::vector<StorageItem> largest;
    for (const Measurer::Child& folder : hiddenFolders(measured)) {
        if (isAppDataRowPlace(folder.path, home))
            continue;
        const std::uint64_t bytes = places.readableBytes(folder.path).value_or(0);
        other.bytes = saturatingAdd(*other.bytes, bytes);
        const bool holdsFixedPart
            = std::any_of(other.parts.begin(), other.parts.begin() + static_cast<std::ptrdiff_t>(fixedCount),
                [&](const StorageItem& part) { return Paths::isSameOrDescendant(*part.path, folder.path); });
        if (bytes >= otherPartFloor && !holdsFixedPart)
            largest.push_back({ .id = "library-other-" + folder.name,
                .title = folder.name,
                .explanation = guideTitle(folder.path),
                .bytes = bytes,
                .path = folder.path });
    }
    StorageItem::sortBySize(largest);
    largest.resize(std::min(largest.size(), otherParts));
    other.parts.insert(other.parts.end(), largest.begin(), largest.end());
    StorageItem::sortBySize(other.parts);
    other.bytesOnOtherVolumes = places.onOtherVolumes(other.bytes);
    items.push_back(std::move(other));
    StorageItem::sortBySize(items);
    return { "library", "App data and caches",
        "Apps keep their caches, settings and data in hidden folders of your home folder.",
        std::move(items) };
}

} // namespace spacehound
