#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "AppInventory/AppListing.hpp"
#include "AppInventory/InstalledApp.hpp"
#include "AppInventory/Leftover.hpp"
#include "AppInventory/LeftoverIndex.hpp"
#include "SafetyGuard/SafetyGuard.hpp"

namespace spacehound {

// Finds the installed applications (bundles, Flatpak and Snap applications, AppImages), reads and measures
// them with their support files (in the Library folders for a bundle, in its data folder for a Flatpak or
// Snap, in the XDG folders named after it for an AppImage), and collects the support files of applications
// that are gone. An immutable value made per load of the applications page; every operation blocks on the
// file system, reports no errors (what cannot be read is left out) and may run on any number of threads at
// once.
class AppInventoryService {
public:
    // Whether the system knows an application with this bundle identifier (as derived, case as written).
    using ApplicationLookup = std::function<bool(const std::string& bundleIdentifier)>;

    // Words that never serve to match a support file by application name.
    static constexpr std::array<std::string_view, 20> genericNames {
        "google",
        "microsoft",
        "apple",
        "adobe",
        "mozilla",
        "default",
        "cache",
        "caches",
        "data",
        "logs",
        "temp",
        "shared",
        "common",
        "helper",
        "update",
        "updater",
        "plugins",
        "support",
        "settings",
        "config",
    };
    // The locations where a support file may match by application name.
    static constexpr std::array<LeftoverLocation, 6> nameMatchLocations {
        LeftoverLocation::applicationSupport,
        LeftoverLocation::caches,
        LeftoverLocation::logs,
        LeftoverLocation::systemApplicationSupport,
        LeftoverLocation::systemCaches,
        LeftoverLocation::systemLogs,
    };

    // `home` is the user's home folder, absolute; `safety` judges every would-be orphan. `systemRoot` is
    // prefixed to the machine-wide folders ("/Applications", "/Library/…", "/var/lib/flatpak", "/snap"):
    // empty on a real system, a fixture folder in tests. Without `isKnownApplication` the bundles below the
    // application folders answer
    // (`KnownApplications`).
    AppInventoryService(std::string home, SafetyGuard safety, std::string systemRoot = {},
        ApplicationLookup isKnownApplication = {});

    [[nodiscard]] const std::string& home() const { return m_home; }
    [[nodiscard]] const SafetyGuard& safety() const { return m_safety; }
    // systemRoot + "/Applications", then home + "/Applications", searched in that order.
    [[nodiscard]] std::array<std::string, 2> applicationFolders() const;
    // The system's Flatpak installation, then the user's.
    [[nodiscard]] std::array<std::string, 2> flatpakInstallations() const;
    // Where Snap packages are mounted.
    [[nodiscard]] std::string snapFolder() const;
    // The folders whose ".AppImage" files are listed: ~/Applications, ~/.local/bin, ~/Downloads.
    [[nodiscard]] std::array<std::string, 3> appImageFolders() const;

    // Every application, unmeasured, in natural name order (equal names in the order found: bundles,
    // Flatpaks of the system then of the user, Snaps, AppImages), with those that could not be listed.
    [[nodiscard]] AppListing listApps() const;
    // The applications of listApps.
    [[nodiscard]] std::vector<InstalledApp> installedApps() const;
    // The application at one bundle path, or nothing when its Info.plist cannot be read as a dictionary.
    [[nodiscard]] std::optional<InstalledApp> readApp(const std::string& bundlePath) const;
    // A copy with the application's stats and its measured leftovers, largest first. A Snap measures as
    // its package files in /var/lib/snapd/snaps, the folders under /snap being mounts of them. Only reads
    // the index.
    [[nodiscard]] InstalledApp measure(const InstalledApp& app, const LeftoverIndex& index) const;

    [[nodiscard]] LeftoverIndex buildLeftoverIndex() const;
    // The application's support files, unmeasured, in index order; none for an Apple application. A
    // bundle's are matched in the Library folders; a Flatpak's or Snap's is its data folder; an AppImage's
    // are the entries of the XDG folders named as it is, ignoring case.
    [[nodiscard]] std::vector<Leftover> matchLeftovers(
        const InstalledApp& app, const LeftoverIndex& index) const;
    // The support files in the user's own locations that belong to no installed application and to no
    // application the system knows, that the safety guard allows, each measured (stats absent when it could
    // not be), in index order: in the Library folders by the bundle identifiers of `apps`; in ~/.var/app and
    // ~/snap the data folders whose id no Flatpak installation, or whose name no Snap, has. Entries of the
    // XDG folders are never orphans: nothing records that an AppImage was there.
    [[nodiscard]] std::vector<Leftover> orphanedLeftovers(
        const std::vector<InstalledApp>& apps, const LeftoverIndex& index) const;

    // The first two non-empty dot-separated parts: "com.example" of "com.example.Editor".
    [[nodiscard]] static std::string vendorPrefix(std::string_view identifier);
    // Identifiers (lower-cased) of the system and of frameworks embedded in many applications.
    [[nodiscard]] static bool isIgnoredIdentifier(std::string_view loweredIdentifier);

private:
    [[nodiscard]] std::optional<ItemStats> appStats(const InstalledApp& app) const;
    [[nodiscard]] bool isPackagedDataOrphan(const LeftoverIndex::Entry& entry) const;
    [[nodiscard]] bool isOrphan(const LeftoverIndex::Entry& entry, const std::vector<std::string>& installed,
        const std::unordered_set<std::string>& vendors) const;

    std::string m_home;
    SafetyGuard m_safety;
    std::string m_systemRoot;
    ApplicationLookup m_isKnownApplication;
};

} // namespace spacehound
