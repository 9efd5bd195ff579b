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

constexpr std::string_view sharedData = "/usr/share";
// The files the system keeps while it runs; the package managers' downloads in /var/cache are a row of
// their own.
constexpr std::array<std::string_view, 4> workingPlaces { "/var/cache", "/var/log", "/var/tmp", "/tmp" };
constexpr std::array<std::string_view, 2> toolPlaces { "/opt", "/usr/local" };
constexpr std::string_view homes = "/home";

// Rows shown only from this size on, each over the places of its kind.
struct LargePlace {
    std::string_view id;
    std::vector<std::string_view> places;
    std::string_view title;
    std::string_view explanation;
};

const std::array<LargePlace, 2>& largePlaces()
{
    static const std::array<LargePlace, 2> places { {
        { "software-updates",
            { "/var/cache/apt/archives", "/var/cache/dnf", "/var/cache/yum", "/var/cache/pacman/pkg",
                "/var/cache/zypp/packages" },
            "Downloaded packages",
            "Packages that were downloaded to install and update software. The package manager keeps them "
            "until its cache is cleaned." },
        { "core-dumps", { "/var/lib/systemd/coredump", "/var/crash" }, "Crash memory dumps",
            "Copies of memory saved when a program crashed, so the crash can be looked into." },
    } };
    return places;
}
constexpr std::uint64_t largePlaceFloor = 100'000'000;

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

// Whatever access is granted, only the system can read these places.
std::vector<Note> unreadableNote(bool unreadable)
{
    return unreadable ? std::vector<Note> { Note::onlyMacOSCanRead } : std::vector<Note> {};
}

// Builds the group's rows; `systemRoot` is prefixed to every fixed place.
class SharedRows {
public:
    SharedRows(Measurer& measurer, PlaceClaims& claims, std::string systemRoot)
        : m_measurer(measurer)
        , m_claims(claims)
        , m_root(std::move(systemRoot))
    {
    }

