// spacehound-bench measure PATH: measures one item with the item inspector.
#include <cstdio>

#include "Bench.hpp"
#include "SpacehoundCore/ItemInspector.hpp"

namespace spacehound::bench {
namespace {

// Returns 2 for any argument count other than one, 1 when the inspector has no figures for the
// path, and 0 once they are printed. An empty folder still counts as a result, because only a
// missing value is taken for failure.
int measure(const Arguments& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: spacehound-bench measure PATH\n");
        return 2;
    }
    const double start = monotonicSeconds();
    const auto stats = ItemInspector::stats(arguments[0]);
    if (!stats) {
        std::fprintf(stderr, "spacehound-bench: %s does not exist\n", arguments[0].c_str());
        return 1;
    }
    // The clock stops while this list is built, so the seconds cover the inspection but not the
    // printing.
    emit({ { "allocated", stats->allocatedSize }, { "logical", stats->logicalSize },
        { "files", stats->fileCount }, { "dirs", stats->directoryCount },
        { "seconds", monotonicSeconds() - start }, { "peak_rss_bytes", peakResidentBytes() } });
    return 0;
}

const Registration registration({ "measure", "PATH", measure });

} // namespace
} // namespace spacehound::bench
