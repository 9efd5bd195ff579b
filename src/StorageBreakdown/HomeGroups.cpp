// The "your-files" and "library" groups: read from the home folder's measurement, never scanned.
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
    std::string_view folder;
    std::string_view title;
    std::string_view explanation;
    std::vector<Note> notes;
};

const std::array<Row, 7>& homeRows()
{
    static const std::array<Row, 7> rows { {
        { "Desktop", "Desktop", "Files on your desktop.", {} },
        { "Documents", "Documents", "Your documents, and anything apps save here.", {} },
        { "Downloads", "Downloads",
            "What you downloaded. Installers and disk images are often safe to move once you've used them; "
            "Suggestions lists old ones.",
            { Note::hasSuggestions } },
        { "Pictures", "Pictures",
            "Your Photos library and other pictures. With Optimize Mac Storage on in Photos, originals stay "
            "in iCloud and Photos frees space when the disk fills up.",
            {} },
        { "Movies", "Movies", "Videos, and libraries from apps like iMovie and Final Cut Pro.", {} },
        { "Music", "Music", "Your music library, and GarageBand and Logic Pro projects.", {} },
        { ".Trash", "Trash",
            "Things you moved to the Trash. They keep using space while they're there, which is what lets "
            "you put them back.",
            {} },
    } };
    return rows;
}

const std::array<Row, 10>& libraryRows()
{
    static const std::array<Row, 10> rows { {
        { "Caches", "Caches",
            "Copies apps keep so they work faster. Apps rebuild them as you use them, so moving them frees "
            "space only for a while.",
            { Note::hasSuggestions } },
        { "Containers", "App containers",
            "Each App Store app, and many of Apple's own, keeps its data in a sealed folder here.", {} },
        { "Group Containers", "Shared app containers",
            "Data an app shares with its widgets, extensions or companion apps, like Notes, Office and "
            "messaging apps.",
            {} },
        { "Application Support", "Application Support",
            "Data apps keep for themselves: libraries, databases and downloaded content.", {} },
        { "Developer", "Developer", "Xcode's build data, simulators and device support files.",
            { Note::hasSuggestions } },
        { "Mobile Documents", "iCloud Drive",
            "iCloud Drive files downloaded to this computer. Files the file manager shows with a cloud icon "
            "take almost no space.",
            {} },
        { "CloudStorage", "Cloud storage",
            "Files from Dropbox, Google Drive, OneDrive and similar services that are downloaded to this "
            "computer.",
            {} },
        { "Mail", "Mail", "Your email, stored so you can read it offline.", {} },
        { "Messages", "Messages", "Your messages, and the photos and videos in them.", {} },
        { "Logs", "Logs", "Records apps keep of what they did, for troubleshooting.",
            { Note::hasSuggestions } },
    } };
    return rows;
}

struct LibraryPart {
    std::string_view row; // the folder of the row it is shown under
    std::string_view id;
    std::string_view subPath;
    std::string_view title;
    std::string_view explanation;
    std::vector<Note> notes;
};

const std::array<LibraryPart, 7>& libraryParts()
{
    static const std::array<LibraryPart, 7> parts { {
        { "Containers", "docker", "Containers/com.docker.docker", "Docker Desktop",
            "Docker's disk image, with your images, containers and volumes. Manage it in Docker Desktop.",
            { Note::managedElsewhere } },
        { "Containers", "mail-downloads", "Containers/com.apple.mail/Data/Library/Mail Downloads",
            "Mail attachments you opened",
            "Copies Mail saved when you opened attachments. The originals stay in your messages.",
            { Note::hasSuggestions } },
        { "Application Support", "ios-backups", "Application Support/MobileSync/Backup",
            "iPhone and iPad backups",
            "Backups the file manager made of your devices. Manage them in the file manager, from your "
            "device's Manage Backups button.",
            {} },
        { "Developer", "derived-data", "Developer/Xcode/DerivedData", "Xcode build data",
            "Build products and indexes. Xcode rebuilds them the next time you build.", {} },
        { "Developer", "simulator-devices", "Developer/CoreSimulator/Devices", "Simulators",
            "Each simulator and the apps and data inside it.", {} },
        { "Developer", "device-support", "Developer/Xcode/iOS DeviceSupport", "Device support files",
            "Copied from each iPhone or iPad you connected, so Xcode can debug on it.", {} },
        { "Developer", "archives", "Developer/Xcode/Archives", "Xcode archives",
            "Builds you archived for release. Keep the ones you may need to debug.", {} },
    } };
    return parts;
}

constexpr std::uint64_t homeOtherPartFloor = 100'000'000;
constexpr std::size_t homeOtherCandidates = 15;
constexpr std::size_t homeOtherParts = 6;
constexpr std::uint64_t libraryPartFloor = 50'000'000;

// Rows and parts sized from the home folder's measurement, with the note an unreadable one gets.
class HomePlaces {
public:
    HomePlaces(const Measurer::Result& measured, const std::string& home, bool hasFullDiskAccess)
        : m_measured(measured)
        , m_home(home)
        , m_hasFullDiskAccess(hasFullDiskAccess)
    {
    }

