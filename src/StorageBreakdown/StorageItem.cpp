/*
 * Orders rows by size and converts rows and their notes to JSON, with one table serving both
 * directions between a note and its text.
 */
#include "StorageBreakdown/StorageItem.hpp"

#include <algorithm>
#include <array>

namespace spacehound {
namespace {

// A text's position is its note's numeric value, so this order must follow the enumerators of
// `Note`; a new note needs its text at the matching place.
constexpr std::array<std::string_view, 5> noteRawValues {
    "freesOnItsOwn",
    "needsFullDiskAccess",
    "onlyMacOSCanRead",
    "hasSuggestions",
    "managedElsewhere",
};

} // namespace

void StorageItem::sortBySize(std::vector<StorageItem>& items)
{
    // Stable, so rows of equal size keep the order they were built in; an absent size sorts like
    // 0.
    std::stable_sort(items.begin(), items.end(), [](const StorageItem& left, const StorageItem& right) {
        return left.bytes.value_or(0) > right.bytes.value_or(0);
    });
}

std::string_view rawValue(StorageItem::Note note)
{
    return noteRawValues[static_cast<std::size_t>(note)];
}

std::optional<StorageItem::Note> storageNoteFromRaw(std::string_view raw)
{
    const auto found = std::find(noteRawValues.begin(), noteRawValues.end(), raw);
    if (found == noteRawValues.end())
        return std::nullopt;
    return static_cast<StorageItem::Note>(found - noteRawValues.begin());
}

void to_json(JSON& json, StorageItem::Note note)
{
    json = std::string(rawValue(note));
}

void to_json(JSON& json, const StorageItem& item)
{
    json = JSON::object();
    json["id"] = item.id;
    json["title"] = item.title;
    json["explanation"] = item.explanation;
    // An unknown size is written as null, which keeps it apart from a measured 0.
    json["bytes"] = item.bytes ? JSON(*item.bytes) : JSON(nullptr);
    if (item.path)
        JSONField::putPath(json, "path", *item.path);
    else
        json["path"] = nullptr;
    json["notes"] = item.notes;
    json["parts"] = item.parts;
    json["sharedWithClones"] = item.sharedWithClones;
    json["bytesOnOtherVolumes"] = item.bytesOnOtherVolumes;
}

} // namespace spacehound
