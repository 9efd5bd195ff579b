#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ScanEngine/SearchQuery.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

class ScanTree;

// The name-search index of one tree: every name of its name table folded once into one flat byte array
// (each followed by a 0 byte, so a hit never spans two names), and for each name the nodes that carry
// it. Built once per tree (ScanTree::searchIndex) and never changed; searches may run on any threads at
// the same time.
class SearchIndex {
public:
    explicit SearchIndex(const ScanTree& tree);

    // Names containing every word of the text (or, when they are fewer than 20 and the query allows it,
    // names holding the typed letters in order), filtered, the `limit` largest first. `clock` gives the
    // time the date filters count back from.
    [[nodiscard]] SearchResults search(
        const SearchQuery& query, const ScanTree& in, const Clock& clock = systemClock()) const;

    // The steps of a search, by themselves.
    // Ids, in increasing order, of the names whose folded text contains every (folded) token.
    [[nodiscard]] std::vector<std::int32_t> exactMatches(const std::vector<std::string>& tokens) const;
    // Ids of the names of some node that fuzzily match the folded query, best first, at most 4 × limit.
    [[nodiscard]] std::vector<std::int32_t> fuzzyMatches(std::string_view query, int limit) const;
    // Absent when the query's bytes do not all occur in order in the name.
    [[nodiscard]] static std::optional<std::int64_t> fuzzyScore(
        std::string_view name, std::string_view query);
    // The `limit` largest of the nodes, largest first; of equal sizes, the earlier ones.
    [[nodiscard]] static std::vector<std::int32_t> topLargest(
        std::span<const std::int32_t> nodes, std::size_t limit, std::span<const std::uint64_t> allocated);

    [[nodiscard]] std::string_view foldedName(std::int32_t id) const;
    [[nodiscard]] const std::string& folded() const { return m_folded; }
    [[nodiscard]] const std::vector<std::uint32_t>& foldedStarts() const { return m_foldedStarts; }
    [[nodiscard]] const std::vector<std::int32_t>& nodeStart() const { return m_nodeStart; }
    [[nodiscard]] const std::vector<std::int32_t>& nodeList() const { return m_nodeList; }

private:
    class Filter;
    struct Span; // a range of names, nodes or candidates
    struct Scored; // a name's fuzzy score
    struct Collected; // what one part of the candidates gave

    // [0, count) cut into at most one part per processor, each of at least `minimum` items.
    [[nodiscard]] static std::vector<Span> partsOf(std::size_t count, std::size_t minimum);
    [[nodiscard]] static Collected collectNodes(
        const Span& nodes, const Filter& filter, std::size_t limit, const ScanTree& tree);
    [[nodiscard]] Collected collectNames(std::span<const std::int32_t> names, const Filter& filter,
        std::size_t limit, const ScanTree& tree) const;

    // The id of the name whose folded text holds byte `offset`, searching forward from `from`.
    [[nodiscard]] std::size_t nameAt(std::size_t offset, std::size_t from) const;
    // The names cut into parts of about equal text, one per processor, for the passes over all names.
    [[nodiscard]] std::vector<Span> nameParts() const;
    [[nodiscard]] std::vector<std::int32_t> exactMatchesIn(
        const Span& names, const std::vector<std::string>& tokens) const;
    [[nodiscard]] std::vector<Scored> fuzzyScoresIn(const Span& names, std::string_view query) const;
    // Exact names, then fuzzy ones when allowed and needed.
    [[nodiscard]] std::vector<std::int32_t> matchedNames(
        std::string_view text, const SearchQuery& query, bool& usedFuzzy) const;

    std::string m_folded;
    std::vector<std::uint32_t> m_foldedStarts; // one more than there are names
    std::vector<std::int32_t> m_nodeStart; // one more than there are names
    std::vector<std::int32_t> m_nodeList; // every node but the root, grouped by name
    std::vector<std::uint64_t> m_nameLargest; // the largest allocated size among each name's nodes
};

} // namespace spacehound
