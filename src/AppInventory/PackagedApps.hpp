#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AppInventory/AppListing.hpp"

// Reading the applications a Linux desktop installs beside bundles: Flatpak applications, Snap packages
// and AppImage files, each from its own metadata and never by running anything. Every reader adds what it
// finds to a listing, unmeasured, and what it cannot list to its skipped entries with the reason; damaged,
// oversized or non-UTF-8 metadata gives an application listed with what could be read. Blocking; free of
// state.
namespace spacehound::PackagedApps {

// The applications of one Flatpak installation ("/var/lib/flatpak" or "~/.local/share/flatpak"): one per
// folder of its "app" folder, read from the current deployment's exported desktop entry and metainfo.
void addFlatpaks(const std::string& installation, AppListing& listing);

// The Snap packages mounted under `snapFolder` ("/snap"), read from each current revision's
// "meta/snap.yaml" and desktop entry. Bases, kernels and the other packages that are not applications are
// not listed.
void addSnaps(const std::string& snapFolder, AppListing& listing);

// The ".AppImage" files (the ending in any case) directly in each of `folders`.
void addAppImages(const std::vector<std::string>& folders, AppListing& listing);

// An AppImage's name and version as its file name gives them: "Krita-5.2.2-x86_64.appimage" is Krita
// 5.2.2. The version begins at the first "-" or "_" followed by a digit (or "v" and a digit); a last part
// naming the processor is dropped.
struct AppImageName {
    std::string name;
    std::optional<std::string> version;

    friend bool operator==(const AppImageName&, const AppImageName&) = default;
};
[[nodiscard]] AppImageName appImageName(std::string_view fileName);
[[nodiscard]] bool isAppImageFileName(std::string_view fileName);

// The values of the top-level "key: value" lines of a snap.yaml, quotes taken off; nothing for a key that
// is missing or not a plain value on one line.
[[nodiscard]] std::optional<std::string> snapYamlValue(std::string_view yaml, std::string_view key);

} // namespace spacehound::PackagedApps
