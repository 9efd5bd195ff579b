/*
 * Converts photo formats to and from their names, limits the quality and hashes the settings;
 * `rawValue` is the shared source for both the lookup and the hash.
 */
#include "MediaCompress/ImageSettings.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace spacehound {

std::string_view rawValue(ImageFormat format)
{
    return format == ImageFormat::heic ? "HEIC" : "JPEG";
}

std::optional<ImageFormat> imageFormatFromRaw(std::string_view raw)
{
    // The match is exact and case-sensitive: "HEIC" is found, "heic" gives nothing.
    for (const ImageFormat format : ImageFormats::allCases) {
        if (rawValue(format) == raw)
            return format;
    }
    return std::nullopt;
}

std::string_view fileExtension(ImageFormat format)
{
    return format == ImageFormat::heic ? "heic" : "jpg";
}

double clampedQuality(double quality)
{
    // NaN compares false with everything, so it would pass through min and max unchanged.
    // Otherwise 1.7 becomes 1.0 and 0 becomes 0.05.
    if (std::isnan(quality))
        return 1.0;
    return std::max(std::min(quality, 1.0), 0.05);
}

} // namespace spacehound

std::size_t std::hash<spacehound::ImageSettings>::operator()(
    const spacehound::ImageSettings& settings) const noexcept
{
    const std::size_t format = std::hash<std::string_view> {}(spacehound::rawValue(settings.format));
    const std::size_t quality = std::hash<double> {}(settings.quality == 0.0 ? 0.0 : settings.quality);
    return format ^ (quality + 0x9e3779b97f4a7c15ULL + (format << 6) + (format >> 2));
}