    // The allocated bytes of the path's node when the tree holds it and could read it.
    [[nodiscard]] std::optional<std::uint64_t> readableBytes(const std::string& path) const
    {
        const std::optional<std::int32_t> node = m_measured.tree ? m_measured.tree->node(path) : std::nullopt;
        if (!node || m_measured.tree->flags(*node).contains(NodeFlags::unreadable))
            return std::nullopt;
        return m_measured.tree->allocatedSize(*node);
    }

    // The row for `row.folder` in `parent`; nothing when the folder does not exist.
    [[nodiscard]] std::optional<StorageItem> row(
        std::string_view idPrefix, const Row& row, const std::string& parent) const
    {
        const std::string path = Paths::appending(row.folder, parent);
        if (!ItemInspector::exists(path))
            return std::nullopt;
        return item(
            std::string(idPrefix) + std::string(row.folder), row.title, row.explanation, row.notes, path);
    }

    // A part is made from 50,000,000 bytes on, or without a size when it cannot be read.
    [[nodiscard]] std::optional<StorageItem> libraryPart(
        const LibraryPart& part, const std::string& library) const
    {
        const std::string path = library + "/" + std::string(part.subPath);
        if (!ItemInspector::exists(path))
            return std::nullopt;
        StorageItem made = item(std::string(part.id), part.title, part.explanation, part.notes, path);
        if (made.bytes && *made.bytes < libraryPartFloor)
            return std::nullopt;
        return made;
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
        if (!made.bytes)
            made.notes.push_back(!m_hasFullDiskAccess && Paths::isSameOrDescendant(path, m_home)
                    ? Note::needsFullDiskAccess
                    : Note::onlyMacOSCanRead);
        return made;
    }

    const Measurer::Result& m_measured;
    const std::string& m_home;
    bool m_hasFullDiskAccess;
};

bool isOneOf(const std::string& path, const std::vector<std::string>& paths)
{
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

} // namespace

StorageGroup StorageBreakdown::yourFilesGroup(
    const Measurer::Result& measured, const std::string& home, bool hasFullDiskAccess) const
{
    const HomePlaces places(measured, home, hasFullDiskAccess);
    std::vector<StorageItem> items;
    std::vector<std::string> excluded;
    std::uint64_t rowsSum = 0;
    for (const Row& row : homeRows()) {
        excluded.push_back(Paths::appending(row.folder, home));
        if (auto item = places.row("home-", row, home)) {
            rowsSum = saturatingAdd(rowsSum, item->bytes.value_or(0));
            items.push_back(std::move(*item));
        }
    }
    const std::string library = Paths::appending("Library", home);
    excluded.push_back(library);
    const std::uint64_t accountedFor = saturatingAdd(rowsSum, places.readableBytes(library).value_or(0));
    const std::uint64_t homeBytes = measured.bytes.value_or(0);

    StorageItem other { .id = "home-other",
        .title = "Other files in your home folder",
        .explanation = "Everything else outside Library: your own folders, and hidden ones developer tools "
                       "keep, like .npm or .cargo.",
        .bytes = homeBytes - std::min(accountedFor, homeBytes),
        .path = home };
    for (const Measurer::Child& child : measured.topChildren(homeOtherCandidates)) {
        if (other.parts.size() == homeOtherParts)
            break;
        if (isOneOf(child.path, excluded) || child.bytes < homeOtherPartFloor)
            continue;
        other.parts.push_back({ .id = "home-other-" + child.name,
            .title = child.name,
            .explanation = m_sources.fieldGuideTitle(child.path).value_or(""),
            .bytes = child.bytes,
            .path = child.path });
    }
    items.push_back(std::move(other));
    StorageItem::sortBySize(items);
    return { "your-files", "Your files", "What you keep in your home folder, outside Library.",
        std::move(items) };
}

StorageGroup StorageBreakdown::libraryGroup(
    const Measurer::Result& measured, const std::string& home, bool hasFullDiskAccess)
{
    const HomePlaces places(measured, home, hasFullDiskAccess);
    const std::string library = Paths::appending("Library", home);
    // Every part is looked at before the rows, whether or not its row's folder exists.
    std::vector<std::pair<std::string_view, StorageItem>> parts;
    for (const LibraryPart& part : libraryParts()) {
        if (auto item = places.libraryPart(part, library))
            parts.emplace_back(part.row, std::move(*item));
    }

    std::vector<StorageItem> items;
    std::uint64_t rowsSum = 0;
    for (const Row& row : libraryRows()) {
        auto item = places.row("library-", row, library);
        if (!item)
            continue;
        rowsSum = saturatingAdd(rowsSum, item->bytes.value_or(0));
        for (const auto& [partRow, part] : parts) {
            if (partRow == row.folder)
                item->parts.push_back(part);
        }
        StorageItem::sortBySize(item->parts);
        items.push_back(std::move(*item));
    }

    const std::optional<std::uint64_t> libraryBytes = measured.bytesAt(library);
    items.push_back({ .id = "library-other",
        .title = "Everything else in Library",
        .explanation = "Settings, fonts, saved window state and other small things apps keep.",
        .bytes = libraryBytes ? *libraryBytes - std::min(rowsSum, *libraryBytes) : 0,
        .path = library });
    StorageItem::sortBySize(items);
    return { "library", "App data in your Library",
        "Apps keep their caches, settings and data in your Library folder. Much of what Settings "
        "calls System Data is here.",
        std::move(items) };
}

} // namespace spacehound
