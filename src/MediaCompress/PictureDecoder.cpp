#include "MediaCompress/PhotoSource.hpp"

#include "MediaCompress/PictureDecoder.hpp"

#include <cstring>

namespace spacehound {

namespace {

void takePixels(vips::VImage image, DecodedPicture& picture)
{
    image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (image.bands() > 4)
        image = image.extract_band(0, vips::VImage::option()->set("n", 4));
    if (image.bands() == 3)
        image = image.bandjoin_const({ 255 });
    image = image.cast(VIPS_FORMAT_UCHAR);
    std::size_t size = 0;
    void* pixels = image.write_to_memory(&size); // decodes, and throws on damage
    const auto* bytes = static_cast<const std::uint8_t*>(pixels);
    picture.rgba.assign(bytes, bytes + size);
    g_free(pixels);
    picture.scaledWidth = image.width();
    picture.scaledHeight = image.height();
}

} // namespace

DecodedPicture decodePicture(const std::string& path, int maxSide)
{
    DecodedPicture picture;
    const std::optional<PhotoSource> photo = openPhoto(path, true);
    if (!photo)
        return picture;
    try {
        // Decoding the file's own image, opened to fail on damage, rather than letting the thumbnailer
        // load it again: that load fills in what a truncated file lacks.
        const vips::VImage upright = photo->image.autorot();
        picture.width = upright.width();
        picture.height = upright.height();
        const vips::VImage scaled = upright.thumbnail_image(
            maxSide, vips::VImage::option()->set("height", maxSide)->set("size", VIPS_SIZE_DOWN));
        takePixels(scaled, picture);
        picture.outcome
            = picture.rgba.empty() ? DecodedPicture::Outcome::damaged : DecodedPicture::Outcome::decoded;
    } catch (const vips::VError&) {
        vips_error_clear();
        picture.rgba.clear();
        picture.outcome = DecodedPicture::Outcome::damaged;
    }
    return picture;
}

} // namespace spacehound
