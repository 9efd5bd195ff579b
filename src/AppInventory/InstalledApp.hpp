#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AppInventory/Leftover.hpp"
#include "SpacehoundCore/ItemStats.hpp"

namespace spacehound {

// One application bundle, identified by its `path`. The first eight fields are read from the bundle; only
// `bundleStats` and `leftovers` change, and only by measuring. Copied, never shared for writing.
struct InstalledApp {
    std::string path; // absolute, ending in ".app"
    std::string name; // the bundle's file name without ".app"
    std::optional<std::string> bundleID; // "CFBundleIdentifier"
    std::optional<std::string> version; // "CFBundleShortVersionString", the marketing version
    std::optional<std::string> build; // "CFBundleVersion"
    bool isApple = false; // bundleID begins with "com.apple."
    bool isAppStore = false; // the bundle holds an App Store receipt
    std::optional<std::string> feedURL; // the application's own update feed, "SUFeedURL"
    std::optional<ItemStats> bundleStats; // absent until measured
    std::vector<Leftover> leftovers; // largest first; empty until measured

    [[nodiscard]] std::uint64_t leftoverBytes() const;
    [[nodiscard]] std::uint64_t totalBytes() const; // the bundle (0 while unmeasured) and its leftovers
    [[nodiscard]] bool isMeasured() const { return bundleStats.has_value(); }
    [[nodiscard]] std::optional<std::uint64_t> allocatedSize() const
    {
        return bundleStats ? std::optional(bundleStats->allocatedSize) : std::nullopt;
    }

    friend bool operator==(const InstalledApp&, const InstalledApp&) = default;
};

} // namespace spacehound
