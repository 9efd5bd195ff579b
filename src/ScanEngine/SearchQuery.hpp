#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ScanEngine/FileKind.hpp"

namespace spacehound {

// What the find page asks of a tree: names containing every typed word (folded), with optional fuzzy
// matches, filters, and how many of the largest results to return.
struct SearchQuery {
    // Modification-date filters; the cutoffs count back from the time of the search.
    enum class DateFilter { any, pastWeek, pastMonth, pastYear, olderThanYear };

    std::string text;
    std::set<FileKind> kinds; // empty: every kind
    std::uint64_t minimumSize = 0; // allocated bytes
    DateFilter date = DateFilter::any;
    bool fuzzy = false;
    int limit = 500; // at least 1

    friend bool operator==(const SearchQuery&, const SearchQuery&) = default;
};

namespace DateFilters {

inline constexpr std::array<SearchQuery::DateFilter, 5> allCases
    = { SearchQuery::DateFilter::any, SearchQuery::DateFilter::pastWeek, SearchQuery::DateFilter::pastMonth,
          SearchQuery::DateFilter::pastYear, SearchQuery::DateFilter::olderThanYear };

[[nodiscard]] std::string_view rawValue(SearchQuery::DateFilter filter); // the case name; also the id
[[nodiscard]] std::optional<SearchQuery::DateFilter> fromRawValue(std::string_view text);
[[nodiscard]] std::string_view title(SearchQuery::DateFilter filter);
// Seconds before now that the filter reaches back; absent for `any`.
[[nodiscard]] std::optional<double> reach(SearchQuery::DateFilter filter);

} // namespace DateFilters

// The answer of one search: the largest matching nodes first, and how many matched in all.
struct SearchResults {
    std::vector<std::int32_t> nodes;
    std::int64_t totalMatches = 0; // every node that passed the filters, before the limit
    double elapsed = 0; // seconds the search took
    bool usedFuzzyMatching = false; // the fuzzy pass added at least one name

    friend bool operator==(const SearchResults&, const SearchResults&) = default;
};

} // namespace spacehound
