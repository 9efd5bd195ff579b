#pragma once

// What spacehound-bench and spacehound-bench-media both say of the media commands.
namespace spacehound::bench {

inline constexpr const char* compressUsage
    = "FILE [--preset hevc1080|hevc4K|hevcHighest] [--image heic|jpeg --quality Q]";

} // namespace spacehound::bench
