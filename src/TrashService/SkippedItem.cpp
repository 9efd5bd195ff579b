/*
 * Writes a skipped item as a JSON object and reads it back; both directions must keep the same
 * three keys, and the path goes through JSONField's path helpers.
 */
#include "TrashService/SkippedItem.hpp"

namespace spacehound {

void to_json(JSON& json, const SkippedItem& item)
{
    json = JSON::object();
    JSONField::putPath(json, "path", item.path);
    json["reason"] = item.reason;
    json["category"] = item.category;
}

void from_json(const JSON& json, SkippedItem& item)
{
    item.path = JSONField::path(json, "path");
    item.reason = JSONField::required(json, "reason").get<SkipReason>();
    item.category = JSONField::required(json, "category").get<ReclaimCategory>();
}

} // namespace spacehound
