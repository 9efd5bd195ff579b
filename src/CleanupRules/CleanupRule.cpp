/*
 * Converts cleanup rules to and from JSON. The enum tables serve both directions: rawValue looks
 * up the text to write, optionalCase the case to read. Reading requires "id", "category", "title"
 * and "explanation", gives absent keys a default, and throws JSONDecodeError for an unknown enum
 * name, an unreadable link or an "artifacts" value that is not a list.
 */
#include "CleanupRules/CleanupRule.hpp"

#include <array>
#include <utility>

namespace spacehound {
namespace {

// The exact spellings used in the JSON. A new matcher needs a row here, or it would be written as
// an empty text that cannot be read back.
constexpr std::array<std::pair<CleanupRule::Matcher, std::string_view>, 4> matcherNames { {
    { CleanupRule::Matcher::glob, "glob" },
    { CleanupRule::Matcher::projectArtifacts, "projectArtifacts" },
    { CleanupRule::Matcher::unavailableSimulators, "unavailableSimulators" },
    { CleanupRule::Matcher::largeOldFiles, "largeOldFiles" },
} };

constexpr std::array<std::pair<CleanupRule::AgeBasis, std::string_view>, 2> ageBasisNames { {
    { CleanupRule::AgeBasis::modified, "modified" },
    { CleanupRule::AgeBasis::lastActivity, "lastActivity" },
} };

// A value without a row gives an empty view rather than an error.
template <class Enum, std::size_t N>
std::string_view nameOf(const std::array<std::pair<Enum, std::string_view>, N>& names, Enum value)
{
    for (const auto& [candidate, name] : names) {
        if (candidate == value)
            return name;
    }
    return {};
}

// The case whose name is exactly the text under `key`, absent when the key is, and an error for any other
// text (names are case-sensitive: "LargeOldFiles" is not a matcher).
template <class Enum, std::size_t N>
std::optional<Enum> optionalCase(
    const JSON& object, std::string_view key, const std::array<std::pair<Enum, std::string_view>, N>& names)
{
    const std::optional<std::string> text = JSONField::optionalString(object, key);
    if (!text)
        return std::nullopt;
    for (const auto& [value, name] : names) {
        if (name == *text)
            return value;
    }
    throw JSONDecodeError("key \"" + std::string(key) + "\" has the unknown value \"" + *text + "\"");
}

// An absent key means false; a present one goes to JSONField::boolean, so its value is not
// silently replaced by the default.
bool optionalBoolean(const JSON& object, std::string_view key)
{
    return JSONField::optional(object, key) ? JSONField::boolean(object, key) : false;
}

bool isSchemeCharacter(char c, bool first)
{
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first)
        return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Unreserved and reserved characters of a URL; everything else must be percent-encoded.
bool isURLCharacter(char c)
{
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || allowed.find(c) != std::string_view::npos;
}

} // namespace

std::string_view rawValue(CleanupRule::Matcher matcher)
{
    return nameOf(matcherNames, matcher);
}

std::string_view rawValue(CleanupRule::AgeBasis basis)
{
    return nameOf(ageBasisNames, basis);
}

// Checks the spelling only. Relative text such as "docs/page" passes, while spaces and bytes
// outside ASCII fail unless percent-encoded.
bool isReadableURL(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // The length is tested first so the two digits are never read past the end. In "a%2"
            // the "%" is at 1 and 1 + 2 reaches the size 3, so it fails; "a%20" passes.
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))
                return false;
            i += 2;
        } else if (!isURLCharacter(text[i])) {
            return false;
        }
    }
    // A ":" before any "/", "?" or "#" ends a scheme, which must be a letter followed by scheme characters.
    const std::size_t colon = text.find(':');
    // In "a/b:c" the colon at 3 comes after the "/" at 1 and belongs to the path, so there is no
    // scheme to check. Without any "/", "?" or "#" the search gives npos, the largest value, and
    // the colon counts as the end of a scheme.
    if (colon == std::string_view::npos || colon > text.find_first_of("/?#"))
        return true;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!isSchemeCharacter(text[i], i == 0))
            return false;
    }
    // Rejects text starting with ":", for which the loop above checks nothing. "1a:x" has already
    // failed there on its first character.
    return colon > 0;
}

