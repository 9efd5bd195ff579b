#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AppInventory/Leftover.hpp"
#include "Platform/ApplicationKind.hpp"
#include "SpacehoundCore/ItemStats.hpp"

namespace spacehound {

// One installed application, identified by its `path`: a bundle, a Flatpak or Snap application, or an
// AppImage (`kind`). Everything but `bundleStats` and `leftovers` is read when it is listed; those two change
// only by measuring. Copied, never shared for writing.
struct InstalledApp {
    // A bundle's folder (ending in ".app"), the Flatpak's folder in its installation (".../app/<id>"), the
    // Snap's folder ("/snap/<name>") or the AppImage file.
    std::string path;
    // A bundle's file name without ".app"; a Flatpak's or Snap's name from its desktop entry or metadata;
    // an AppImage's file name without its version and ending.
    std::string name;
    // "CFBundleIdentifier" of a bundle; the Flatpak id, the Snap name or the AppImage's path: what its
    // running processes and usage history are known by.
    std::optional<std::string> bundleID;
    std::optional<std::string> version; // "CFBundleShortVersionString", the marketing version
    std::optional<std::string> build; // "CFBundleVersion"
    bool isApple = false; // bundleID begins with "com.apple."
    bool isAppStore = false; // the bundle holds an App Store receipt
    std::optional<std::string> feedURL; // the application's own update feed, "SUFeedURL"
    AppKind kind = AppKind::bundle;
    std::optional<std::string> iconPath; // an image file of a Flatpak's or Snap's icon
    std::optional<std::string> desktopEntry; // the .desktop file that starts a Flatpak or Snap
    std::optional<ItemStats> bundleStats; // absent until measured
    std::vector<Leftover> leftovers; // largest first; empty until measured

    // Flatpak and Snap applications are removed with their own manager; only their data may go to the
    // Trash.
    [[nodiscard]] bool isRemovedByItsManager() const
    {
        return kind == AppKind::flatpak || kind == AppKind::snap;
    }

    [[nodiscard]] std::uint64_t leftoverBytes() const;
    [[nodiscard]] std::uint64_t totalBytes() const; // the bundle (0 while unmeasured) and its leftovers
    [[nodiscard]] bool isMeasured() const { return bundleStats.has_value(); }
    [[nodiscard]] std::optional<std::uint64_t> allocatedSize() const
    {
        return bundleStats ? std::optional(bundleStats->allocatedSize) : std::nullopt;
    }

    friend bool operator==(const InstalledApp&, const InstalledApp&) = default;
};

// "bundle", "flatpak", "snap", "appimage".
[[nodiscard]] std::string_view rawValue(AppKind kind);

} // namespace spacehound
