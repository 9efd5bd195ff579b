#pragma once

#include <optional>
#include <string>

namespace spacehound {

// How much of a video's running time its copy holds, when that is noticeably less than the source
// states: frames that could not be read (a damaged file) are missing from the copy.
struct ShortCopy {
    double seconds = 0; // the running time of the frames the copy holds
    double sourceSeconds = 0; // the running time the source states

    friend bool operator==(const ShortCopy&, const ShortCopy&) = default;
};

// A copy the compressor wrote and kept.
struct CompressedCopy {
    std::string path;
    std::optional<ShortCopy> shortCopy; // videos only; absent for a whole copy

    friend bool operator==(const CompressedCopy&, const CompressedCopy&) = default;
};

} // namespace spacehound
