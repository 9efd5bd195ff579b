/*
 * Sums up a cleanup run and turns it into JSON and back, with a strict and a lenient way of
 * reading. from_json throws on the first part it cannot read, while salvageTransaction tries that
 * strict reading first and then goes through the lists element by element, counting what it drops.
 * Both rely on readOwnFields, so a run whose own fields cannot be read is lost either way.
 */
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
    if (transaction.cutShort)
        json["cutShort"] = true;
}

namespace {

// The fields of a transaction other than its two lists.
void readOwnFields(const JSON& json, CleanupTransaction& transaction)
{
    transaction.id = JSONField::required(json, "id").get<UUID>();
    transaction.date = JSONField::date(json, "date");
    transaction.source = JSONField::string(json, "source");
    // Without the key the transaction keeps the value it came with, false for a newly made one; a
    // value of another type, such as 1, throws.
    if (const JSON* cutShort = JSONField::optional(json, "cutShort")) {
        if (!cutShort->is_boolean())
            throw JSONDecodeError("key \"cutShort\" is not true or false");
        transaction.cutShort = cutShort->get<bool>();
    }
}

// The readable elements of the list under `key`; each one that cannot be read (or a missing list) counts.
template <class T> std::vector<T> readableElements(const JSON& json, const char* key, std::size_t& unreadable)
{
    const JSON* list = JSONField::optional(json, key);
    // Counts as one, however much the value held: with no "skipped" list and one bad item among
    // three, the caller's count rises by 2 and two items remain.
    if (!list || !list->is_array()) {
        ++unreadable;
        return {};
    }
    std::vector<T> elements;
    for (const JSON& element : *list) {
        if (Result<T> value = decode<T>(element))
            elements.push_back(*std::move(value));
        else
            ++unreadable;
    }
    return elements;
}

} // namespace

void from_json(const JSON& json, CleanupTransaction& transaction)
{
    readOwnFields(json, transaction);
    const JSON& items = JSONField::required(json, "items");
    const JSON& skipped = JSONField::required(json, "skipped");
    if (!items.is_array() || !skipped.is_array())
        throw JSONDecodeError("\"items\" and \"skipped\" must be lists");
    transaction.items = items.get<std::vector<TrashedItem>>();
    transaction.skipped = skipped.get<std::vector<SkippedItem>>();
}

std::optional<CleanupTransaction> salvageTransaction(const JSON& json, std::size_t& unreadable)
{
    // A failure here adds nothing to the count; only the piecewise reading below does.
    if (Result<CleanupTransaction> whole = decode<CleanupTransaction>(json))
        return *std::move(whole);
    CleanupTransaction transaction;
    // Reading a field can throw the JSON library's own exception as well as JSONDecodeError.
    // Either one adds 1 to the count and ends the reading before the lists.
    try {
        readOwnFields(json, transaction);
    } catch (const JSONDecodeError&) {
        ++unreadable;
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        ++unreadable;
        return std::nullopt;
    }
    transaction.items = readableElements<TrashedItem>(json, "items", unreadable);
    transaction.skipped = readableElements<SkippedItem>(json, "skipped", unreadable);
    return transaction;
}

} // namespace spacehound
