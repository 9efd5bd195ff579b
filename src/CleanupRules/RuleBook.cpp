/*
 * Loads the cleanup rules from JSON and finds the one that fits a path. Bytes are parsed, read
 * into a `File` and reduced to its rule list, with an error at any step passed through to the
 * caller. The shared book is the cached result of that chain, while the lookup works on whatever
 * list it is given.
 */
#include "CleanupRules/RuleBook.hpp"

#include <algorithm>

#include "Resources/rulesJSON.hpp"
#include "SpacehoundCore/PathGlob.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::RuleBook {
namespace {

bool matchesAnyPattern(std::string_view path, const CleanupRule& rule, std::string_view home)
{
    return std::any_of(rule.patterns.begin(), rule.patterns.end(),
        [&](const std::string& pattern) { return PathGlob::matches(path, pattern, home); });
}

bool isExcluded(std::string_view name, const CleanupRule& rule)
{
    return std::any_of(rule.exclude.begin(), rule.exclude.end(),
        [&](const std::string& pattern) { return PathGlob::matchesName(name, pattern); });
}

} // namespace

const std::vector<CleanupRule>& standard()
{
    // A failed decode is cached too: later calls return the same empty list and do not try again.
    static const std::vector<CleanupRule> rules
        = decode(Resources::rulesJSON()).value_or(std::vector<CleanupRule> {});
    return rules;
}

Result<std::vector<CleanupRule>> decode(std::string_view bytes)
{
    // The qualified name is needed because this namespace's own `decode` would otherwise hide the
    // template.
    return parseJSON(bytes).and_then(spacehound::decode<File>).map([](File file) {
        return std::move(file.rules);
    });
}

void from_json(const JSON& json, File& file)
{
    file.version = JSONField::integer(json, "version");
    file.rules = JSONField::list<CleanupRule>(json, "rules");
}

std::optional<CleanupRule> rule(
    std::string_view path, const std::vector<CleanupRule>& rules, std::string_view home)
{
    const std::string name = Paths::lastComponent(path);
    for (const CleanupRule& candidate : rules) {
        if (candidate.matcher == CleanupRule::Matcher::glob && matchesAnyPattern(path, candidate, home)
            && !isExcluded(name, candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace spacehound::RuleBook
