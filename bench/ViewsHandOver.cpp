// spacehound-bench layout … and map-zoom …: handed over to spacehound-bench-views, which sits beside this
// program and links Qt, so that no other command loads it.
#include "Bench.hpp"
#include "ViewCommands.hpp"

namespace spacehound::bench {
namespace {

const Registration layout({ "layout", layoutUsage,
    [](const Arguments& arguments) { return handOver("spacehound-bench-views", "layout", arguments); } });
const Registration mapZoom({ "map-zoom", mapZoomUsage,
    [](const Arguments& arguments) { return handOver("spacehound-bench-views", "map-zoom", arguments); } });

} // namespace
} // namespace spacehound::bench
