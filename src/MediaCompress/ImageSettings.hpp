#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace spacehound {

// The encoder of a photo copy. The raw value is also the title shown.
enum class ImageFormat {
    heic,
    jpeg,
};

namespace ImageFormats {
inline constexpr std::array<ImageFormat, 2> allCases { ImageFormat::heic, ImageFormat::jpeg };
} // namespace ImageFormats

[[nodiscard]] std::string_view rawValue(ImageFormat format); // "HEIC", "JPEG"
[[nodiscard]] std::optional<ImageFormat> imageFormatFromRaw(std::string_view raw);
[[nodiscard]] std::string_view fileExtension(ImageFormat format); // "heic", "jpg"

// How photos are re-encoded: the format and a lossy quality from 0 to 1 (limited to 0.05…1.0 when a photo
// is encoded).
struct ImageSettings {
    ImageFormat format = ImageFormat::heic;
    double quality = 0.75;

    friend bool operator==(const ImageSettings&, const ImageSettings&) = default;
};

// The quality an encoder is given: at most 1.0, then at least 0.05; not a number counts as 1.0.
[[nodiscard]] double clampedQuality(double quality);

} // namespace spacehound

template <> struct std::hash<spacehound::ImageSettings> {
    // Equal settings hash alike: -0.0 == 0.0, so both feed 0.0.
    std::size_t operator()(const spacehound::ImageSettings& settings) const noexcept;
};
