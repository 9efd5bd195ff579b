#include "MediaCompress/HEICEncoder.hpp"

#include <libheif/heif.h>

#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

namespace spacehound {
namespace {

struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct EncoderDeleter {
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct GlibDeleter {
    void operator()(void* memory) const { g_free(memory); }
};

using ContextPtr = std::unique_ptr<heif_context, ContextDeleter>;
using EncoderPtr = std::unique_ptr<heif_encoder, EncoderDeleter>;
using ImagePtr = std::unique_ptr<heif_image, ImageDeleter>;
using HandlePtr = std::unique_ptr<heif_image_handle, HandleDeleter>;

// The x265 speed preset. For a single picture the faster presets lose next to nothing in size or fidelity
// against libheif's default ("slow") and need a fraction of its CPU time.
constexpr const char* encoderPreset = "ultrafast";

// Quality from which chroma keeps full resolution (4:4:4), as libvips chose it; below it 4:2:0.
constexpr int fullChromaQuality = 90;

// Deep sources are stored with 12 bits per sample, the most HEVC's common profiles hold.
constexpr int deepBits = 12;

void startHeif()
{
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

bool succeeded(const heif_error& error)
{
    return error.code == heif_error_Ok;
}

// HEIC holds RGB, with alpha when the source has one. 8-bit sources stay 8-bit; 16-bit ones keep their
// extra depth as 12-bit samples (in 16-bit words).
vips::VImage rgbPixels(vips::VImage image, bool deep)
{
    const VipsInterpretation rgb = deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB;
    if (image.interpretation() != rgb && vips_colourspace_issupported(image.get_image()))
        image = image.colourspace(rgb);
    if (image.bands() < 3) {
        const vips::VImage grey = image[0];
        image = image.bands() == 2 ? grey.bandjoin({ grey, grey, image[1] }) : grey.bandjoin({ grey, grey });
    }
    if (image.bands() > 4)
        image = image.extract_band(0, vips::VImage::option()->set("n", 4));
    if (deep)
        return (image.cast(VIPS_FORMAT_USHORT) >> (16 - deepBits)).cast(VIPS_FORMAT_USHORT);
    return image.cast(VIPS_FORMAT_UCHAR);
}

heif_chroma interleavedChroma(bool alpha, bool deep)
{
    // libheif's deep interleaved layouts are little-endian words, which is how this machine stores them.
    static_assert(std::endian::native == std::endian::little);
    if (deep)
        return alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE;
    return alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
}

// The rendered pixels copied into a new libheif picture, or null.
ImagePtr heifImage(const vips::VImage& pixels, bool deep)
{
    const int width = pixels.width();
    const int height = pixels.height();
    heif_image* created = nullptr;
    if (!succeeded(heif_image_create(
            width, height, heif_colorspace_RGB, interleavedChroma(pixels.bands() == 4, deep), &created)))
        return nullptr;
    ImagePtr image(created);
    if (!succeeded(
            heif_image_add_plane(image.get(), heif_channel_interleaved, width, height, deep ? deepBits : 8)))
        return nullptr;
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    std::size_t size = 0;
    // Rendering runs the whole libvips pipeline (turn, conversion) on its own threads.
    const std::unique_ptr<void, GlibDeleter> rendered(pixels.write_to_memory(&size));
    const std::size_t rowBytes = size / static_cast<std::size_t>(height);
    if (!plane || static_cast<std::size_t>(stride) < rowBytes)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        std::memcpy(plane + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
            static_cast<const std::uint8_t*>(rendered.get()) + static_cast<std::size_t>(y) * rowBytes,
            rowBytes);
    }
    return image;
}

std::string_view blob(const vips::VImage& image, const char* name)
{
    if (!image.get_typeof(name))
        return {};
    std::size_t size = 0;
    const void* data = image.get_blob(name, &size);
    return { static_cast<const char*>(data), size };
}

// An ICC profile whose data colour space (bytes 16…19 of its header) is RGB; a grey or CMYK profile would
// misdescribe the RGB pixels the copy holds.
bool isRGBProfile(std::string_view profile)
{
    return profile.size() >= 128 && profile.substr(16, 4) == "RGB ";
}

std::uint32_t readNumber(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[at + (bigEndian ? i : width - 1 - i)]);
        value = value << 8 | byte;
    }
    return value;
}

// The EXIF data with the orientation tag of its first IFD set to 1 (upright), in place so that nothing else
// changes. Readers that honour EXIF orientation in HEIC would otherwise turn the upright pixels again.
// Accepts libvips' form ("Exif\0\0", then TIFF) and bare TIFF; anything it cannot follow stays as it is.
std::string uprightExif(std::string exif)
{
    const std::size_t tiff = exif.starts_with(std::string_view("Exif\0\0", 6)) ? 6 : 0;
    if (exif.size() < tiff + 8)
        return exif;
    const std::string_view order(exif.data() + tiff, 2);
    if (order != "II" && order != "MM")
        return exif;
    const bool bigEndian = order == "MM";
    const std::size_t ifd = tiff + readNumber(exif, tiff + 4, 4, bigEndian);
    if (ifd < tiff || ifd + 2 > exif.size())
        return exif;
    const std::size_t count = readNumber(exif, ifd, 2, bigEndian);
    constexpr std::uint32_t orientationTag = 0x0112;
    constexpr std::uint32_t shortType = 3;
    for (std::size_t entry = ifd + 2; entry + 12 <= exif.size() && entry < ifd + 2 + count * 12;
         entry += 12) {
        if (readNumber(exif, entry, 2, bigEndian) == orientationTag
            && readNumber(exif, entry + 2, 2, bigEndian) == shortType
            && readNumber(exif, entry + 4, 4, bigEndian) == 1) {
            exif[entry + 8] = bigEndian ? '\0' : '\1';
            exif[entry + 9] = bigEndian ? '\1' : '\0';
            break;
        }
    }
    return exif;
}

EncoderPtr hevcEncoder(heif_context* context, int quality)
{
    heif_encoder* found = nullptr;
    if (!succeeded(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &found)))
        return nullptr;
    EncoderPtr encoder(found);
    if (!succeeded(heif_encoder_set_lossy_quality(encoder.get(), quality))
        || !succeeded(heif_encoder_set_parameter_string(
            encoder.get(), "chroma", quality >= fullChromaQuality ? "444" : "420")))
        return nullptr;
    // x265 threads a picture's rows over all cores by default; only its speed needs choosing.
    if (!succeeded(heif_encoder_set_parameter_string(encoder.get(), "preset", encoderPreset)))
        return nullptr;
    return encoder;
}

