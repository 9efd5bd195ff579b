#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Platform/MountTable.hpp"
#include "Platform/SwapTable.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "ScanEngine/VolumeInfo.hpp"
#include "SpacehoundCore/Time.hpp"
#include "StorageBreakdown/APFSUsage.hpp"
#include "StorageBreakdown/LocalSnapshots.hpp"
#include "StorageBreakdown/Measurer.hpp"
#include "StorageBreakdown/PlaceClaims.hpp"
#include "StorageBreakdown/SimulatorRuntime.hpp"
#include "StorageBreakdown/StorageReport.hpp"

namespace spacehound {

class FieldGuide;

// Explains what fills the startup disk: runs the whole measurement once, step by step, and assembles the
// StorageReport. Made per measurement by the breakdown model, which calls `report` off the main thread.
// Whatever cannot be read becomes a missing figure, an absent size with a note, or an absent group; the
// report itself never fails. Where the disk tools of APFS answer, the system group is their volumes;
// elsewhere (Linux) it measures the system's own folders, and every group measures the Linux places of
// its kind. No byte is counted in two rows: a place leaves out the places inside it that other rows count.
// On Linux the rows' bytes on the startup volume and the unaccounted figure add up to the volume's used
// figure, the one the page's headline shows.
class StorageBreakdown {
public:
    using Progress = std::function<void(const std::string& step)>;

    // Where the facts come from. The defaults read this machine; tests point them at fixtures.
    struct Sources {
        // The folder the fixed system places ("/usr", "/var/cache", "/home", "/Applications" …) are looked
        // up under: empty for the real ones.
        std::string systemRoot;
        std::string diskutil = APFSUsage::defaultDiskutil;
        std::string tmutil = LocalSnapshots::defaultTmutil;
        std::function<std::optional<VolumeInfo>(const std::string& path)> volumeForPath
            = [](const std::string& path) { return VolumeInfo::forPath(path); };
        // The bytes the file system that holds a path keeps in reserve: free, yet not available to the
        // user; nothing when it cannot be examined.
        std::function<std::optional<std::uint64_t>(const std::string& path)> reservedBytes
            = defaultReservedBytes;
        // The kernel's tables of swap areas and of mounts (which file system holds a place).
        std::string swapTable = Platform::SwapTable::systemPath;
        std::string mountTable = Platform::MountTable::systemPath;
        // The user's data folder, which holds the Trash and the user's own Flatpak apps; when empty, the home
        // folder's ".local/share".
        std::string dataHome;
        // The installed simulator runtimes; none where the developer tools are missing.
        std::function<std::vector<SimulatorRuntime>()> runtimes = [] { return Simulators().runtimes(); };
        // The field guide whose titles explain the home folder's largest folders; when empty, the shipped
        // guide with the breakdown's home folder.
        std::shared_ptr<const FieldGuide> fieldGuide;
        Measurer::PrivateSize privateSize = Measurer::defaultPrivateSize();
        Clock clock = systemClock();
    };

    // The sources of this machine, with the data folder of its environment when `home` is this user's.
    [[nodiscard]] static Sources sourcesOfThisMachine(const std::string& home);

    // With the sources of this machine.
    StorageBreakdown(std::string home, bool hasFullDiskAccess);
    StorageBreakdown(std::string home, bool hasFullDiskAccess, Sources sources);

    // Measures everything, one step after another, calling `progress` (when given) with each step's text
    // on this thread before the step. `tree` is the user's finished scan, or nothing. `stop` cancels a
    // fresh scan that is running; its place counts as unreadable and the report still completes. Blocks.
    [[nodiscard]] StorageReport report(const std::shared_ptr<const ScanTree>& tree,
        const Progress& progress = {}, std::stop_token stop = {}) const;

