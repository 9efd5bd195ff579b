// spacehound-bench search ROOT QUERY…: scans ROOT, builds its name-search index, then runs each query as
// the find page does (fuzzy matching on, the 500 largest) and prints the median time of several runs.
#include <algorithm>
#include <cstdio>

#include "Bench.hpp"
#include "BenchScan.hpp"
#include "ScanEngine/SearchIndex.hpp"

namespace spacehound::bench {
namespace {

constexpr int runsPerQuery = 11;
constexpr int findPageLimit = 500;

int search(const Arguments& arguments)
{
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: spacehound-bench search ROOT QUERY…\n");
        return 2;
    }
    const auto tree = scanForBench(arguments[0]);
    if (!tree)
        return 1;
    const double start = monotonicSeconds();
    const auto index = tree->searchIndex();
    emit({ { "index_seconds", monotonicSeconds() - start } });
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        SearchQuery query;
        query.text = arguments[i];
        query.fuzzy = true;
        query.limit = findPageLimit;
        std::vector<double> seconds;
        SearchResults results;
        for (int run = 0; run < runsPerQuery; ++run) {
            const double began = monotonicSeconds();
            results = index->search(query, *tree);
            seconds.push_back(monotonicSeconds() - began);
        }
        std::nth_element(seconds.begin(), seconds.begin() + runsPerQuery / 2, seconds.end());
        emit({ { "query", arguments[i] }, { "matches", results.totalMatches },
            { "seconds", seconds[runsPerQuery / 2] } });
    }
    return 0;
}

const Registration registration({ "search", "ROOT QUERY… (seconds: the median of 11 runs)", search });

} // namespace
} // namespace spacehound::bench
