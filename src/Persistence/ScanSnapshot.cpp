#include "Persistence/ScanSnapshot.hpp"

#include <limits>

namespace spacehound {

void to_json(JSON& json, const ScanSnapshot::Entry& entry)
{
    json = {{"allocated", entry.allocated}, {"files", entry.files}};
    JSONField::putPath(json, "path", entry.path);
}

void from_json(const JSON& json, ScanSnapshot::Entry& entry)
{
    entry.path = JSONField::path(json, "path");
    entry.allocated = JSONField::unsignedInteger(json, "allocated");
    const std::uint64_t files = JSONField::unsignedInteger(json, "files");
    if (files > std::numeric_limits<std::uint32_t>::max())
        throw JSONDecodeError("key \"files\" is not a 32-bit count");
    entry.files = static_cast<std::uint32_t>(files);
}

void to_json(JSON& json, const ScanSnapshot& snapshot)
{
    json = {{"summary", snapshot.summary}, {"entries", snapshot.entries}};
}

void from_json(const JSON& json, ScanSnapshot& snapshot)
{
    snapshot.summary = JSONField::required(json, "summary").get<SnapshotSummary>();
    const JSON& entries = JSONField::required(json, "entries");
    if (!entries.is_array())
        throw JSONDecodeError("key \"entries\" is not an array");
    snapshot.entries = entries.get<std::vector<ScanSnapshot::Entry>>();
}

} // namespace spacehound
