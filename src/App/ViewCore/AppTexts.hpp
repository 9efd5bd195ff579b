#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "AppInventory/InstalledApp.hpp"
#include "AppInventory/LaunchItem.hpp"
#include "AppInventory/Leftover.hpp"
#include "AppInventory/UpdateStatus.hpp"

// The applications page's texts that depend on a count, an application or a reading: the header, the list
// rows, the detail pane and its usage card, the leftovers, updates and login items tabs. Counts are plain
// decimal integers; sizes come in already formatted, so the locale's separator is the caller's.
namespace spacehound::AppTexts {

// "Measuring 3 of 12 apps…" while loading, else "12 apps using 4.2 GB, including their support files"
// (" apps" for every count).
[[nodiscard]] std::string subtitle(
    bool isLoading, std::int64_t measured, std::int64_t count, std::string_view totalBytesText);
// A row's caption: the version and "App Store", those that apply, joined with " · ".
[[nodiscard]] std::string rowCaption(const InstalledApp& app);

// The detail's line under the name: "Version 2.1 · com.example.Editor", those parts that apply.
[[nodiscard]] std::string detailSubtitle(const InstalledApp& app);
// "Files Editor keeps elsewhere".
[[nodiscard]] std::string supportHeading(std::string_view name);
// "3 items" (also "1 items", as the tile reads).
[[nodiscard]] std::string itemCount(std::int64_t count);
// Where a support file lies: the location's title, with " (all users)" for the machine's shared folders.
[[nodiscard]] std::string place(LeftoverLocation location);
// Launch agents and daemons start unchecked.
[[nodiscard]] bool startsUnchecked(LeftoverLocation location);

// Rounded to the nearest whole number, halves away from zero (12.5 gives 13).
[[nodiscard]] std::int64_t roundedPercent(double percent);
// "While Editor runs".
[[nodiscard]] std::string usageHeading(std::string_view name);
// "13% CPU · 45 MB memory".
[[nodiscard]] std::string latestReading(double cpuPercent, std::string_view memoryText);
// A CPU chart label: "13%".
[[nodiscard]] std::string cpuLabel(double percent);
// A memory chart label: "0" for 0 or less, else the formatted bytes.
[[nodiscard]] std::string memoryLabel(double bytes, std::string_view decimalSeparator);

// "Support files from 3 apps that aren't installed anymore · 12 MB. Check that you don't use them before
// cleaning up."
[[nodiscard]] std::string leftoversHeader(std::int64_t count, std::string_view bytesText);
// A leftover's second line: "Caches · com.gone.Tool".
[[nodiscard]] std::string leftoverDetail(const Leftover& leftover);
// "Add 2 to Cleanup".
[[nodiscard]] std::string addToCleanup(std::int64_t count);

// "Installed 2.1", or "" without a version.
[[nodiscard]] std::string installedVersion(const std::optional<std::string>& version);
// "Version 3.0 available".
[[nodiscard]] std::string versionAvailable(std::string_view latest);
// "Open Editor to install its update".
[[nodiscard]] std::string openToUpdate(std::string_view name);
// Where a row sorts among the updates: available 0, checking 1, up to date 2, App Store 3, the rest (no
// feed, a package manager's, failed, not asked yet) 4.
[[nodiscard]] int statusRank(const UpdateStatus* status);
// "Updated by Flatpak".
[[nodiscard]] std::string updatedBy(std::string_view manager);

// A login item's second line: its program's last component, "Runs at login" and "Stays running", those
// that apply, joined with " · ".
[[nodiscard]] std::string launchItemDetail(const LaunchItem& item);

} // namespace spacehound::AppTexts
