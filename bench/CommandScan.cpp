// spacehound-bench scan ROOT [--threads N]: scans ROOT and prints the tree's totals, the time taken and
// the memory used.
#include <cstdio>

#include "Bench.hpp"
#include "BenchScan.hpp"

namespace spacehound::bench {
namespace {

// Both arguments are checked before any scanning starts, so a usage mistake costs no scan and
// returns 2, while a scan that yields no tree returns 1.
int scan(const Arguments& arguments)
{
    // The option is named here so that its value is not taken for a second root: "/data --threads
    // 4" leaves one root.
    const Arguments roots = positional(arguments, { "--threads" });
    const std::optional<std::string> threads = option(arguments, "--threads");
    if (roots.size() != 1) {
        std::fprintf(stderr, "usage: spacehound-bench scan ROOT [--threads N]\n");
        return 2;
    }
    // Stays empty without the option, which leaves the number of workers to the scan.
    std::optional<int> workerCount;
    if (threads) {
        workerCount = positiveCount(*threads);
        if (!workerCount) {
            std::fprintf(stderr,
                "spacehound-bench scan: --threads takes a whole number of 1 or more, not \"%s\"\n",
                threads->c_str());
            return 2;
        }
    }
    const double start = monotonicSeconds();
    const auto tree = scanForBench(roots[0], workerCount);
    if (!tree)
        return 1;
    // Read before the totals are asked of the tree, so their cost stays out of the scan's time.
    const double seconds = monotonicSeconds() - start;
    const ScanTree& scanned = *tree;
    emit({ { "nodes", scanned.nodeCount() }, { "files", scanned.totalFiles() },
        { "dirs", scanned.totalDirectories() }, { "allocated", scanned.totalAllocated() },
        { "logical", scanned.totalLogical() }, { "unreadable", scanned.inaccessibleCount() },
        { "seconds", seconds }, { "peak_rss_bytes", peakResidentBytes() },
        { "footprint_bytes", scanned.memoryFootprint() } });
    return 0;
}

const Registration registration({ "scan", "ROOT [--threads N]", scan });

} // namespace
} // namespace spacehound::bench
