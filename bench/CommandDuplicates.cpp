// spacehound-bench duplicates ROOT [--min-size B]: scans ROOT, runs the duplicate finder over the tree and
// prints the sets found, the bytes all copies but one of each set take (a file with several names being
// one copy, which counts only when moving its names frees it), and the time of the whole run.
#include <cstdio>

#include "Bench.hpp"
#include "BenchScan.hpp"
#include "Duplicates/DuplicateFinder.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound::bench {
namespace {

int duplicates(const Arguments& arguments)
{
    const Arguments roots = positional(arguments, { "--min-size" });
    const std::optional<std::string> minimumSize = option(arguments, "--min-size");
    DuplicateOptions options;
    if (minimumSize)
        options.minimumSize = wholeNumber(*minimumSize).value_or(0);
    if (roots.size() != 1 || (minimumSize && !wholeNumber(*minimumSize))) {
        std::fprintf(stderr, "usage: spacehound-bench duplicates ROOT [--min-size B]\n");
        return 2;
    }

    const double start = monotonicSeconds();
    const auto tree = scanForBench(roots[0]);
    if (!tree)
        return 1;
    const std::string self = Paths::realPath("/proc/self/exe").value_or("/proc/self/exe");
    const DuplicateFinder finder(SafetyGuard(Paths::home(), self), options);
    const auto groups = finder.findDuplicates(finder.collectFiles(*tree));
    if (!groups) {
        std::fprintf(stderr, "spacehound-bench: %s\n", groups.error().message().c_str());
        return 1;
    }
    std::uint64_t files = 0;
    std::uint64_t wastedBytes = 0;
    for (const DuplicateGroup& group : *groups) {
        files += group.files.size();
        wastedBytes += group.reclaimableLogicalBytes();
    }
    emit({ { "groups", groups->size() }, { "files", files }, { "wasted_bytes", wastedBytes },
        { "seconds", monotonicSeconds() - start } });
    return 0;
}

const Registration registration({ "duplicates", "ROOT [--min-size B]", duplicates });

} // namespace
} // namespace spacehound::bench
