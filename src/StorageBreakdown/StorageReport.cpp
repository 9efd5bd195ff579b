/*
 * Adds up and serialises a finished storage report. Both sums walk the same groups with saturating
 * addition, so a total too large for 64 bits stays at the maximum instead of wrapping to a small
 * number.
 */
#include "StorageBreakdown/StorageReport.hpp"
#include "SpacehoundCore/Saturating.hpp"

#include <algorithm>

namespace spacehound {

std::uint64_t StorageReport::accounted() const
{
    std::uint64_t sum = 0;
    for (const StorageGroup& group : groups)
        sum = saturatingAdd(sum, group.total());
    return sum;
}

std::uint64_t StorageReport::accountedOnVolume() const
{
    std::uint64_t sum = 0;
    for (const StorageGroup& group : groups)
        sum = saturatingAdd(sum, group.totalOnVolume());
    return sum;
}

std::uint64_t StorageReport::free() const
{
    // Clamping keeps the unsigned subtraction from wrapping: with capacity 100 and used 120 the
    // result is 0.
    return capacity - std::min(used, capacity);
}

void to_json(JSON& json, const StorageReport& report)
{
    json = JSON::object();
    json["date"] = report.date.secondsSince1970;
    json["volumeName"] = report.volumeName;
    json["capacity"] = report.capacity;
    json["used"] = report.used;
    json["purgeable"] = report.purgeable;
    json["groups"] = report.groups;
    // An unknown figure is written as null, so a reader can tell it from a measured 0.
    json["unaccounted"] = report.unaccounted ? JSON(*report.unaccounted) : JSON(nullptr);
    json["inUse"] = report.inUse ? JSON(*report.inUse) : JSON(nullptr);
    json["overlap"] = report.overlap;
    json["reserved"] = report.reserved;
    json["snapshots"] = report.snapshots;
    json["homeMeasured"] = report.homeMeasured;
    json["hasFullDiskAccess"] = report.hasFullDiskAccess;
}

} // namespace spacehound
