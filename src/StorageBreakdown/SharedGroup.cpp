// The "shared" group: what lies outside the home folder, measured place by place, one after another.
#include <algorithm>
#include <array>

#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Saturating.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"

namespace spacehound {
namespace {

using Clones = Measurer::Clones;
using Note = StorageItem::Note;

constexpr std::array<std::string_view, 6> assetFolders {
    "/System/Library/AssetsV2",
    "/System/Library/Assets",
    "/System/Library/PreinstalledAssets",
    "/System/Library/PreinstalledAssetsV2",
    "/System/Library/Speech",
    "/System/Library/Caches",
};

// Places shown only from this size on.
struct LargePlace {
    std::string_view id;
    std::string_view path;
    std::string_view title;
    std::string_view explanation;
};

constexpr std::array<LargePlace, 2> largePlaces { {
    { "software-updates", "/System/Volumes/Data/MobileSoftwareUpdate", "Software update files",
        "System updates that were downloaded. The system clears them away after installing." },
    { "core-dumps", "/cores", "Crash memory dumps",
        "Copies of memory saved when a program crashed, if a developer turned them on." },
} };
constexpr std::uint64_t largePlaceFloor = 100'000'000;

bool wasUnreadable(const Measurer::Result& result)
{
    return !result.bytes || result.unreadable > 0;
}

// The names in a folder, in byte order; none when it cannot be listed to the end.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    BulkDirectoryReader reader(16'384);
    const auto listed = reader.forEachEntry(
        folder, [&](std::string_view name, const EntryInfo&) { names.emplace_back(name); });
    if (!listed)
        return {};
    std::sort(names.begin(), names.end());
    return names;
}

// Builds the group's rows; `systemRoot` is prefixed to every fixed place.
class SharedRows {
public:
    SharedRows(const Measurer& measurer, std::string systemRoot)
        : m_measurer(measurer)
        , m_root(std::move(systemRoot))
    {
    }

    StorageItem sharedLibrary(const std::vector<SimulatorRuntime>& runtimes) const
    {
        const std::string library = place("/Library");
        const Measurer::Result measured = m_measurer.measure(library, Clones::counted);
        StorageItem item { .id = "shared-library",
            .title = "Shared app data",
            .explanation
            = "Data installed for everyone on this computer, like sound libraries, printer drivers, "
              "fonts and simulator runtimes.",
            .bytes = measured.bytes,
            .path = library,
            .notes = unreadableNote(wasUnreadable(measured)),
            .parts = StorageBreakdown::runtimeItems(runtimes, library),
            .sharedWithClones = measured.sharedWithClones };
        const std::size_t runtimeCount = item.parts.size();
        for (const Measurer::Child& child : measured.topChildren(4)) {
            const auto holdsRuntime = [&](const StorageItem& part) {
                return part.path && Paths::isSameOrDescendant(*part.path, child.path);
            };
            if (std::none_of(item.parts.begin(),
                    item.parts.begin() + static_cast<std::ptrdiff_t>(runtimeCount), holdsRuntime))
                item.parts.push_back({ .id = "shared-" + child.name,
                    .title = child.name,
                    .bytes = child.bytes,
                    .path = child.path });
        }
        return item;
    }

    StorageItem downloadedAssets(const std::vector<SimulatorRuntime>& runtimes) const
    {
        StorageItem item { .id = "macos-assets",
            .title = "Downloaded system assets",
            .explanation
            = "Voices, dictionaries, language and Apple Intelligence models, and simulator "
              "runtimes the system downloaded. The system manages these and removes what it no longer "
              "needs.",
            .bytes = 0,
            .path = place(assetFolders.front()),
            .notes = { Note::managedElsewhere },
            .parts = StorageBreakdown::runtimeItems(runtimes, place("/System/Library")) };
        bool unreadable = false;
        for (const std::string_view folder : assetFolders) {
            const Measurer::Result measured = m_measurer.measure(place(folder), Clones::counted);
            item.bytes = saturatingAdd(*item.bytes, measured.bytes.value_or(0));
            item.sharedWithClones = saturatingAdd(item.sharedWithClones, measured.sharedWithClones);
            unreadable = unreadable || wasUnreadable(measured);
        }
        if (unreadable)
            item.notes.push_back(Note::onlyMacOSCanRead);
        return item;
    }

