// The system group ("macos") and the "apps" group, and the rows of simulator runtimes.
#include <algorithm>
#include <array>
#include <memory>

#include "Platform/LocaleDates.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Saturating.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"

namespace spacehound {
namespace {

using Volume = APFSUsage::Volume;

// Folders of the system's own programs and libraries beside /usr, where they are folders.
constexpr std::array<std::string_view, 6> systemFolders { "/bin", "/sbin", "/lib", "/lib32", "/lib64",
    "/libx32" };
// Used twice: as the number of children taken from each app folder and as the number of parts the
// finished row may hold.
constexpr std::size_t appPartCount = 5;

// A row of places: its bytes, the part of them on other volumes, and the note of a place it could not read
// whole. Nothing when its places hold nothing (no file, whatever their folders' own blocks take): like a
// volume list without such a volume, an empty /boot or a computer without apps of these kinds has no row
// (one that could not be read whole keeps its row and note).
std::optional<StorageItem> placesItem(StorageItem item, const PlaceSum& sum)
{
    item.bytes = sum.bytes();
    // An absent size does not compare equal to 0, so such a sum is judged by whether it holds
    // files. A place that could not be read whole passes either way, because its row has to carry
    // the note.
    if ((item.bytes == 0u || !sum.holdsFiles()) && !sum.wasPartlyUnreadable())
        return std::nullopt;
    item.bytesOnOtherVolumes = sum.bytesOnOtherVolumes();
    if (sum.wasPartlyUnreadable())
        item.notes.push_back(StorageItem::Note::onlyMacOSCanRead);
    return item;
}

// The swap files' blocks, as the file system holds them; nothing without a swap file.
std::optional<StorageItem> swapItem(const Measurer& measurer, const std::vector<std::string>& swapFiles)
{
    // Two running sums are kept: every swap file counts in `bytes`, and one on another volume
    // counts in `elsewhere` as well. Files of 2 GB on the startup volume and 1 GB elsewhere give 3
    // GB and 1 GB.
    std::uint64_t bytes = 0;
    std::uint64_t elsewhere = 0;
    std::vector<std::string> found;
    for (const std::string& file : swapFiles) {
        const std::optional<ItemStats> stats = ItemInspector::stats(file);
        // A listed swap file may be missing or unreadable; it is passed over and the rest still
        // count.
        if (!stats || stats->isDirectory)
            continue;
        found.push_back(file);
        bytes = saturatingAdd(bytes, stats->allocatedSize);
        if (measurer.isOnOtherVolume(file))
            elsewhere = saturatingAdd(elsewhere, stats->allocatedSize);
    }
    // The test is on files found, not on bytes, so a swap file that takes no blocks still gets a
    // row of size 0.
    if (found.empty())
        return std::nullopt;
    // The row has a path only when it stands for exactly one file; with two or more, no single
    // place would be right.
    return StorageItem { .id = "macos-swap",
        .title = "Swap",
        .explanation = "Space the system uses as extra memory while swap is on.",
        .bytes = bytes,
        .path = found.size() == 1 ? std::optional(found.front()) : std::nullopt,
        .bytesOnOtherVolumes = elsewhere };
}

// The largest children of the folder at `holder`, as the measurement's tree holds them.
std::vector<Measurer::Child> childrenAt(
    const Measurer::Result& measured, const std::string& holder, std::size_t limit)
{
    // Works on a copy of the result whose root is moved to `holder`, so `topChildren` lists that
    // folder's children and the caller's result stays as it was. A holder that is not in the tree
    // gives an empty list.
    Measurer::Result inner = measured;
    inner.node = measured.nodeAt(holder);
    return inner.node ? inner.topChildren(limit) : std::vector<Measurer::Child> {};
}

// Catches a volume that has some role, but none of the three named here. One without roles, or
// with the Data role, is not a startup volume and ends up in a row of its own in `macosGroup`.
bool isStartupVolume(const Volume& volume)
{
    return !volume.roles.empty() && !volume.hasRole("System") && !volume.hasRole("VM")
        && !volume.hasRole("Data");
}

// `belongs` is a plain function pointer, so a lambda passed here must not capture anything.
std::uint64_t totalBytes(const std::vector<Volume>& volumes, bool (*belongs)(const Volume&))
{
    std::uint64_t sum = 0;
    for (const Volume& volume : volumes) {
        if (belongs(volume))
            sum = saturatingAdd(sum, volume.bytes);
    }
    return sum;
}

} // namespace

// Builds the group from a volume list: one summed row each for the system, startup and swap
// volumes, then one row for each volume that fits none of them. Sizes come from the list, and no
// folder is measured.
std::optional<StorageGroup> StorageBreakdown::macosGroup(
    const std::vector<APFSUsage::Volume>& volumes, const std::optional<std::string>& dataDevice)
{
    std::vector<Volume> candidates;
    // The data volume is left out because the rows of the other groups account for its contents;
    // keeping it would count them twice. Without a known data device every volume stays.
    std::copy_if(volumes.begin(), volumes.end(), std::back_inserter(candidates),
        [&](const Volume& volume) { return !dataDevice || volume.device != *dataDevice; });
    // Past this point the group has at least one row, since each candidate either falls in one of
    // the three kinds or gets its own row below.
    if (candidates.empty())
        return std::nullopt;

    const auto isSystem = [](const Volume& volume) { return volume.hasRole("System"); };
    const auto isSwap = [](const Volume& volume) { return volume.hasRole("VM"); };
    std::vector<StorageItem> items;
    // The row depends on such a volume being present, not on its size, so a system volume reported
    // with 0 bytes is still shown.
    if (std::any_of(candidates.begin(), candidates.end(), isSystem))
        items.push_back({ .id = "macos-system",
            .title = "Operating system",
            .explanation
            = "The signed, read-only copy of the system. Updates replace it as a whole, and nothing "
              "can change it in between.",
            .bytes = totalBytes(candidates, isSystem) });
    if (std::any_of(candidates.begin(), candidates.end(), isStartupVolume))
        items.push_back({ .id = "macos-startup",
            .title = "Startup and recovery",
            .explanation = "What your computer needs to start up, install updates and run Recovery.",
            .bytes = totalBytes(candidates, isStartupVolume) });
    if (std::any_of(candidates.begin(), candidates.end(), isSwap))
        items.push_back({ .id = "macos-swap",
            .title = "Swap and sleep image",
            .explanation
            = "Memory the system writes to disk when apps need more than your computer has, and a copy of "
              "memory kept while it sleeps. It shrinks on its own as memory frees up, and after "
              "a restart.",
            .bytes = totalBytes(candidates, isSwap),
            .notes = { StorageItem::Note::freesOnItsOwn } });
    // Takes up what the three sums left out, such as a volume without roles or a Data volume on
    // another device. These tests must stay the same as those used for the sums, or a volume would
    // be counted twice or not at all.
    for (const Volume& volume : candidates) {
        if (isSystem(volume) || isSwap(volume) || isStartupVolume(volume))
            continue;
        // The device, not the name, makes the id, so two volumes with the same name keep separate
        // rows.
        items.push_back({ .id = "volume-" + volume.device,
            .title = volume.name,
            .explanation = "Another volume sharing this disk's space, like a second copy of the system.",
            .bytes = volume.bytes });
    }
    return StorageGroup { "macos", "The system",
        "The system lives on its own volumes, apart from your files. Spacehound can't change them, and "
        "doesn't need to.",
        std::move(items) };
}

// Lists the places that belong to the system. /usr and /boot are listed whether or not they exist,
// so callers check for themselves; the other folders appear only when they are real folders.
std::vector<std::string> StorageBreakdown::systemPlaces(const std::vector<std::string>& swapFiles) const
{
    std::vector<std::string> places { place("/usr"), place("/boot") };
    for (const std::string_view folder : systemFolders) {
        // On a system with a merged /usr these are links into it, counted there.
        if (ItemInspector::isDirectory(place(folder)))
            places.push_back(place(folder));
    }
    places.insert(places.end(), swapFiles.begin(), swapFiles.end());
    return places;
}

// The counterpart of `macosGroup` for a system that lives in folders: it measures places instead
// of reading a volume list, and uses the same group id and the same ids for the system, startup
// and swap rows.
std::optional<StorageGroup> StorageBreakdown::systemGroup(
    Measurer& measurer, const PlaceClaims& claims, const std::vector<std::string>& swapFiles) const
{
    std::vector<StorageItem> items;
    PlaceSum system;
    // An empty swap list is passed because swap gets its own row below; adding the files here
    // would count them in two rows.
    for (const std::string& folder : systemPlaces({})) {
        // /boot is skipped because it has its own row. Without /usr nothing is added at all, so
        // the sum stays empty even if /bin is a real folder.
        if (folder != place("/boot") && ItemInspector::exists(place("/usr")) && ItemInspector::exists(folder))
            system.add(claims.measure(measurer, folder, Measurer::Clones::ignored));
    }
    if (std::optional<StorageItem> made
        = placesItem({ .id = "macos-system",
                         .title = "Operating system",
                         .explanation = "The programs and libraries of the system itself. The package "
                                        "manager installs and updates them.",
                         .path = place("/usr") },
            system))
        items.push_back(std::move(*made));
    // Kept in a sum of its own, so an unreadable place in /boot puts the note on the startup row
    // and not on the system row.
    PlaceSum boot;
    if (ItemInspector::exists(place("/boot")))
        boot.add(claims.measure(measurer, place("/boot"), Measurer::Clones::ignored));
    if (std::optional<StorageItem> made
        = placesItem({ .id = "macos-startup",
                         .title = "Startup files",
                         .explanation = "What your computer needs to start up: the system's kernels and "
                                        "the files that load them.",
                         .path = place("/boot") },
            boot))
        items.push_back(std::move(*made));
    if (std::optional<StorageItem> swap = swapItem(measurer, swapFiles))
        items.push_back(std::move(*swap));
    // With no system files, no startup files and no swap, the group is left out instead of being
    // shown empty.
    if (items.empty())
        return std::nullopt;
    return StorageGroup { "macos", "The system",
        "The system lives in its own folders, apart from your files. Spacehound can't change them, and "
        "doesn't need to.",
        std::move(items) };
}

// The order matters to `appsGroup`: the first of these that exists becomes the row's path, and
// apps of equal size are listed in this order.
std::vector<std::string> StorageBreakdown::appPlaces() const
{
    return { place("/Applications"), userApplications(), place("/var/lib/flatpak"), userFlatpak(),
        place("/var/lib/snapd/snaps") };
}

// Sums all app places into a single row and names the largest apps inside it. The bytes come from
// the whole of each place, the parts only from the children picked below, so the parts may add up
// to less than the row.
std::optional<StorageGroup> StorageBreakdown::appsGroup(Measurer& measurer, const PlaceClaims& claims) const
{
    PlaceSum apps;
    std::vector<Measurer::Child> candidates;
    std::optional<std::string> shown;
    for (const std::string& folder : appPlaces()) {
        const Measurer::Result measured = claims.measure(measurer, folder, Measurer::Clones::ignored);
        apps.add(measured);
        if (!shown && ItemInspector::exists(folder))
            shown = folder;
        // Flatpak folders hold their apps and runtimes one level down, in "app" and "runtime".
        // Listing the top folder's children would show those two names instead of the apps.
        const bool isFlatpak = folder == place("/var/lib/flatpak") || folder == userFlatpak();
        for (const std::string& holder :
            isFlatpak ? std::vector { folder + "/app", folder + "/runtime" } : std::vector { folder }) {
            // Five from each holder are enough: a child that is not among the five largest of its
            // own holder cannot be among the five largest of all.
            std::vector<Measurer::Child> children = childrenAt(measured, holder, appPartCount);
            candidates.insert(candidates.end(), children.begin(), children.end());
        }
    }
    // When none of the places exists, the path falls back to /Applications.
    std::optional<StorageItem> made = placesItem({ .id = "applications",
                                                     .title = "Applications folder",
                                                     .explanation = "The apps themselves. Their caches and "
                                                                    "data are counted with your app data.",
                                                     .path = shown.value_or(place("/Applications")) },
        apps);
    if (!made)
        return std::nullopt;
    StorageItem& item = *made;
    // The lists were joined holder by holder, so they need one order across all of them. Lists of
    // 9, 4 and 7, 5 become 9, 7, 5, 4; a stable sort keeps equal sizes in the order of the places.
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Measurer::Child& left, const Measurer::Child& right) { return left.bytes > right.bytes; });
    for (const Measurer::Child& child : candidates) {
        if (item.parts.size() == appPartCount)
            break;
        // Only the title loses the ending: "Editor.app" is shown as "Editor", while its id stays
        // "app-Editor.app".
        std::string title = child.name;
        if (title.ends_with(".app"))
            title.resize(title.size() - 4);
        item.parts.push_back({ .id = "app-" + child.name,
            .title = std::move(title),
            .bytes = child.bytes,
            .path = child.path });
    }
    return StorageGroup { "apps", "Apps",
        "Apps installed on this computer, for everyone and for you. Applications shows each one with the "
        "files it keeps elsewhere.",
        { std::move(item) } };
}

