#pragma once

#include <span>
#include <string_view>

namespace spacehound {

// What a file name's extension says a file is, in place of a system type registry: the few dozen
// extensions of videos and photos that FFmpeg and libvips read. Compared without regard to ASCII case.
enum class MediaFileType {
    unknown,
    movie,
    image,
    pdf, // a document, though its pages are images
};

[[nodiscard]] MediaFileType mediaFileType(std::string_view extension);
// The lower-case extensions of movies or of images (empty for the other types), for a file chooser's filter.
[[nodiscard]] std::span<const std::string_view> extensionsOf(MediaFileType type);

// The text after the last "." of the path's last component; empty when there is none, or when the only
// "." starts the name (".profile" has no extension).
[[nodiscard]] std::string_view pathExtension(std::string_view path);

} // namespace spacehound
