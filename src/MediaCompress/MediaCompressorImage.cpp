// The photo half of MediaCompressor: decoding through libvips, re-encoding as HEIC through libheif or as JPEG
// through libvips.
#include "MediaCompress/PhotoSource.hpp"

#include <cmath>
#include <condition_variable>
#include <mutex>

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

// The bytes of decoded pixels the photos being encoded hold together, kept at most photoMemoryBound: a
// decode that would pass it waits until others are done. One alone always goes ahead, so none waits for
// ever.
class PhotoMemory {
public:
    void reserve(std::uint64_t bytes)
    {
        std::unique_lock lock(m_mutex);
        m_freed.wait(lock, [&] { return m_held == 0 || m_held + bytes <= photoMemoryBound; });
        m_held += bytes;
    }

    void release(std::uint64_t bytes)
    {
        {
            std::lock_guard lock(m_mutex);
            m_held -= bytes;
        }
        m_freed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    std::uint64_t m_held = 0;
};

PhotoMemory& photoMemory()
{
    static PhotoMemory memory;
    return memory;
}

// Holds a share of the photo memory for one decode and encode.
class PhotoMemoryShare {
public:
    explicit PhotoMemoryShare(std::uint64_t bytes)
        : m_bytes(bytes)
    {
        photoMemory().reserve(m_bytes);
    }
    PhotoMemoryShare(const PhotoMemoryShare&) = delete;
    PhotoMemoryShare& operator=(const PhotoMemoryShare&) = delete;
    ~PhotoMemoryShare() { photoMemory().release(m_bytes); }

private:
    std::uint64_t m_bytes;
};

// What the image's pixels take once decoded, from its header alone.
std::uint64_t decodedBytes(const vips::VImage& image)
{
    return static_cast<std::uint64_t>(image.width()) * static_cast<std::uint64_t>(image.height())
        * static_cast<std::uint64_t>(image.bands())
        * static_cast<std::uint64_t>(vips_format_sizeof(image.format()));
}

// `opened` is set to the file as it was opened, when it could be.
CompressionResult<std::vector<std::uint8_t>> encodePhoto(
    const std::string& source, ImageFormat format, double quality, std::optional<SourceIdentity>& opened)
{
    std::optional<PhotoSource> photo = openPhoto(source, true);
    if (!photo)
        return failure(error(CompressionError::Code::unreadable));
    opened = photo->identity;
    if (photo->pageCount > 1)
        return failure(error(CompressionError::Code::multipleImages));
    if (!hasEncoder(format))
        return failure(error(CompressionError::Code::exportUnavailable));
    const std::uint64_t pixelBytes = decodedBytes(photo->image);
    if (pixelBytes > photoMemoryBound)
        return failure(CompressionError::tooLarge(photo->image.width(), photo->image.height()));
    const PhotoMemoryShare share(pixelBytes);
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

} // namespace

CompressionResult<std::vector<std::uint8_t>> encodeImage(
    const std::string& source, ImageFormat format, double quality)
{
    std::optional<SourceIdentity> opened;
    return encodePhoto(source, format, quality, opened);
}

CompressionResult<std::int64_t> estimatedImageSize(const std::string& source, const ImageSettings& settings)
{
    return encodeImage(source, settings.format, settings.quality)
        .map([](const std::vector<std::uint8_t>& bytes) { return static_cast<std::int64_t>(bytes.size()); });
}

CompressionResult<CompressedCopy> compressImage(const std::string& source, const ImageSettings& settings)
{
    std::optional<SourceIdentity> opened;
    auto encoded = encodePhoto(source, settings.format, settings.quality, opened);
    // Pixels read while the file was rewritten or replaced show a picture that was never there, and a
    // change explains a decode that failed on it too.
    if (opened && SourceIdentity::at(source) != opened)
        return failure(error(CompressionError::Code::sourceChanged));
    if (!encoded)
        return failure(encoded.error());
    auto output = ExclusiveOutput::create(outputURL(source, fileExtension(settings.format)));
    if (!output || !output->writeAll(encoded->data(), encoded->size()) || !output->keep())
        return failure(error(CompressionError::Code::writeFailed));
    return CompressedCopy { output->path(), std::nullopt };
}

} // namespace spacehound::MediaCompressor
