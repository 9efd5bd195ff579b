/*
 * Converts a snapshot's summary to and from JSON and picks the name to show for its root; what one
 * direction writes, the other reads back under the same keys.
 */
#include "Persistence/SnapshotSummary.hpp"

#include "ScanEngine/VolumeInfo.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

std::string SnapshotSummary::rootName(std::string_view rootVolumeName) const
{
    // The path "/" has no last component to serve as a name, so the volume's name stands in.
    if (rootPath != "/")
        return Paths::lastComponent(rootPath);
    return rootVolumeName.empty() ? std::string(VolumeInfo::unnamed) : std::string(rootVolumeName);
}

void to_json(JSON& json, const SnapshotSummary& summary)
{
    // This assignment replaces the whole object, so it must come before the path and label are
    // added.
    json = { { "id", summary.id }, { "date", summary.date.secondsSince1970 },
        { "totalAllocated", summary.totalAllocated }, { "fileCount", summary.fileCount },
        { "folderCount", summary.folderCount } };
    JSONField::putPath(json, "rootPath", summary.rootPath);
    if (summary.label)
        json["label"] = *summary.label;
}

void from_json(const JSON& json, SnapshotSummary& summary)
{
    summary.id = JSONField::required(json, "id").get<UUID>();
    summary.date = JSONField::date(json, "date");
    summary.rootPath = JSONField::path(json, "rootPath");
    summary.totalAllocated = JSONField::unsignedInteger(json, "totalAllocated");
    summary.fileCount = JSONField::integer(json, "fileCount");
    summary.folderCount = JSONField::integer(json, "folderCount");
    summary.label = JSONField::optionalString(json, "label");
}

} // namespace spacehound
