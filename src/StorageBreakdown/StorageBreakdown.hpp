#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "ScanEngine/ScanTree.hpp"
#include "ScanEngine/VolumeInfo.hpp"
#include "SpacehoundCore/Time.hpp"
#include "StorageBreakdown/APFSUsage.hpp"
#include "StorageBreakdown/LocalSnapshots.hpp"
#include "StorageBreakdown/Measurer.hpp"
#include "StorageBreakdown/SimulatorRuntime.hpp"
#include "StorageBreakdown/StorageReport.hpp"

namespace spacehound {

// Explains what fills the startup disk: runs the whole measurement once, step by step, and assembles the
// StorageReport. Made per measurement by the breakdown model, which calls `report` off the main thread.
// Whatever cannot be read becomes a missing figure, an absent size with a note, or an absent group; the
// report itself never fails.
class StorageBreakdown {
public:
    using Progress = std::function<void(const std::string& step)>;

    // Where the facts come from. The defaults read this machine; tests point them at fixtures.
    struct Sources {
        // The folder the fixed system places ("/Applications", "/Library", "/private", "/Users" …) are
        // looked up under: empty for the real ones.
        std::string systemRoot;
        std::string diskutil = APFSUsage::defaultDiskutil;
        std::string tmutil = LocalSnapshots::defaultTmutil;
        std::function<std::optional<VolumeInfo>(const std::string& path)> volumeForPath
            = [](const std::string& path) { return VolumeInfo::forPath(path); };
        // The installed simulator runtimes; none where the developer tools are missing.
        std::function<std::vector<SimulatorRuntime>()> runtimes = [] { return Simulators().runtimes(); };
        // The title the field guide gives exactly this path, if any; when empty, the shipped guide's with
        // the breakdown's home folder.
        std::function<std::optional<std::string>(const std::string& path)> fieldGuideTitle;
        Measurer::PrivateSize privateSize = Measurer::defaultPrivateSize();
        Clock clock = systemClock();
    };

    StorageBreakdown(std::string home, bool hasFullDiskAccess); // with the sources of this machine
    StorageBreakdown(std::string home, bool hasFullDiskAccess, Sources sources);

    // Measures everything, one step after another, calling `progress` (when given) with each step's text
    // on this thread before the step. `tree` is the user's finished scan, or nothing. `stop` cancels a
    // fresh scan that is running; its place counts as unreadable and the report still completes. Blocks.
    [[nodiscard]] StorageReport report(const std::shared_ptr<const ScanTree>& tree,
        const Progress& progress = {}, std::stop_token stop = {}) const;

    // The container's volumes other than the data volume; nothing when there is no other.
    [[nodiscard]] static std::optional<StorageGroup> macosGroup(
        const std::vector<APFSUsage::Volume>& volumes, const std::optional<std::string>& dataDevice);
    // The Applications folder with its five largest entries.
    [[nodiscard]] StorageGroup appsGroup(const Measurer& measurer) const;
    // The well-known folders of the home folder and a remainder, from the home folder's measurement.
    [[nodiscard]] StorageGroup yourFilesGroup(
        const Measurer::Result& measured, const std::string& home, bool hasFullDiskAccess) const;
    // The main folders of the user's Library and a remainder, from the home folder's measurement.
    [[nodiscard]] static StorageGroup libraryGroup(
        const Measurer::Result& measured, const std::string& home, bool hasFullDiskAccess);
    // What lies outside the home folder; sends four of the report's step texts as it goes.
    [[nodiscard]] StorageGroup sharedGroup(const Measurer& measurer,
        const std::vector<SimulatorRuntime>& runtimes, const Progress& progress,
        const std::string& home) const;

    // The runtimes stored in `folder` or below it, in list order, as rows.
    [[nodiscard]] static std::vector<StorageItem> runtimeItems(
        const std::vector<SimulatorRuntime>& runtimes, const std::string& folder);
    [[nodiscard]] static StorageItem runtimeItem(const SimulatorRuntime& runtime);

    [[nodiscard]] const std::string& home() const { return m_home; }
    [[nodiscard]] bool hasFullDiskAccess() const { return m_hasFullDiskAccess; }

private:
    static void announce(const Progress& progress, const char* step);
    // A fixed system place under the sources' system root.
    [[nodiscard]] std::string place(const std::string& path) const { return m_sources.systemRoot + path; }

    std::string m_home;
    bool m_hasFullDiskAccess = false;
    Sources m_sources;
};

} // namespace spacehound
