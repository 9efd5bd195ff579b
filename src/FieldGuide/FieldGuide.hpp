#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FieldGuide/FieldGuideEntry.hpp"
#include "FieldGuide/FieldGuideMatch.hpp"
#include "SpacehoundCore/Result.hpp"

namespace spacehound {

// Explains what a folder is, from a list of entries indexed for lookup by path. An entry's position in the
// list is its precedence: when several entries describe a path, the earliest wins, whatever kind of pattern
// matched. Immutable once built; may be read from any thread.
class FieldGuide {
public:
    // The top level of the resource. `version` is required but not interpreted.
    struct File {
        std::int64_t version = 0;
        std::vector<FieldGuideEntry> entries;
    };

    // `home` stands for "~" in the entries' path patterns.
    FieldGuide(std::vector<FieldGuideEntry> entries, std::string home);

    // The guide of the compiled-in "fieldguide.json" with `home` for "~"; the resource is decoded once, on
    // first use (thread-safe). Without entries when the resource cannot be decoded, which the tests of the
    // shipped file rule out.
    [[nodiscard]] static FieldGuide standard(std::string home);

    // Decodes a whole resource and returns its entries; one malformed entry fails it all. The error names
    // the entry it was found in.
    [[nodiscard]] static Result<std::vector<FieldGuideEntry>> decode(std::string_view bytes);

    [[nodiscard]] const std::vector<FieldGuideEntry>& entries() const { return m_entries; }
    [[nodiscard]] const std::string& home() const { return m_home; }

    // The entry describing exactly this path (its ancestors are not tried), or nothing. The pointer is valid
    // as long as the guide.
    [[nodiscard]] const FieldGuideEntry* entry(std::string_view forPath) const;

    // The entry for the path or, failing that, for its nearest described ancestor. Nothing for "/" (never
    // looked up), the empty path, or when no entry describes the path or an ancestor below "/".
    [[nodiscard]] std::optional<FieldGuideMatch> lookup(std::string_view path) const;

private:
    struct IndexedPattern {
        std::size_t position; // the entry's position in `m_entries`
        std::string pattern; // "~" already expanded for path patterns
    };

    std::vector<FieldGuideEntry> m_entries;
    std::string m_home;
    // Path patterns whose last component has no wildcard, by that component; each list in entry order.
    std::unordered_map<std::string, std::vector<IndexedPattern>> m_literal;
    std::vector<IndexedPattern> m_wildcard; // path patterns whose last component has a wildcard
    std::vector<IndexedPattern> m_named; // name patterns
};

void from_json(const JSON& json, FieldGuide::File& file);

} // namespace spacehound
