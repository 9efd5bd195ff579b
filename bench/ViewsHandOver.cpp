// spacehound-bench layout …: handed over to spacehound-bench-views, which sits beside this program and
// links Qt, so that no other command loads it.
#include "Bench.hpp"
#include "ViewCommands.hpp"

namespace spacehound::bench {
namespace {

const Registration registration({ "layout", layoutUsage,
    [](const Arguments& arguments) { return handOver("spacehound-bench-views", "layout", arguments); } });

} // namespace
} // namespace spacehound::bench
