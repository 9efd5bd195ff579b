/*
 * Converts the record of a trashed item to and from JSON, so that it can be found and put back
 * later. The optional parts get keys only when they are set, and the reader looks them up as
 * optional in turn.
 */
#include "TrashService/TrashedItem.hpp"

namespace spacehound {

void to_json(JSON& json, const TrashedItem& item)
{
    json = JSON::object();
    json["id"] = item.id;
    JSONField::putPath(json, "originalPath", item.originalPath);
    JSONField::putPath(json, "trashPath", item.trashPath);
    json["allocatedSize"] = item.allocatedSize;
    json["category"] = item.category;
    json["trashedAt"] = item.trashedAt.secondsSince1970;
    if (item.restoredPath)
        JSONField::putPath(json, "restoredPath", *item.restoredPath);
    if (item.restoredAt)
        json["restoredAt"] = item.restoredAt->secondsSince1970;
    // Flattened into four keys beside the others, written together or not at all.
    if (item.identity) {
        json["trashDevice"] = item.identity->device;
        json["trashInode"] = item.identity->inode;
        json["trashStampNS"] = item.identity->stampNS;
        json["trashFileSystem"] = item.identity->fileSystem;
    }
}

void from_json(const JSON& json, TrashedItem& item)
{
    item.id = JSONField::required(json, "id").get<UUID>();
    item.originalPath = JSONField::path(json, "originalPath");
    item.trashPath = JSONField::path(json, "trashPath");
    item.allocatedSize = JSONField::unsignedInteger(json, "allocatedSize");
    item.category = JSONField::required(json, "category").get<ReclaimCategory>();
    item.trashedAt = JSONField::date(json, "trashedAt");
    item.restoredPath = JSONField::optionalPath(json, "restoredPath");
    item.restoredAt = JSONField::optionalDate(json, "restoredAt");
    const auto device = JSONField::optionalUnsignedInteger(json, "trashDevice");
    const auto inode = JSONField::optionalUnsignedInteger(json, "trashInode");
    const auto stamp = JSONField::optionalInteger(json, "trashStampNS");
    const auto fileSystem = JSONField::optionalUnsignedInteger(json, "trashFileSystem");
    // Device and inode are needed together: with either absent the item has no identity, and
    // openTrashEntry then accepts whatever entry is at the trash path. The other two fall back to
    // 0, so device 5 and inode 12 alone give {5, 12, 0, 0}.
    item.identity = device && inode
        ? std::optional(TrashedItem::Identity { *device, *inode, stamp.value_or(0), fileSystem.value_or(0) })
        : std::nullopt;
}

} // namespace spacehound
