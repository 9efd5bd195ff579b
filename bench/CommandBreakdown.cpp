// spacehound-bench breakdown [HOME]: scans the home folder and prints the startup-disk breakdown.
#include <cstdio>

#include "Bench.hpp"
#include "BenchScan.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "StorageBreakdown/StorageBreakdown.hpp"

namespace spacehound::bench {
namespace {

int breakdown(const Arguments& arguments)
{
    if (arguments.size() > 1) {
        std::fprintf(stderr, "usage: spacehound-bench breakdown [HOME]\n");
        return 2;
    }
    const std::string given = arguments.empty() ? Paths::home() : arguments[0];
    const std::string home = Paths::realPath(given).value_or(given);
    const double start = monotonicSeconds();
    const auto tree = scanForBench(home);
    if (!tree)
        return 1;
    // Linux has no disk-access permission to ask for, so the breakdown runs as if it were granted.
    const StorageReport report = StorageBreakdown(home, true).report(tree);
    JSON json = report;
    json["seconds"] = monotonicSeconds() - start;
    emit(json);
    return 0;
}

const Registration registration({ "breakdown", "[HOME]", breakdown });

} // namespace
} // namespace spacehound::bench
