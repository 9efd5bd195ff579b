#pragma once

#include <string>

#include "MediaCompress/MediaOperations.hpp"

namespace spacehound::MediaLibrary {

// The media compressor's and picture decoder's shared library, loaded on first use: FFmpeg, libvips and
// libheif bring over a hundred libraries whose loading and start-up would otherwise weigh on every start
// of the program, while only compressing and previewing pictures need them. Safe on any thread; the
// library stays loaded for the rest of the process, and a library that cannot be loaded is not tried
// again.
struct Loaded {
    const MediaOperations* operations = nullptr; // null when the library could not be loaded
    std::string error; // why not, then
};

[[nodiscard]] const Loaded& load();

} // namespace spacehound::MediaLibrary