    // Measured at "/private"; shown as "/private/var".
    StorageItem workingFiles() const
    {
        const Measurer::Result measured = m_measurer.measure(place("/private"), Clones::counted);
        StorageItem item { .id = "macos-working-files",
            .title = "System working files",
            .explanation
            = "Temporary files, caches and logs the system keeps while it runs. It clears most of "
              "them on its own.",
            .bytes = measured.bytes,
            .path = place("/private/var"),
            .notes = { Note::freesOnItsOwn },
            .sharedWithClones = measured.sharedWithClones };
        if (wasUnreadable(measured))
            item.notes.push_back(Note::onlyMacOSCanRead);
        return item;
    }

    // Made only when the two folders hold something; it carries no unreadable note.
    std::optional<StorageItem> commandLineTools() const
    {
        const Measurer::Result opt = m_measurer.measure(place("/opt"), Clones::counted);
        const Measurer::Result local = m_measurer.measure(place("/usr/local"), Clones::counted);
        const std::uint64_t total = saturatingAdd(opt.bytes.value_or(0), local.bytes.value_or(0));
        if (total == 0)
            return std::nullopt;
        const std::string homebrew = place("/opt/homebrew");
        return StorageItem { .id = "command-line-tools",
            .title = "Command-line tools",
            .explanation = "Tools installed with Homebrew and other installers.",
            .bytes = total,
            .path = ItemInspector::exists(homebrew) ? homebrew : place("/usr/local"),
            .sharedWithClones = saturatingAdd(opt.sharedWithClones, local.sharedWithClones) };
    }

    // Every folder in "/Users" but the user's own home folder and hidden ones.
    std::optional<StorageItem> otherUsers(const std::string& home) const
    {
        const std::string users = place("/Users");
        std::vector<std::string> folders;
        for (const std::string& name : namesIn(users)) {
            std::string path = Paths::appending(name, users);
            if (path != home && !Paths::lastComponent(path).starts_with(".")
                && ItemInspector::isDirectory(path))
                folders.push_back(std::move(path));
        }
        if (folders.empty())
            return std::nullopt;
        std::uint64_t bytes = 0;
        bool unreadable = false;
        for (const std::string& folder : folders) {
            const Measurer::Result measured = m_measurer.measure(folder, Clones::ignored);
            bytes = saturatingAdd(bytes, measured.bytes.value_or(0));
            unreadable = unreadable || wasUnreadable(measured);
        }
        return StorageItem { .id = "other-users",
            .title = "Other users and Shared",
            .explanation
            = "The Shared folder, and the home folders of other people on this computer, which only "
              "they can read.",
            .bytes = bytes,
            .path = users,
            .notes = unreadableNote(unreadable) };
    }

    std::optional<StorageItem> largePlace(const LargePlace& large) const
    {
        const std::string path = place(large.path);
        const Measurer::Result measured = m_measurer.measure(path, Clones::ignored);
        if (!measured.bytes || *measured.bytes < largePlaceFloor)
            return std::nullopt;
        return StorageItem { .id = std::string(large.id),
            .title = std::string(large.title),
            .explanation = std::string(large.explanation),
            .bytes = measured.bytes,
            .path = path };
    }

private:
    [[nodiscard]] std::string place(std::string_view path) const { return m_root + std::string(path); }

    // Whatever access is granted, only the system can read these places.
    static std::vector<Note> unreadableNote(bool unreadable)
    {
        return unreadable ? std::vector<Note> { Note::onlyMacOSCanRead } : std::vector<Note> {};
    }

    const Measurer& m_measurer;
    std::string m_root;
};

} // namespace

StorageGroup StorageBreakdown::sharedGroup(const Measurer& measurer,
    const std::vector<SimulatorRuntime>& runtimes, const Progress& progress, const std::string& home) const
{
    const SharedRows rows(measurer, m_sources.systemRoot);
    std::vector<StorageItem> items;
    announce(progress, "Measuring shared app data");
    items.push_back(rows.sharedLibrary(runtimes));
    announce(progress, "Measuring downloaded system assets");
    items.push_back(rows.downloadedAssets(runtimes));
    announce(progress, "Measuring system working files");
    items.push_back(rows.workingFiles());
    announce(progress, "Measuring command-line tools");
    if (auto item = rows.commandLineTools())
        items.push_back(std::move(*item));
    if (auto item = rows.otherUsers(home))
        items.push_back(std::move(*item));
    for (const LargePlace& large : largePlaces) {
        if (auto item = rows.largePlace(large))
            items.push_back(std::move(*item));
    }
    StorageItem::sortBySize(items);
    return { "shared", "Shared and system data",
        "Data outside your home folder: things installed for every user, and files the system keeps for "
        "itself.",
        std::move(items) };
}

} // namespace spacehound