    StorageItem sharedLibrary(const std::vector<SimulatorRuntime>& runtimes) const
    {
        const std::string library = place(sharedData);
        const Measurer::Result measured = measure(library, Clones::counted);
        StorageItem item { .id = "shared-library",
            .title = "Shared app data",
            .explanation = "Data installed for everyone on this computer, like sound libraries, printer "
                           "drivers and fonts.",
            .bytes = measured.bytes,
            .path = library,
            .notes = unreadableNote(wasUnreadable(measured)),
            .parts = StorageBreakdown::runtimeItems(runtimes, library),
            .sharedWithClones = measured.sharedWithClones,
            .bytesOnOtherVolumes = measured.onOtherVolume ? measured.bytes.value_or(0) : 0 };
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

    StorageItem workingFiles() const
    {
        PlaceSum sum;
        for (const std::string_view folder : workingPlaces)
            sum.add(measure(place(folder), Clones::counted));
        StorageItem item { .id = "macos-working-files",
            .title = "System working files",
            .explanation = "Temporary files, caches and logs the system keeps while it runs. It clears most "
                           "of them on its own.",
            .bytes = sum.bytes(),
            .path = place("/var"),
            .notes = { Note::freesOnItsOwn },
            .sharedWithClones = sum.sharedWithClones(),
            .bytesOnOtherVolumes = sum.bytesOnOtherVolumes() };
        if (sum.wasPartlyUnreadable())
            item.notes.push_back(Note::onlyMacOSCanRead);
        return item;
    }

    // Made only when the two folders hold something (a file; folders alone hold nothing); it carries no
    // unreadable note.
    std::optional<StorageItem> commandLineTools() const
    {
        PlaceSum sum;
        std::string largest = place(toolPlaces.back());
        std::uint64_t largestBytes = 0;
        for (const std::string_view folder : toolPlaces) {
            const Measurer::Result measured = measure(place(folder), Clones::counted);
            sum.add(measured);
            if (measured.bytes.value_or(0) > largestBytes) {
                largestBytes = *measured.bytes;
                largest = place(folder);
            }
        }
        if (sum.bytes().value_or(0) == 0 || !sum.holdsFiles())
            return std::nullopt;
        return StorageItem { .id = "command-line-tools",
            .title = "Command-line tools",
            .explanation = "Programs installed outside the package manager, in /opt and /usr/local.",
            .bytes = sum.bytes(),
            .path = largest,
            .sharedWithClones = sum.sharedWithClones(),
            .bytesOnOtherVolumes = sum.bytesOnOtherVolumes() };
    }

    // Every folder in /home but the user's own home folder.
    std::optional<StorageItem> otherUsers(const std::vector<std::string>& folders) const
    {
        if (folders.empty())
            return std::nullopt;
        PlaceSum sum;
        for (const std::string& folder : folders)
            sum.add(measure(folder, Clones::ignored));
        return StorageItem { .id = "other-users",
            .title = "Other users",
            .explanation = "The home folders of other people on this computer, which only they can read.",
            .bytes = sum.bytes().value_or(0),
            .path = place(homes),
            .notes = unreadableNote(sum.wasPartlyUnreadable()),
            .bytesOnOtherVolumes = sum.bytesOnOtherVolumes() };
    }

    // Claims the row's places when it is made, so that the places around them leave them out.
    std::optional<StorageItem> largePlace(const LargePlace& large) const
    {
        PlaceSum sum;
        std::optional<std::string> shown;
        for (const std::string_view folder : large.places) {
            const std::string path = place(folder);
            sum.add(measure(path, Clones::ignored));
            if (!shown && ItemInspector::exists(path))
                shown = path;
        }
        if (!shown || sum.bytes().value_or(0) < largePlaceFloor)
            return std::nullopt;
        for (const std::string_view folder : large.places)
            m_claims.add(place(folder));
        return StorageItem { .id = std::string(large.id),
            .title = std::string(large.title),
            .explanation = std::string(large.explanation),
            .bytes = sum.bytes(),
            .path = shown,
            .bytesOnOtherVolumes = sum.bytesOnOtherVolumes() };
    }

private:
    [[nodiscard]] std::string place(std::string_view path) const { return m_root + std::string(path); }

    [[nodiscard]] Measurer::Result measure(const std::string& path, Clones clones) const
    {
        return m_claims.measure(m_measurer, path, clones);
    }

    static bool wasUnreadable(const Measurer::Result& result)
    {
        return !result.bytes || result.unreadable > 0;
    }

    Measurer& m_measurer;
    PlaceClaims& m_claims;
    std::string m_root;
};

// The folders of /home other than the user's own home folder, hidden ones and the file system's own
// lost+found; a link is not a folder.
std::vector<std::string> otherHomeFolders(const std::string& homesFolder, const std::string& home)
{
    std::vector<std::string> folders;
    for (const std::string& name : namesIn(homesFolder)) {
        std::string path = Paths::appending(name, homesFolder);
        if (path != home && !name.starts_with(".") && name != "lost+found"
            && ItemInspector::isDirectory(path))
            folders.push_back(std::move(path));
    }
    return folders;
}

} // namespace

std::vector<std::string> StorageBreakdown::sharedPlaces(const std::string& home) const
{
    std::vector<std::string> places { place(sharedData) };
    for (const std::string_view folder : workingPlaces)
        places.push_back(place(folder));
    for (const std::string_view folder : toolPlaces)
        places.push_back(place(folder));
    for (std::string& folder : otherHomeFolders(place(homes), home))
        places.push_back(std::move(folder));
    // The large rows' places are claimed once their rows are made: a package cache too small for its row
    // stays with the working files around it.
    return places;
}

StorageGroup StorageBreakdown::sharedGroup(Measurer& measurer, PlaceClaims& claims,
    const std::vector<SimulatorRuntime>& runtimes, const Progress& progress, const std::string& home) const
{
    const SharedRows rows(measurer, claims, m_sources.systemRoot);
    std::vector<StorageItem> items;
    announce(progress, "Measuring shared app data");
    items.push_back(rows.sharedLibrary(runtimes));
    // The large rows first: a package cache left out of its row stays with the working files around it.
    std::vector<std::optional<StorageItem>> large;
    for (const LargePlace& each : largePlaces())
        large.push_back(rows.largePlace(each));
    announce(progress, "Measuring system working files");
    items.push_back(rows.workingFiles());
    announce(progress, "Measuring command-line tools");
    if (auto item = rows.commandLineTools())
        items.push_back(std::move(*item));
    if (auto item = rows.otherUsers(otherHomeFolders(place(homes), home)))
        items.push_back(std::move(*item));
    for (std::optional<StorageItem>& item : large) {
        if (item)
            items.push_back(std::move(*item));
    }
    StorageItem::sortBySize(items);
    return { "shared", "Shared and system data",
        "Data outside your home folder: things installed for every user, and files the system keeps for "
        "itself.",
        std::move(items) };
}

} // namespace spacehound
