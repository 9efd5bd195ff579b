// spacehound-bench monitor [--readings N]: takes N readings of this machine back to back with the system
// sampler and reports what one reading costs.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Bench.hpp"
#include "SystemMonitor/SystemSampler.hpp"

namespace spacehound::bench {
namespace {

double threadCPUSeconds()
{
    timespec time {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

int monitor(const Arguments& arguments)
{
    const std::optional<int> count = positiveCount(option(arguments, "--readings").value_or("20"));
    if (!count) {
        std::fprintf(stderr, "usage: spacehound-bench monitor [--readings N]\n");
        return 2;
    }
    const int readings = *count;
    SystemSampler sampler;
    // The first reading has nothing to compare with; the loop measures readings like the monitor's.
    const std::size_t processes = sampler.sample(1 << 30).topByCPU.size();
    double totalCPU = 0;
    double mostCPU = 0;
    const double start = monotonicSeconds();
    for (int index = 0; index < readings; ++index) {
        const double before = threadCPUSeconds();
        (void)sampler.sample(8);
        const double used = threadCPUSeconds() - before;
        totalCPU += used;
        mostCPU = std::max(mostCPU, used);
    }
    const double wall = monotonicSeconds() - start;
    emit({ { "processes", processes }, { "readings", readings },
        { "cpu_ms_mean", totalCPU / readings * 1000 }, { "cpu_ms_max", mostCPU * 1000 },
        { "wall_ms_mean", wall / readings * 1000 }, { "core_share_at_1s", totalCPU / readings } });
    return 0;
}

const Registration registration({ "monitor", "[--readings N]", monitor });

} // namespace
} // namespace spacehound::bench
