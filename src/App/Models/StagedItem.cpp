/*
 * Converts a staged item to and from JSON, writing no "note" key when the item has none.
 */
#include "App/Models/StagedItem.hpp"

namespace spacehound {

void to_json(JSON& json, const StagedItem& item)
{
    // Starts from a fresh object, so keys already in `json` don't survive.
    json = JSON::object();
    JSONField::putPath(json, "path", item.path);
    json["category"] = item.category;
    json["stats"] = item.stats;
    json["source"] = item.source;
    if (item.note)
        json["note"] = *item.note;
}

void from_json(const JSON& json, StagedItem& item)
{
    // Fields are assigned one by one, so if a later one throws, `item` keeps those already read.
    item.path = JSONField::path(json, "path");
    item.category = JSONField::required(json, "category").get<ReclaimCategory>();
    item.stats = JSONField::required(json, "stats").get<ItemStats>();
    item.source = JSONField::string(json, "source");
    item.note = JSONField::optionalString(json, "note");
}

} // namespace spacehound