// Picks the runtimes at or below `folder` and keeps their given order, so a caller can show them
// as pieces of that folder's row. No match gives an empty list.
std::vector<StorageItem> StorageBreakdown::runtimeItems(
    const std::vector<SimulatorRuntime>& runtimes, const std::string& folder)
{
    std::vector<StorageItem> items;
    for (const SimulatorRuntime& runtime : runtimes) {
        if (Paths::isSameOrDescendant(runtime.path, folder))
            items.push_back(runtimeItem(runtime));
    }
    return items;
}

StorageItem StorageBreakdown::runtimeItem(const SimulatorRuntime& runtime)
{
    std::string explanation = "A simulator runtime Xcode downloaded.";
    // The date sentence is added only when a last use is known. Each added sentence brings its own
    // leading space, so the text reads properly with or without it.
    if (runtime.lastUsed)
        explanation += " Last used " + LocaleDates::abbreviated(*runtime.lastUsed) + ".";
    explanation += " Manage runtimes in Xcode → Settings → Components.";
    // The size is taken from the runtime's record, not measured here.
    return { .id = "runtime-" + runtime.identifier,
        .title = runtime.name + " simulator",
        .explanation = std::move(explanation),
        .bytes = runtime.bytes,
        .path = runtime.path,
        .notes = { StorageItem::Note::managedElsewhere } };
}

} // namespace spacehound