void to_json(JSON& json, const CleanupRule::Artifact& artifact)
{
    json = JSON { { "name", artifact.name }, { "markers", artifact.markers } };
}

void from_json(const JSON& json, CleanupRule::Artifact& artifact)
{
    // Both keys are read as required, unlike most keys of the rule itself.
    artifact.name = JSONField::string(json, "name");
    artifact.markers = JSONField::stringList(json, "markers");
}

void to_json(JSON& json, const CleanupRule& rule)
{
    json = JSON {
        { "id", rule.id },
        { "category", rule.category },
        { "group", rule.group },
        { "title", rule.title },
        { "symbol", rule.symbol },
        { "explanation", rule.explanation },
        { "matcher", rawValue(rule.matcher) },
        { "patterns", rule.patterns },
        { "exclude", rule.exclude },
        { "ageBasis", rawValue(rule.ageBasis) },
        { "preselected", rule.preselected },
        { "reportOnly", rule.reportOnly },
        { "needsFullDiskAccess", rule.needsFullDiskAccess },
        { "roots", rule.roots },
        { "artifacts", rule.artifacts },
    };
    // Optional values are written only when set, so reading the JSON back leaves them absent
    // instead of turning them into zero or an empty text.
    if (rule.minAgeDays)
        json["minAgeDays"] = *rule.minAgeDays;
    if (rule.minSizeBytes)
        json["minSizeBytes"] = *rule.minSizeBytes;
    if (rule.preselectOlderThanDays)
        json["preselectOlderThanDays"] = *rule.preselectOlderThanDays;
    if (rule.link)
        json["link"] = *rule.link;
    if (rule.staleAfterDays)
        json["staleAfterDays"] = *rule.staleAfterDays;
}

void from_json(const JSON& json, CleanupRule& rule)
{
    // Clears whatever the caller's object held, so no old value survives under an absent key.
    // Fields are then filled in place, and an error part way leaves the rule partly read.
    rule = CleanupRule {};
    rule.id = JSONField::string(json, "id");
    rule.category = JSONField::required(json, "category").get<ReclaimCategory>();
    rule.title = JSONField::string(json, "title");
    rule.explanation = JSONField::string(json, "explanation");
    // The category must be read before this: its title and symbol stand in when the rule gives no
    // group or symbol.
    rule.group = JSONField::optionalString(json, "group").value_or(std::string(title(rule.category)));
    rule.symbol = JSONField::optionalString(json, "symbol").value_or(std::string(symbol(rule.category)));
    rule.matcher = optionalCase(json, "matcher", matcherNames).value_or(CleanupRule::Matcher::glob);
    rule.patterns = JSONField::optionalStringList(json, "patterns");
    rule.exclude = JSONField::optionalStringList(json, "exclude");
    rule.minAgeDays = JSONField::optionalInteger(json, "minAgeDays");
    // Rules that name no basis are aged by last activity, not by modification.
    rule.ageBasis
        = optionalCase(json, "ageBasis", ageBasisNames).value_or(CleanupRule::AgeBasis::lastActivity);
    rule.minSizeBytes = JSONField::optionalUnsignedInteger(json, "minSizeBytes");
    rule.preselected = optionalBoolean(json, "preselected");
    rule.preselectOlderThanDays = JSONField::optionalInteger(json, "preselectOlderThanDays");
    rule.reportOnly = optionalBoolean(json, "reportOnly");
    rule.link = JSONField::optionalString(json, "link");
    if (rule.link && !isReadableURL(*rule.link))
        throw JSONDecodeError("key \"link\" is not a URL");
    rule.needsFullDiskAccess = optionalBoolean(json, "needsFullDiskAccess");
    rule.roots = JSONField::optionalStringList(json, "roots");
    rule.staleAfterDays = JSONField::optionalInteger(json, "staleAfterDays");
    // Without the key the list stays empty. Otherwise each element goes through the Artifact
    // reader above, and one bad element fails the whole rule.
    if (const JSON* artifacts = JSONField::optional(json, "artifacts")) {
        if (!artifacts->is_array())
            throw JSONDecodeError("key \"artifacts\" is not a list");
        rule.artifacts = artifacts->get<std::vector<CleanupRule::Artifact>>();
    }
}

} // namespace spacehound
