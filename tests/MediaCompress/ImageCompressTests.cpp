/*
 * Builds pictures with libvips, compresses them through MediaCompressor and reads the copies back
 * with libvips, libheif and libexif to compare colours, size, metadata, bit depth and errors. The
 * helpers at the top make the sources and read single properties, and expectSamePicture joins them
 * into a comparison that allows for lossy encoding. Each test works in its own temporary folder,
 * because copies land beside their source and take numbered names. Tests that build pictures call
 * startVips() first, directly or through makePhoto. The huge picture is put together byte by byte
 * instead, since only its header has to be believable.
 */
#include "MediaCompress/MediaFixtures.hpp"

#include <libexif/exif-data.h>
#include <libheif/heif.h>

#include "MediaCompress/MediaCompressor.hpp"
#include "MediaCompress/PictureDecoder.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "support/AccessTimes.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound {
namespace {

using vips::VImage;

// The length of `colour` sets the number of bands, and the sum adds one value to each: { 0, 0,
// 255, 255 } gives opaque blue with alpha. Adding constants leaves libvips with a float image, so
// the cast brings it back to 8 bits, and the sRGB tag tells later conversions and savers how to
// read the bands.
VImage solid(int width, int height, std::vector<double> colour)
{
    return (VImage::black(width, height, VImage::option()->set("bands", static_cast<int>(colour.size())))
        + colour)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// A metadata item of the image ("icc-profile-data", "exif-data", "xmp-data"), empty when it has none.
std::string blobOf(const VImage& image, const char* name)
{
    // get_typeof answers 0 for a missing field, and get_blob would throw on one.
    if (!image.get_typeof(name))
        return {};
    std::size_t size = 0;
    const void* data = image.get_blob(name, &size);
    // The size is passed along because a profile or EXIF block holds zero bytes, at which a plain
    // C string would end.
    return { static_cast<const char*>(data), size };
}

const std::string photoXMP = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                             "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></x:xmpmeta>";

// A 64×48 picture, blue with a red top-left quarter, written through libvips as `name` with EXIF
// orientation 6 (shown turned a quarter clockwise) and the Display P3 colour profile.
std::string makePhoto(const test::TemporaryFolder& folder, const std::string& name, bool alpha = false)
{
    startVips();
    // With alpha, the blue is opaque and the red quarter fully transparent, so a single picture
    // covers both cases.
    VImage image
        = solid(64, 48, alpha ? std::vector<double> { 0, 0, 255, 255 } : std::vector<double> { 0, 0, 255 });
    image = image.insert(
        solid(32, 24, alpha ? std::vector<double> { 255, 0, 0, 0 } : std::vector<double> { 255, 0, 0 }), 0,
        0);
    // Converting a single pixel to P3 makes libvips attach that profile to the result, which
    // yields its bytes without a profile file. The photo's own pixel values are not converted;
    // they are only labelled with it.
    const std::string profile = blobOf(solid(1, 1, { 0, 0, 0 }).icc_transform("p3"), "icc-profile-data");
    EXPECT_FALSE(profile.empty());
    vips_image_set_blob_copy(image.get_image(), "icc-profile-data", profile.data(), profile.size());
    // The pixels stay 64 wide and 48 high, while a viewer that follows the tag shows 48 × 64 with
    // the red quarter at the top right.
    image.set("orientation", 6);
    vips_image_set_blob_copy(image.get_image(), "xmp-data", photoXMP.data(), photoXMP.size());
    const std::string path = folder / name;
    image.write_to_file(path.c_str());
    return path;
}

VImage load(const std::string& path)
{
    // Random access lets getpoint read the pixels in whatever order the checks ask for them.
    return VImage::new_from_file(path.c_str(), VImage::option()->set("access", VIPS_ACCESS_RANDOM));
}

int orientationOf(const VImage& image)
{
    // A picture without the tag counts as upright, which is what the value 1 means.
    return image.get_typeof("orientation") ? image.get_int("orientation") : 1;
}

// The orientation tag in the file's EXIF data as libexif reads it, 0 when there is none. libvips does not
// read it from a HEIC file, but other readers do.
int exifOrientationOf(const VImage& image)
{
    const std::string exif = blobOf(image, "exif-data");
    ExifData* data = exif_data_new_from_data(
        reinterpret_cast<const unsigned char*>(exif.data()), static_cast<unsigned>(exif.size()));
    // The lookup gives null when the tag is absent, which becomes 0 and so stays distinct from a
    // stored 1.
    ExifEntry* entry = data ? exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION) : nullptr;
    // EXIF numbers are stored in the byte order the block itself declares, so that order has to be
    // passed in. The entry belongs to `data`, which is why its value is copied out before the
    // unref below.
    const int orientation = entry ? exif_get_short(entry->data, exif_data_get_byte_order(data)) : 0;
    if (data)
        exif_data_unref(data);
    return orientation;
}

// The copy shows the same picture as the source when both are turned upright.
void expectSamePicture(const std::string& source, const std::string& copy, bool opaqueCopy)
{
    // Turning both upright first lets a copy that kept its tag and a copy whose pixels were turned
    // pass the same check.
    const VImage original = load(source).autorot();
    const VImage compressed = load(copy).autorot();
    // A failed ASSERT leaves only this helper, so the calling test goes on, but the points below
    // are not read from a picture of the wrong size.
    ASSERT_EQ(compressed.width(), original.width());
    ASSERT_EQ(compressed.height(), original.height());
    const int w = original.width();
    const int h = original.height();
    // One point well inside each quarter, away from the colour edges that lossy encoding blurs.
    // For the turned 48 × 64 photo they are (6, 8), (42, 8), (6, 56) and (42, 56), and only (42,
    // 8) is red, so a wrong turn or a mirrored copy fails.
    for (const auto& [x, y] : std::vector<std::pair<int, int>> {
             { w / 8, h / 8 }, { w - w / 8, h / 8 }, { w / 8, h - h / 8 }, { w - w / 8, h - h / 8 } }) {
        const std::vector<double> want = original.getpoint(x, y);
        const std::vector<double> got = compressed.getpoint(x, y);
        const bool transparent = want.size() == 4 && want[3] < 128;
        // Only the three colour bands are compared, as a JPEG copy has no fourth one to read.
        for (std::size_t band = 0; band < 3; ++band) {
            const double expected = transparent && opaqueCopy ? 255 : want[band]; // flattened onto white
            if (transparent && !opaqueCopy)
                continue; // the colour under a transparent pixel is anyone's
            // The margin is wide because the lowest quality goes through here too. Red and blue
            // differ by 255 in two bands, so swapped quarters are still caught.
            EXPECT_NEAR(got[band], expected, 60) << copy << " at " << x << "," << y << " band " << band;
        }
    }
}

TEST(ImageCompression, CopiesKeepSizeOrientationProfileAndExif)
{
    test::TemporaryFolder folder;
    const std::string jpeg = makePhoto(folder, "photo.jpg");
    const std::string png = makePhoto(folder, "clear.png", true);
    for (const std::string& source : { jpeg, png }) {
        for (const ImageFormat format : ImageFormats::allCases) {
            // The outer two values lie outside the accepted range and must still give a copy, not
            // an error.
            for (const double quality : { 0.0, 0.7, 1.7 }) {
                const auto copy = MediaCompressor::compressImage(source, { format, quality });
                ASSERT_TRUE(copy) << source << ": " << copy.error().description();
                // libvips picks the loader from the file's contents, so this proves the real
                // format where the extension could mislead.
                EXPECT_EQ(vips_foreign_find_load(copy->path.c_str()),
                    std::string(
                        format == ImageFormat::heic ? "VipsForeignLoadHeifFile" : "VipsForeignLoadJpegFile"));
                expectSamePicture(source, copy->path, format == ImageFormat::jpeg);
                const VImage written = load(copy->path);
                // The profile is compared byte for byte: the pixel values keep their meaning only
                // together with the P3 profile they were labelled with.
                EXPECT_EQ(blobOf(written, "icc-profile-data"), blobOf(load(source), "icc-profile-data"))
                    << copy->path;
                // A JPEG copy keeps the turn in its tag; a HEIC copy is stored upright.
                EXPECT_EQ(orientationOf(written), format == ImageFormat::jpeg && source == jpeg ? 6 : 1)
                    << copy->path;
                if (source == jpeg) {
                    // The HEIC pixels are already turned, so a 6 left in the EXIF data would make
                    // readers that follow it turn the picture a second time.
                    EXPECT_EQ(exifOrientationOf(written), format == ImageFormat::jpeg ? 6 : 1) << copy->path;
                    EXPECT_EQ(blobOf(written, "xmp-data"), photoXMP) << copy->path;
                }
                // Only HEIC made from the transparent PNG keeps a fourth band; JPEG cannot store
                // alpha, and the other source has none.
                EXPECT_EQ(written.bands(), format == ImageFormat::heic && source == png ? 4 : 3)
                    << copy->path;
            }
        }
    }
    // Three qualities were compressed from photo.jpg to HEIC, so the names run from the plain one
    // through 2 to 3. A fourth would mean that a call left an extra file behind.
    EXPECT_EQ(test::readFile(folder / "photo (compressed).heic").empty(), false);
    EXPECT_TRUE(ItemInspector::exists(folder / "photo (compressed 3).heic"));
    EXPECT_FALSE(ItemInspector::exists(folder / "photo (compressed 4).heic"));
}

// The bits per sample of a HEIC file's picture, as libheif reads them.
int heicBitDepth(const std::string& path)
{
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    int bits = 0;
    // The handle is asked for only once the file has been read, and released only if it was
    // obtained. Any failure leaves `bits` at 0, which matches no expected depth and so fails the
    // caller's check.
    if (heif_context_read_from_file(context, path.c_str(), nullptr).code == heif_error_Ok
        && heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
        bits = heif_image_handle_get_luma_bits_per_pixel(handle);
        heif_image_handle_release(handle);
    }
    heif_context_free(context);
    return bits;
}

TEST(ImageCompression, GreyCMYKAndDeepSourcesBecomeRGBHEIC)
{
    test::TemporaryFolder folder;
    startVips();
    // A 40 × 30 picture with a differently coloured 20 × 15 top-left quarter; the grey, deep and
    // print sources below are all derived from it.
    const VImage picture = solid(40, 30, { 0, 90, 200 }).insert(solid(20, 15, { 230, 180, 20 }), 0, 0);
    const VImage grey = picture.colourspace(VIPS_INTERPRETATION_B_W);
    // `bits` and `bands` are what the HEIC copy must have, not what the source has.
    struct Case {
        std::string name;
        VImage image;
        int bits;
        int bands;
    };
    // 8-bit sources stay at 8 bits and 16-bit ones come out at 12, while grey and CMYK both end as
    // three colour bands, plus a fourth where the source has alpha. The alpha added to the grey
    // picture is 0 in the bottom-right quarter only; 65535 is full opacity on the 16-bit scale.
    const std::vector<Case> cases {
        { "grey.jpg", grey, 8, 3 },
        { "grey-alpha.png", grey.bandjoin(solid(40, 30, { 255 }).insert(solid(20, 15, { 0 }), 20, 15)), 8,
            4 },
        { "deep.png", picture.colourspace(VIPS_INTERPRETATION_RGB16), 12, 3 },
        { "deep-alpha.png", picture.colourspace(VIPS_INTERPRETATION_RGB16).bandjoin_const({ 65535 }), 12, 4 },
        { "print.jpg", picture.icc_export(VImage::option()->set("output_profile", "cmyk")), 8, 3 },
    };
    for (const Case& item : cases) {
        const std::string source = folder / item.name;
        item.image.write_to_file(source.c_str());
        const auto copy = MediaCompressor::compressImage(source, { ImageFormat::heic, 0.8 });
        ASSERT_TRUE(copy) << item.name << ": " << copy.error().description();
        EXPECT_EQ(heicBitDepth(copy->path), item.bits) << item.name;
        const VImage written = load(copy->path);
        EXPECT_EQ(written.bands(), item.bands) << item.name;
        // Both seen as 8-bit sRGB, the copy shows the source's colours.
        const VImage want = load(source).colourspace(VIPS_INTERPRETATION_sRGB);
        const VImage got = written.colourspace(VIPS_INTERPRETATION_sRGB);
        ASSERT_EQ(got.width(), want.width()) << item.name;
        ASSERT_EQ(got.height(), want.height()) << item.name;
        // One point in each quarter: (5, 5) falls in the inserted colour and (30, 25) in the
        // transparent part of grey-alpha.png.
        for (const auto& [x, y] :
            std::vector<std::pair<int, int>> { { 5, 5 }, { 30, 5 }, { 5, 25 }, { 30, 25 } }) {
            const std::vector<double> wanted = want.getpoint(x, y);
            const std::vector<double> seen = got.getpoint(x, y);
            const bool transparent = wanted.size() == 4 && wanted[3] < 128;
            // A transparent point runs no band checks, since its colour is not visible. An opaque
            // point of a picture with alpha has its alpha compared as well.
            for (std::size_t band = 0; band < (transparent ? 0 : wanted.size()); ++band)
                EXPECT_NEAR(seen[band], wanted[band], 24)
                    << item.name << " at " << x << "," << y << " band " << band;
        }
    }
}

// What the Compress page reads of the media it suggests (the estimates of a video and of a photo) and the
// pictures previews decode leave the files' access times as they were: the suggestions judge old files
// by them.
TEST(ImageCompression, EstimatesAndPicturesLeaveAccessTimesAsTheyWere)
{
    test::TemporaryFolder folder;
    const std::string video = folder / "holiday.mp4";
    test::makeTestClip(video, "320x240", 1);
    const std::string photo = makePhoto(folder, "beach.jpg");
    // This has to follow the making of both files and come before the calls under test, so that
    // any change of access time is theirs.
    test::makeLookLongUnopened({ video, photo });

    EXPECT_TRUE(MediaCompressor::estimatedVideoSize(video, VideoPreset::hevc1080));
    EXPECT_TRUE(MediaCompressor::estimatedImageSize(photo, { ImageFormat::heic, 0.7 }));
    EXPECT_EQ(decodePicture(photo, 256).outcome, DecodedPicture::Outcome::decoded);
    EXPECT_EQ(test::pathsOpenedSince({ video, photo }), std::vector<std::string> {});
}

// Noise gives the encoder detail to drop at every step, so the size really follows the quality; a
// flat picture could come out almost equal at two qualities and break the strict comparisons.
TEST(ImageCompression, QualityIsClampedAndTheEstimateIsTheEncode)
{
    test::TemporaryFolder folder;
    startVips();
    const std::string path = folder / "noise.jpg";
    (VImage::gaussnoise(256, 192).bandjoin({ VImage::gaussnoise(256, 192), VImage::gaussnoise(256, 192) }))
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .write_to_file(path.c_str());
    for (const ImageFormat format : ImageFormats::allCases) {
        auto size = [&](double quality) {
            return MediaCompressor::estimatedImageSize(path, { format, quality }).value();
        };
        // Equal sizes at 0 and 0.05, and at 1.7 and 1.0, show that the limits are applied before
        // encoding.
        EXPECT_EQ(size(0), size(0.05)) << rawValue(format);
        EXPECT_EQ(size(1.7), size(1.0)) << rawValue(format);
        EXPECT_LT(size(0.05), size(0.7)) << rawValue(format);
        EXPECT_LT(size(0.7), size(1.0)) << rawValue(format);
        const auto copy = MediaCompressor::compressImage(path, { format, 0.7 });
        ASSERT_TRUE(copy);
        // The estimate must match the copy's length to the byte, so a rough guess scaled from the
        // pixel count would fail.
        EXPECT_EQ(static_cast<std::int64_t>(test::readFile(copy->path).size()), size(0.7));
    }
}

TEST(ImageCompression, SeveralImagesDamageAndTakenNamesFailWithoutAFile)
{
    test::TemporaryFolder folder;
    startVips();
    // Two pages of 32 × 32 in one TIFF.
    const std::string pages = folder / "pages.tif";
    // A single image 64 rows high with a page height of 32 is saved by libvips as 64 / 32 = 2
    // pages.
    VImage twoPages = solid(32, 64, { 10, 200, 10 });
    twoPages.set("page-height", 32);
    twoPages.write_to_file(pages.c_str());
    // The file is not offered as a photo at all, yet compressing it directly still names the
    // precise reason.
    EXPECT_EQ(MediaCompressor::kind(pages), std::nullopt);
    EXPECT_EQ(MediaCompressor::compressImage(pages, {}).error().code, CompressionError::Code::multipleImages);

    // The first half of a JPEG: its header reads, its picture does not.
    const std::string whole = makePhoto(folder, "whole.jpg");
    const std::string data = test::readFile(whole);
    const std::string truncated = folder / "truncated.jpg";
    test::writeFile(truncated, data.substr(0, data.size() / 2));
    EXPECT_EQ(MediaCompressor::compressImage(truncated, {}).error(),
        CompressionError(CompressionError::Code::unreadable));
    // The extension promises a PNG but the contents are text, so the answer has to come from
    // reading the file.
    test::writeFile(folder / "garbage.png", "not a picture");
    EXPECT_EQ(MediaCompressor::estimatedImageSize(folder / "garbage.png", {}).error().code,
        CompressionError::Code::unreadable);
    EXPECT_EQ(MediaCompressor::compressImage(folder / "missing.jpg", {}).error().code,
        CompressionError::Code::unreadable);
    // A failure must leave no partial copy at the first name a copy would take.
    EXPECT_FALSE(ItemInspector::exists(folder / "pages (compressed).heic"));
    EXPECT_FALSE(ItemInspector::exists(folder / "truncated (compressed).heic"));
}

// The CRC-32 that PNG puts at the end of each chunk, computed bit by bit; a loader may reject a
// chunk whose sum is wrong before it looks at the size.
std::uint32_t crc32Of(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // Going through unsigned char matters where char is signed: a byte of 0x80 or more would
        // otherwise be sign-extended and disturb the upper 24 bits. When the low bit is 1, the
        // mask below, 0 - 1, is all ones and lets the polynomial through; when it is 0, nothing is
        // mixed in.
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first, whatever the machine uses: 20,000 is 0x4E20
// and becomes 00 00 4E 20.
std::string bigEndian(std::uint32_t value)
{
    return { static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
        static_cast<char>(value) };
}

// The length counts the data alone, while the checksum covers the type as well. An empty IEND
// therefore states length 0 but still carries a sum over its four letters.
std::string pngChunk(const std::string& type, const std::string& data)
{
    return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian(crc32Of(type + data));
}

// A small PNG whose header states an RGB picture of `width` × `height` pixels, followed by a few bytes of
// pixel data: what a picture of one colour compresses to, in the part that is read before any pixel.
std::string pngStating(std::uint32_t width, std::uint32_t height)
{
    // The header is 13 bytes: four each for width and height, then 8 bits per sample and colour
    // type 2, which is RGB, and three zeros for the default methods without interlacing.
    const std::string header = bigEndian(width) + bigEndian(height) + std::string { 8, 2, 0, 0, 0 };
    const std::string pixels { '\x78', '\x9C', '\x63', '\x00', '\x00', '\x00', '\x01', '\x00', '\x01' };
    return std::string("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", pixels)
        + pngChunk("IEND", "");
}

// A picture of 20,000 × 20,000 would take 1.2 GB once decoded: it is refused from its header, and so is
// its estimate, while it still counts as a photo (so the queue shows why).
TEST(ImageCompression, APhotoTooLargeToDecodeIsRefusedFromItsHeader)
{
    test::TemporaryFolder folder;
    const std::string path = folder / "huge.png";
    // The file is well under a hundred bytes, so its length gives no hint of the size; only the
    // stated width and height can trigger the refusal.
    test::writeFile(path, pngStating(20'000, 20'000));
    EXPECT_EQ(MediaCompressor::kind(path), MediaKind::image);
    const auto copy = MediaCompressor::compressImage(path, { ImageFormat::heic, 0.7 });
    ASSERT_FALSE(copy);
    EXPECT_EQ(copy.error().code, CompressionError::Code::tooLarge);
    EXPECT_EQ(copy.error().description(),
        "This photo is too large to compress: its 20000 \u00D7 20000 pixels would need more than 1 GB of "
        "memory.");
    // The estimate asks for JPEG where the copy asked for HEIC, so the limit has to hold for
    // either format.
    EXPECT_EQ(MediaCompressor::estimatedImageSize(path, { ImageFormat::jpeg, 0.7 }).error().code,
        CompressionError::Code::tooLarge);
    EXPECT_FALSE(ItemInspector::exists(folder / "huge (compressed).heic"));
}

} // namespace
} // namespace spacehound
