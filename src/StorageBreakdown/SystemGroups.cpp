// The "macos" and "apps" groups, and the rows of simulator runtimes.
#include <algorithm>
#include <memory>

#include "Platform/LocaleDates.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Saturating.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"

namespace spacehound {
namespace {

using Volume = APFSUsage::Volume;

bool isStartupVolume(const Volume& volume)
{
    return !volume.roles.empty() && !volume.hasRole("System") && !volume.hasRole("VM")
        && !volume.hasRole("Data");
}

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

std::optional<StorageGroup> StorageBreakdown::macosGroup(
    const std::vector<APFSUsage::Volume>& volumes, const std::optional<std::string>& dataDevice)
{
    std::vector<Volume> candidates;
    std::copy_if(volumes.begin(), volumes.end(), std::back_inserter(candidates),
        [&](const Volume& volume) { return !dataDevice || volume.device != *dataDevice; });
    if (candidates.empty())
        return std::nullopt;

    const auto isSystem = [](const Volume& volume) { return volume.hasRole("System"); };
    const auto isSwap = [](const Volume& volume) { return volume.hasRole("VM"); };
    std::vector<StorageItem> items;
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
    for (const Volume& volume : candidates) {
        if (isSystem(volume) || isSwap(volume) || isStartupVolume(volume))
            continue;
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

StorageGroup StorageBreakdown::appsGroup(const Measurer& measurer) const
{
    const std::string applications = place("/Applications");
    const Measurer::Result measured = measurer.measure(applications, Measurer::Clones::ignored);
    StorageItem item { .id = "applications",
        .title = "Applications folder",
        .explanation = "The apps themselves. Their caches and data are counted with your Library.",
        .bytes = measured.bytes,
        .path = applications };
    if (measured.unreadable > 0 || !measured.bytes)
        item.notes = { StorageItem::Note::onlyMacOSCanRead };
    for (const Measurer::Child& child : measured.topChildren(5)) {
        std::string title = child.name;
        if (title.ends_with(".app"))
            title.resize(title.size() - 4);
        item.parts.push_back({ .id = "app-" + child.name,
            .title = std::move(title),
            .bytes = child.bytes,
            .path = child.path });
    }
    return { "apps", "Apps",
        "Apps installed for everyone on this computer. Applications shows each one with the files it keeps "
        "elsewhere.",
        { std::move(item) } };
}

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
    if (runtime.lastUsed)
        explanation += " Last used " + LocaleDates::abbreviated(*runtime.lastUsed) + ".";
    explanation += " Manage runtimes in Xcode → Settings → Components.";
    return { .id = "runtime-" + runtime.identifier,
        .title = runtime.name + " simulator",
        .explanation = std::move(explanation),
        .bytes = runtime.bytes,
        .path = runtime.path,
        .notes = { StorageItem::Note::managedElsewhere } };
}

} // namespace spacehound
