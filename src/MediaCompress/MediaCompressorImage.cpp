// The photo half of MediaCompressor: decoding through libvips, re-encoding as HEIC through libheif or as JPEG
// through libvips.
#include "MediaCompress/PhotoSource.hpp"

#include <cmath>

#include "MediaCompress/ExclusiveOutput.hpp"
#include "MediaCompress/HEICEncoder.hpp"
#include "MediaCompress/MediaCompressor.hpp"

namespace spacehound::MediaCompressor {
namespace {

CompressionError error(CompressionError::Code code)
{
    return CompressionError { code };
}

bool hasEncoder(ImageFormat format)
{
    return format == ImageFormat::heic ? hasHEICEncoder()
                                       : vips_type_find("VipsOperation", "jpegsave_buffer") != 0;
}

// HEIF readers turn a picture by the container's own transform and must ignore the EXIF orientation; so the
// HEIC copy gets upright pixels and no turn at all.
std::optional<std::vector<std::uint8_t>> saveHEIC(const vips::VImage& image, int quality)
{
    try {
        return encodeHEIC(image.autorot(), quality);
    } catch (const vips::VError&) {
        vips_error_clear();
        return std::nullopt;
    }
}

// JPEG has no transparency: transparent parts become white rather than whatever colour they hide.
std::optional<std::vector<std::uint8_t>> saveJPEG(vips::VImage image, int quality)
{
    VipsBlob* blob = nullptr;
    try {
        if (image.has_alpha()) {
            const double white = image.format() == VIPS_FORMAT_USHORT ? 65535 : 255;
            image = image.flatten(vips::VImage::option()->set("background", std::vector<double> { white }));
        }
        blob = image.jpegsave_buffer(vips::VImage::option()->set("Q", quality)->set("optimize_coding", true));
    } catch (const vips::VError&) {
        vips_error_clear();
        return std::nullopt;
    }
    std::size_t size = 0;
    const auto* bytes
        = static_cast<const std::uint8_t*>(vips_area_get_data(&blob->area, &size, nullptr, nullptr, nullptr));
    std::vector<std::uint8_t> encoded(bytes, bytes + size);
    vips_area_unref(&blob->area);
    return encoded;
}

} // namespace

CompressionResult<std::vector<std::uint8_t>> encodeImage(
    const std::string& source, ImageFormat format, double quality)
{
    std::optional<PhotoSource> photo = openPhoto(source, true);
    if (!photo)
        return failure(error(CompressionError::Code::unreadable));
    if (photo->pageCount > 1)
        return failure(error(CompressionError::Code::multipleImages));
    if (!hasEncoder(format))
        return failure(error(CompressionError::Code::exportUnavailable));
    try {
        // Decoding first tells a damaged source ("couldn't be read") from a failing encoder.
        photo->image = photo->image.copy_memory();
    } catch (const vips::VError&) {
        vips_error_clear();
        return failure(error(CompressionError::Code::unreadable));
    }
    const int q = static_cast<int>(std::lround(clampedQuality(quality) * 100));
    std::optional<std::vector<std::uint8_t>> encoded
        = format == ImageFormat::heic ? saveHEIC(photo->image, q) : saveJPEG(photo->image, q);
    if (!encoded)
        return failure(error(CompressionError::Code::writeFailed));
    return std::move(*encoded);
}

CompressionResult<std::int64_t> estimatedImageSize(const std::string& source, const ImageSettings& settings)
{
    return encodeImage(source, settings.format, settings.quality)
        .map([](const std::vector<std::uint8_t>& bytes) { return static_cast<std::int64_t>(bytes.size()); });
}

CompressionResult<std::string> compressImage(const std::string& source, const ImageSettings& settings)
{
    auto encoded = encodeImage(source, settings.format, settings.quality);
    if (!encoded)
        return failure(encoded.error());
    auto output = ExclusiveOutput::create(outputURL(source, fileExtension(settings.format)));
    if (!output || !output->writeAll(encoded->data(), encoded->size()) || !output->keep())
        return failure(error(CompressionError::Code::writeFailed));
    return output->path();
}

} // namespace spacehound::MediaCompressor
