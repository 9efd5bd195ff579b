#pragma once

#include <cstddef>
#include <string>

#include "MediaCompress/MediaCompressor.hpp"
#include "MediaCompress/PictureDecoder.hpp"

namespace spacehound {

// The seam between the program and the shared library that holds the media compressor and the picture
// decoder with FFmpeg, libvips and libheif behind them: the library hands out one table of its operations
// (MediaCompressor's and decodePicture, each as declared there). Both sides are built from this header in
// one build; `size` catches a library left from another.
struct MediaOperations {
    std::size_t size = sizeof(MediaOperations);
    std::optional<MediaKind> (*kind)(const std::string& path) = nullptr;
    MediaCompressor::CompressionResult<std::int64_t> (*estimatedVideoSize)(
        const std::string& source, VideoPreset preset)
        = nullptr;
    MediaCompressor::CompressionResult<CompressedCopy> (*compressVideo)(const std::string& source,
        VideoPreset preset, const MediaCompressor::ProgressCallback& progress, std::stop_token stop)
        = nullptr;
    MediaCompressor::CompressionResult<std::vector<std::uint8_t>> (*encodeImage)(
        const std::string& source, ImageFormat format, double quality)
        = nullptr;
    MediaCompressor::CompressionResult<std::int64_t> (*estimatedImageSize)(
        const std::string& source, const ImageSettings& settings)
        = nullptr;
    MediaCompressor::CompressionResult<CompressedCopy> (*compressImage)(
        const std::string& source, const ImageSettings& settings)
        = nullptr;
    DecodedPicture (*decodePicture)(const std::string& path, int maxSide) = nullptr;
};

// The library's one exported function, `const MediaOperations* spacehound_media_operations()`.
inline constexpr const char* mediaOperationsSymbol = "spacehound_media_operations";
using MediaOperationsEntry = const MediaOperations* (*)();

} // namespace spacehound
