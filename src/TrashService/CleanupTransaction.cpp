#include "TrashService/CleanupTransaction.hpp"

#include "SpacehoundCore/Saturating.hpp"
#include <algorithm>

namespace spacehound {

std::uint64_t CleanupTransaction::totalBytes() const
{
    std::uint64_t total = 0;
    for (const TrashedItem& item : items)
        total = saturatingAdd(total, item.allocatedSize);
    return total;
}

int CleanupTransaction::restoredCount() const
{
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const TrashedItem& item) { return item.isRestored(); }));
}

bool CleanupTransaction::isFullyRestored() const
{
    return !items.empty() && restoredCount() == static_cast<int>(items.size());
}

void to_json(JSON& json, const CleanupTransaction& transaction)
{
    json = JSON::object();
    json["id"] = transaction.id;
    json["date"] = transaction.date.secondsSince1970;
    json["source"] = transaction.source;
    json["items"] = transaction.items;
    json["skipped"] = transaction.skipped;
}

void from_json(const JSON& json, CleanupTransaction& transaction)
{
    transaction.id = JSONField::required(json, "id").get<UUID>();
    transaction.date = JSONField::date(json, "date");
    transaction.source = JSONField::string(json, "source");
    const JSON& items = JSONField::required(json, "items");
    const JSON& skipped = JSONField::required(json, "skipped");
    if (!items.is_array() || !skipped.is_array())
        throw JSONDecodeError("\"items\" and \"skipped\" must be lists");
    transaction.items = items.get<std::vector<TrashedItem>>();
    transaction.skipped = skipped.get<std::vector<SkippedItem>>();
}

} // namespace spacehound
