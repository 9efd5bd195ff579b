#pragma once

#include <optional>
#include <string_view>

namespace spacehound {

// What the compressor makes of a file: a video (one video track at least) or a single photo.
enum class MediaKind {
    video,
    image,
};

[[nodiscard]] std::string_view rawValue(MediaKind kind);
[[nodiscard]] std::optional<MediaKind> mediaKindFromRaw(std::string_view raw);

} // namespace spacehound
