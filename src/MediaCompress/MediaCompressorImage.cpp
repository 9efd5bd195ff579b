// The photo half of MediaCompressor: re-encoding as HEIC or JPEG through libvips.
#include "MediaCompress/PhotoSource.hpp"

#include <cmath>

#include "MediaCompress/ExclusiveOutput.hpp"
#include "MediaCompress/MediaCompressor.hpp"

namespace spacehound::MediaCompressor {
namespace {

CompressionError error(CompressionError::Code code)
{
    return CompressionError {code};
}

bool hasOperation(const char* name)
{
    return vips_type_find("VipsOperation", name) != 0;
}

// HEIF readers turn a picture by the container's own transform and must ignore the EXIF orientation, which
// libvips does not translate; so the HEIC copy gets upright pixels and no turn at all.
VipsBlob* saveHEIC(vips::VImage image, int quality)
{
    image = image.autorot();
    return image.heifsave_buffer(vips::VImage::option()->set("Q", quality)->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_HEVC));
}

// JPEG has no transparency: transparent parts become white rather than whatever colour they hide.
VipsBlob* saveJPEG(vips::VImage image, int quality)
{
    if (image.has_alpha()) {
        const double white = image.format() == VIPS_FORMAT_USHORT ? 65535 : 255;
        image = image.flatten(vips::VImage::option()->set("background", std::vector<double> {white}));
    }
    return image.jpegsave_buffer(vips::VImage::option()->set("Q", quality)->set("optimize_coding", true));
}

} // namespace

CompressionResult<std::vector<std::uint8_t>> encodeImage(const std::string& source, ImageFormat format, double quality)
{
    std::optional<PhotoSource> photo = openPhoto(source, true);
    if (!photo)
        return failure(error(CompressionError::Code::unreadable));
    if (photo->pageCount > 1)
        return failure(error(CompressionError::Code::multipleImages));
    if (!hasOperation(format == ImageFormat::heic ? "heifsave_buffer" : "jpegsave_buffer"))
        return failure(error(CompressionError::Code::exportUnavailable));
    try {
        // Decoding first tells a damaged source ("couldn't be read") from a failing encoder.
        photo->image = photo->image.copy_memory();
    } catch (const vips::VError&) {
        vips_error_clear();
        return failure(error(CompressionError::Code::unreadable));
    }
    const int q = static_cast<int>(std::lround(clampedQuality(quality) * 100));
    VipsBlob* blob = nullptr;
    try {
        blob = format == ImageFormat::heic ? saveHEIC(photo->image, q) : saveJPEG(photo->image, q);
    } catch (const vips::VError&) {
        vips_error_clear();
        return failure(error(CompressionError::Code::writeFailed));
    }
    std::size_t size = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(vips_area_get_data(&blob->area, &size, nullptr, nullptr, nullptr));
    std::vector<std::uint8_t> encoded(bytes, bytes + size);
    vips_area_unref(&blob->area);
    return encoded;
}

CompressionResult<std::int64_t> estimatedImageSize(const std::string& source, const ImageSettings& settings)
{
    return encodeImage(source, settings.format, settings.quality).map([](const std::vector<std::uint8_t>& bytes) {
        return static_cast<std::int64_t>(bytes.size());
    });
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
