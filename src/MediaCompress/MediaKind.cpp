/*
 * Turns a MediaKind into its text and back; the match is exact, so "Video" with a capital gives
 * nothing.
 */
#include "MediaCompress/MediaKind.hpp"

namespace spacehound {

std::string_view rawValue(MediaKind kind)
{
    return kind == MediaKind::video ? "video" : "image";
}

std::optional<MediaKind> mediaKindFromRaw(std::string_view raw)
{
    if (raw == "video")
        return MediaKind::video;
    if (raw == "image")
        return MediaKind::image;
    return std::nullopt;
}

} // namespace spacehound
