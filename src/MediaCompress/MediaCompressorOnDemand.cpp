// The media compressor's operations and the picture decoder as the program links them: each loads the
// media library on first use and calls its own operation there (MediaLibrary.hpp). Without the library, a
// copy fails with the reason and a file is no media the program can handle.
#include "MediaCompress/MediaCompressor.hpp"
#include "MediaCompress/MediaLibrary.hpp"
#include "MediaCompress/MediaTypeTable.hpp"
#include "MediaCompress/PictureDecoder.hpp"

namespace spacehound {

namespace {

const MediaOperations* media()
{
    return MediaLibrary::load().operations;
}

CompressionError unavailable()
{
    return CompressionError::exportFailed(
        "The media libraries couldn't be loaded: " + MediaLibrary::load().error);
}

} // namespace

std::optional<MediaKind> MediaCompressor::kind(const std::string& path)
{
    // Only a file named like a video or a photo is opened, so nothing else loads the library.
    const MediaFileType type = mediaFileType(pathExtension(path));
    if (type != MediaFileType::movie && type != MediaFileType::image)
        return std::nullopt;
    return media() ? media()->kind(path) : std::nullopt;
}

MediaCompressor::CompressionResult<std::int64_t> MediaCompressor::estimatedVideoSize(
    const std::string& source, VideoPreset preset)
{
    if (!media())
        return failure(unavailable());
    return media()->estimatedVideoSize(source, preset);
}

MediaCompressor::CompressionResult<CompressedCopy> MediaCompressor::compressVideo(
    const std::string& source, VideoPreset preset, const ProgressCallback& progress, std::stop_token stop)
{
    if (!media())
        return failure(unavailable());
    return media()->compressVideo(source, preset, progress, std::move(stop));
}

MediaCompressor::CompressionResult<std::vector<std::uint8_t>> MediaCompressor::encodeImage(
    const std::string& source, ImageFormat format, double quality)
{
    if (!media())
        return failure(unavailable());
    return media()->encodeImage(source, format, quality);
}

MediaCompressor::CompressionResult<std::int64_t> MediaCompressor::estimatedImageSize(
    const std::string& source, const ImageSettings& settings)
{
    if (!media())
        return failure(unavailable());
    return media()->estimatedImageSize(source, settings);
}

MediaCompressor::CompressionResult<CompressedCopy> MediaCompressor::compressImage(
    const std::string& source, const ImageSettings& settings)
{
    if (!media())
        return failure(unavailable());
    return media()->compressImage(source, settings);
}

DecodedPicture decodePicture(const std::string& path, int maxSide)
{
    return media() ? media()->decodePicture(path, maxSide) : DecodedPicture {};
}

} // namespace spacehound