bool addMetadata(heif_context* context, const heif_image_handle* handle, const vips::VImage& image)
{
    const std::string exif = uprightExif(std::string(blob(image, "exif-data")));
    const std::string_view xmp = blob(image, "xmp-data");
    return (exif.empty()
               || succeeded(heif_context_add_exif_metadata(
                   context, handle, exif.data(), static_cast<int>(exif.size()))))
        && (xmp.empty()
            || succeeded(
                heif_context_add_XMP_metadata(context, handle, xmp.data(), static_cast<int>(xmp.size()))));
}

heif_error append(heif_context*, const void* data, std::size_t size, void* userdata)
{
    try {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(userdata);
        bytes->insert(bytes->end(), static_cast<const std::uint8_t*>(data),
            static_cast<const std::uint8_t*>(data) + size);
        return { heif_error_Ok, heif_suberror_Unspecified, "Success" };
    } catch (const std::bad_alloc&) {
        return { heif_error_Memory_allocation_error, heif_suberror_Unspecified, "Out of memory" };
    }
}

} // namespace

bool hasHEICEncoder()
{
    startHeif();
    return heif_have_encoder_for_format(heif_compression_HEVC) != 0;
}

std::optional<std::vector<std::uint8_t>> encodeHEIC(vips::VImage image, int quality)
{
    startHeif();
    const bool deep = image.format() == VIPS_FORMAT_USHORT;
    ImagePtr picture;
    try {
        picture = heifImage(rgbPixels(image, deep), deep);
    } catch (const vips::VError&) {
        vips_error_clear();
        return std::nullopt;
    }
    const std::string_view profile = blob(image, "icc-profile-data");
    if (!picture
        || (isRGBProfile(profile)
            && !succeeded(
                heif_image_set_raw_color_profile(picture.get(), "prof", profile.data(), profile.size()))))
        return std::nullopt;
    const ContextPtr context(heif_context_alloc());
    const EncoderPtr encoder = context ? hevcEncoder(context.get(), quality) : nullptr;
    heif_image_handle* encoded = nullptr;
    if (!encoder
        || !succeeded(
            heif_context_encode_image(context.get(), picture.get(), encoder.get(), nullptr, &encoded)))
        return std::nullopt;
    const HandlePtr handle(encoded);
    std::vector<std::uint8_t> bytes;
    heif_writer writer { 1, append };
    if (!addMetadata(context.get(), handle.get(), image)
        || !succeeded(heif_context_write(context.get(), &writer, &bytes)))
        return std::nullopt;
    return bytes;
}

} // namespace spacehound
