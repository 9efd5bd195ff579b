#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "CleanupRules/CleanupRule.hpp"
#include "SpacehoundCore/Result.hpp"

// The rule book: the cleanup rules, in the order the rule engine evaluates them. Its content is the
// "rules.json" resource compiled into the program.
namespace spacehound::RuleBook {

// The top level of the resource. `version` is required but not interpreted.
struct File {
    std::int64_t version = 0;
    std::vector<CleanupRule> rules;
};

void from_json(const JSON& json, File& file);

// The book, decoded once on first use (thread-safe) and the same list on every call. Empty when the
// compiled-in resource cannot be decoded, which the tests of the shipped file rule out.
[[nodiscard]] const std::vector<CleanupRule>& standard();

// Decodes a whole resource and returns its rules. Any error anywhere fails the whole book; the error names
// the rule it was found in.
[[nodiscard]] Result<std::vector<CleanupRule>> decode(std::string_view bytes);

// The first `glob` rule of `rules` with a pattern that matches `path` (PathGlob, "~" expanded with `home`),
// unless one of the rule's `exclude` patterns matches the path's last component: then that rule is passed
// over and the search goes on with the next rule. Nothing when no rule fits. Does not touch the disk.
[[nodiscard]] std::optional<CleanupRule> rule(
    std::string_view path, const std::vector<CleanupRule>& rules, std::string_view home);

} // namespace spacehound::RuleBook
