// spacehound-bench compress …: handed over to spacehound-bench-media, which sits beside this program.
// The media libraries (FFmpeg, libvips and what they pull in, some 150 shared libraries) cost about
// 100 ms and 25 MB of resident memory to load; kept out of this program, every other command starts as
// lean as the engine it measures.
#include "Bench.hpp"
#include "MediaCommands.hpp"

namespace spacehound::bench {
namespace {

const Registration registration({ "compress", compressUsage,
    [](const Arguments& arguments) { return handOver("spacehound-bench-media", "compress", arguments); } });

} // namespace
} // namespace spacehound::bench
