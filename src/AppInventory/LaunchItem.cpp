/*
 * Turns the scope of a login item into its stored text and its heading through one table, and
 * builds the short texts shown for an item or a failed switch. The table is read by the
 * enumeration's value, so its rows must keep the order in which the scopes are declared.
 */
#include "AppInventory/LaunchItem.hpp"

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

struct ScopeText {
    std::string_view raw;
    std::string_view title;
};

// Indexed by the enumeration's value.
constexpr std::array<ScopeText, 2> scopeTexts { {
    { "userAgent", "Your login items" },
    { "systemAgent", "All users" },
} };

} // namespace

std::optional<std::string> LaunchItem::programName() const
{
    return program ? std::optional(Paths::lastComponent(*program)) : std::nullopt;
}

std::string_view rawValue(LaunchItem::Scope scope)
{
    return scopeTexts[static_cast<std::size_t>(scope)].raw;
}

std::optional<LaunchItem::Scope> launchItemScopeFromRaw(std::string_view raw)
{
    // Searching through rawValue accepts just the texts that rawValue gives out; any other, a
    // different letter case included, gives nothing.
    for (const LaunchItem::Scope scope : LaunchItemScopes::allCases) {
        if (rawValue(scope) == raw)
            return scope;
    }
    return std::nullopt;
}

std::string_view title(LaunchItem::Scope scope)
{
    return scopeTexts[static_cast<std::size_t>(scope)].title;
}

std::string LaunchItemError::errorDescription() const
{
    return "Couldn't write the autostart entry: " + reason;
}

} // namespace spacehound
