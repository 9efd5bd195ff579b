/*
 * Compares, saves, restores and hashes item fingerprints. The optional fields need the most care:
 * an absent one is left out of the JSON and comes back absent, and the comparison evens them out
 * on a copy before it uses plain equality.
 */
#include "SpacehoundCore/ItemStats.hpp"

#include <algorithm>

#include "SpacehoundCore/Saturating.hpp"

namespace spacehound {

std::optional<Date> ItemStats::added() const
{
    if (!addedNS)
        return std::nullopt;
    return Date::fromNanosecondsSince1970(*addedNS);
}

Date ItemStats::lastActivity() const
{
    // An absent added date counts as 0, so it never beats a modification time from 1970 on.
    return Date::fromNanosecondsSince1970(std::max(newestModifiedNS, addedNS.value_or(0)));
}

bool ItemStats::isUnchanged(const ItemStats& comparedTo) const
{
    ItemStats other = comparedTo;
    // Copying these two from this fingerprint makes them equal by construction, so a difference in
    // them cannot fail the comparison below.
    other.addedNS = addedNS;
    other.links = links;
    // A fingerprint from before folders counted their own blocks: this one's are added to it.
    if (folderBytes.has_value() && !other.folderBytes.has_value()) {
        // If this one has 8,192 folder bytes and the older one 100,000 allocated, the older is
        // compared as 108,192. Only the argument is adjusted, so the newer fingerprint has to be
        // the one the method is called on.
        other.allocatedSize = saturatingAdd(other.allocatedSize, *folderBytes);
        other.folderBytes = folderBytes;
    }
    return *this == other;
}

void to_json(JSON& json, const ItemStats& stats)
{
    json = JSON::object();
    json["isDirectory"] = stats.isDirectory;
    json["allocatedSize"] = stats.allocatedSize;
    json["logicalSize"] = stats.logicalSize;
    json["fileCount"] = stats.fileCount;
    json["directoryCount"] = stats.directoryCount;
    json["modifiedNS"] = stats.modifiedNS;
    json["newestModifiedNS"] = stats.newestModifiedNS;
    if (stats.addedNS)
        json["addedNS"] = *stats.addedNS;
    if (stats.links)
        json["links"] = { { "device", stats.links->device }, { "inode", stats.links->inode },
            { "count", stats.links->count } };
    if (stats.folderBytes)
        json["folderBytes"] = *stats.folderBytes;
}

void from_json(const JSON& json, ItemStats& stats)
{
    stats.isDirectory = JSONField::boolean(json, "isDirectory");
    stats.allocatedSize = JSONField::unsignedInteger(json, "allocatedSize");
    stats.logicalSize = JSONField::unsignedInteger(json, "logicalSize");
    stats.fileCount = JSONField::integer(json, "fileCount");
    stats.directoryCount = JSONField::integer(json, "directoryCount");
    stats.modifiedNS = JSONField::integer(json, "modifiedNS");
    stats.newestModifiedNS = JSONField::integer(json, "newestModifiedNS");
    stats.addedNS = JSONField::optionalInteger(json, "addedNS");
    // Once the key is there, all three members are required; a partial object throws.
    if (const JSON* links = JSONField::optional(json, "links")) {
        stats.links = ItemStats::Links { .device = JSONField::unsignedInteger(*links, "device"),
            .inode = JSONField::unsignedInteger(*links, "inode"),
            .count = JSONField::unsignedInteger(*links, "count") };
    } else {
        stats.links = std::nullopt;
    }
    stats.folderBytes = JSONField::optionalUnsignedInteger(json, "folderBytes");
}

} // namespace spacehound

std::size_t std::hash<spacehound::ItemStats>::operator()(const spacehound::ItemStats& stats) const noexcept
{
    std::size_t seed = 0;
    const auto mix
        = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(std::hash<bool> {}(stats.isDirectory));
    mix(std::hash<std::uint64_t> {}(stats.allocatedSize));
    mix(std::hash<std::uint64_t> {}(stats.logicalSize));
    mix(std::hash<std::int64_t> {}(stats.fileCount));
    mix(std::hash<std::int64_t> {}(stats.directoryCount));
    mix(std::hash<std::int64_t> {}(stats.modifiedNS));
    mix(std::hash<std::int64_t> {}(stats.newestModifiedNS));
    // The 1 keeps a date of 0 apart from an absent one where the hash is the number itself. The
    // links and folderBytes are not mixed in: equal fingerprints still hash alike, and == tells
    // the others apart.
    mix(stats.addedNS ? std::hash<std::int64_t> {}(*stats.addedNS) + 1 : 0);
    return seed;
}
