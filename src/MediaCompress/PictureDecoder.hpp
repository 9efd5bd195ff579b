#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spacehound {

// A picture decoded for display: turned upright, scaled down to fit a square, as 8-bit RGBA rows without
// padding.
struct DecodedPicture {
    enum class Outcome {
        decoded,
        damaged, // a picture whose pixels cannot be decoded
        unknownType, // not a type the decoder reads
    };

    Outcome outcome = Outcome::unknownType;
    int width = 0; // the picture's own size, upright, before scaling
    int height = 0;
    int scaledWidth = 0; // the size of `rgba`
    int scaledHeight = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes the file at `path` (every type libvips reads, HEIC included) scaled down to at most `maxSide`
// pixels on its longer side. A truncated or damaged file is `damaged`, never filled in. Safe on any
// thread; blocks it for the whole decode.
[[nodiscard]] DecodedPicture decodePicture(const std::string& path, int maxSide);

} // namespace spacehound
