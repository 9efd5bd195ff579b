/*
 * Gives each date filter its id, its title and its reach in seconds from one table indexed by the
 * enum's value, so most lookups are a plain array access and the way back from an id is a search
 * over allCases.
 */
#include "ScanEngine/SearchQuery.hpp"

namespace spacehound::DateFilters {
namespace {

struct Description {
    std::string_view rawValue;
    std::string_view title;
    std::optional<double> reach;
};

constexpr double day = 86'400;

// Rows must stand in the order of the DateFilter enumerators, since describe indexes by value. 7 *
// day gives 604'800 seconds.
constexpr std::array<Description, 5> descriptions = { {
    { "any", "Any date", std::nullopt },
    { "pastWeek", "Past week", 7 * day },
    { "pastMonth", "Past month", 30 * day },
    { "pastYear", "Past year", 365 * day },
    { "olderThanYear", "Older than a year", 365 * day },
} };

const Description& describe(SearchQuery::DateFilter filter)
{
    return descriptions[static_cast<std::size_t>(filter)];
}

} // namespace

std::string_view rawValue(SearchQuery::DateFilter filter)
{
    return describe(filter).rawValue;
}

std::optional<SearchQuery::DateFilter> fromRawValue(std::string_view text)
{
    for (const SearchQuery::DateFilter filter : allCases) {
        if (rawValue(filter) == text)
            return filter;
    }
    return std::nullopt;
}

std::string_view title(SearchQuery::DateFilter filter)
{
    return describe(filter).title;
}

std::optional<double> reach(SearchQuery::DateFilter filter)
{
    return describe(filter).reach;
}

} // namespace spacehound::DateFilters
