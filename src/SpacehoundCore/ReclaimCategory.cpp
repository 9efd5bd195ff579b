/*
 * Translates reclaim categories to their stored text, title and symbol, and stored text back to a
 * category. One constant table serves both directions, so from_json accepts what to_json writes.
 * Table rows, enumeration and allCases must change together, because lookups use the enumeration's
 * value as a row index.
 */
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {
namespace {

// The views point at string literals, so those handed to callers stay valid for the whole run.
struct CategoryText {
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
};

// Indexed by the enumeration's value.
constexpr std::array<CategoryText, 10> texts { {
    { "caches", "Caches", "shippingbox" },
    { "logs", "Logs", "doc.text.magnifyingglass" },
    { "developer", "Developer files", "hammer" },
    { "oldDownloads", "Old downloads & files", "arrow.down.circle" },
    { "duplicates", "Duplicates", "square.on.square" },
    { "appLeftovers", "App leftovers", "puzzlepiece.extension" },
    { "iosBackups", "iOS backups", "iphone" },
    { "mailAttachments", "Mail attachments", "paperclip" },
    { "trash", "Trash", "trash" },
    { "userSelected", "Your picks", "hand.point.up.left" },
} };

const CategoryText& textsOf(ReclaimCategory category)
{
    // The index is unchecked: trash, value 8, reads the ninth row, and a value without a row would
    // read past the table.
    return texts[static_cast<std::size_t>(category)];
}

} // namespace

std::string_view rawValue(ReclaimCategory category)
{
    return textsOf(category).raw;
}

std::optional<ReclaimCategory> reclaimCategoryFromRaw(std::string_view raw)
{
    // The comparison is exact, so "Trash" finds nothing; a category absent from allCases could be
    // written but not read back.
    for (const ReclaimCategory category : ReclaimCategories::allCases) {
        if (rawValue(category) == raw)
            return category;
    }
    return std::nullopt;
}

std::string_view title(ReclaimCategory category)
{
    return textsOf(category).title;
}

std::string_view symbol(ReclaimCategory category)
{
    return textsOf(category).symbol;
}

void to_json(JSON& json, ReclaimCategory category)
{
    json = std::string(rawValue(category));
}

void from_json(const JSON& json, ReclaimCategory& category)
{
    if (!json.is_string())
        throw JSONDecodeError("a reclaim category must be text");
    const auto found = reclaimCategoryFromRaw(json.get_ref<const std::string&>());
    if (!found)
        throw JSONDecodeError("unknown reclaim category \"" + json.get<std::string>() + "\"");
    // Assigned only after both checks, so a failed read leaves the caller's value untouched.
    category = *found;
}

} // namespace spacehound
