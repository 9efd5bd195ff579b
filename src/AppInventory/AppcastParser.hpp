#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "AppInventory/InstalledApp.hpp"

// Reads the versions out of an application's update feed (an RSS "appcast"). Only the entries ("item") and,
// inside them, the update framework's version and short-version attributes of "enclosure" and elements of
// the same names count. Names are compared as written, prefix included; only plain character data is read
// (CDATA sections contribute nothing); DTD entities are never expanded. Pure functions.
namespace spacehound::AppcastParser {

struct Item {
    std::string version; // never empty in a finished item
    std::optional<std::string> shortVersion; // the marketing version

    friend bool operator==(const Item&, const Item&) = default;
};

// The entry with the highest version (numeric text order; the first of equals), or nothing when the feed
// holds no finished entry with a version. Entries finished before a point where the feed stops being
// well-formed XML count.
[[nodiscard]] std::optional<Item> newestItem(std::string_view feed);

// Whether the item is newer than the installed application: by build number when the application has one,
// else by short version, else never.
[[nodiscard]] bool isNewer(const Item& item, const InstalledApp& app);

} // namespace spacehound::AppcastParser