    // The container's volumes other than the data volume; nothing when there is no other.
    [[nodiscard]] static std::optional<StorageGroup> macosGroup(
        const std::vector<APFSUsage::Volume>& volumes, const std::optional<std::string>& dataDevice);
    // Without APFS volumes: the system's own folders (its programs and libraries, /boot) and the swap files
    // `swapFiles`; nothing when none of them exists.
    [[nodiscard]] std::optional<StorageGroup> systemGroup(
        Measurer& measurer, const PlaceClaims& claims, const std::vector<std::string>& swapFiles) const;
    // The apps: the Applications folders, the Flatpak installations and the Snap packages, with the five
    // largest apps; nothing when these places hold nothing.
    [[nodiscard]] std::optional<StorageGroup> appsGroup(Measurer& measurer, const PlaceClaims& claims) const;
    // The well-known folders of the home folder, the Trash and a remainder, from the home folder's
    // measurement.
    [[nodiscard]] StorageGroup yourFilesGroup(const Measurer::Result& measured, const std::string& home,
        bool hasFullDiskAccess, const PlaceClaims& claims) const;
    // The home folder's hidden folders where apps keep caches, settings and data, with a remainder, from the
    // home folder's measurement.
    [[nodiscard]] StorageGroup libraryGroup(const Measurer::Result& measured, const std::string& home,
        bool hasFullDiskAccess, const PlaceClaims& claims) const;
    // What lies outside the home folder; sends three of the report's step texts as it goes. Claims the
    // downloaded packages' places when it shows them.
    [[nodiscard]] StorageGroup sharedGroup(Measurer& measurer, PlaceClaims& claims,
        const std::vector<SimulatorRuntime>& runtimes, const Progress& progress,
        const std::string& home) const;

    // The places each group measures, for the claims of a report (the home groups' only with the home
    // folder's measurement).
    [[nodiscard]] std::vector<std::string> systemPlaces(const std::vector<std::string>& swapFiles) const;
    [[nodiscard]] std::vector<std::string> appPlaces() const;
    [[nodiscard]] std::vector<std::string> homePlaces(const Measurer::Result& measured) const;
    [[nodiscard]] std::vector<std::string> sharedPlaces(const std::string& home) const;
    // The swap files the swap table lists (partitions hold no files); none when it cannot be read.
    [[nodiscard]] std::vector<std::string> swapFiles() const;
    // The claims of a report: every group's places, the home groups' only when `home` was measured.
    [[nodiscard]] PlaceClaims claimsFor(
        const std::vector<std::string>& swapFiles, const Measurer::Result* home) const;

    // (f_bfree − f_bavail) × f_frsize of statvfs: the free blocks kept back for the administrator (and, on
    // some file systems, for their own bookkeeping). The volume's figures count them as used, since they
    // are not available.
    [[nodiscard]] static std::optional<std::uint64_t> defaultReservedBytes(const std::string& path);

    // The runtimes stored in `folder` or below it, in list order, as rows.
    [[nodiscard]] static std::vector<StorageItem> runtimeItems(
        const std::vector<SimulatorRuntime>& runtimes, const std::string& folder);
    [[nodiscard]] static StorageItem runtimeItem(const SimulatorRuntime& runtime);

    [[nodiscard]] const std::string& home() const { return m_home; }
    [[nodiscard]] bool hasFullDiskAccess() const { return m_hasFullDiskAccess; }
    [[nodiscard]] const std::string& dataHome() const { return m_sources.dataHome; }

private:
    static void announce(const Progress& progress, const char* step);
    // A fixed system place under the sources' system root.
    [[nodiscard]] std::string place(std::string_view path) const
    {
        return m_sources.systemRoot + std::string(path);
    }
    // The user's places of a kind: the Applications folder, the Flatpak installation, the Trash.
    [[nodiscard]] std::string userApplications() const;
    [[nodiscard]] std::string userFlatpak() const;
    [[nodiscard]] std::string trash() const;
    // The field guide's title for exactly this path; empty when it has none.
    [[nodiscard]] std::string guideTitle(const std::string& path) const;

    std::string m_home;
    bool m_hasFullDiskAccess = false;
    Sources m_sources;
};

} // namespace spacehound
