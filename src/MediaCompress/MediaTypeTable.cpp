/*
 * Sorts files into movies, images and PDFs by the extension of their name alone, without opening
 * them. pathExtension cuts the extension out of a path, and mediaFileType looks it up in two fixed
 * lists. extensionsOf hands out those same lists, so an entry added to one is both recognised and
 * offered. Entries must be lower case and without a dot, because the lookup lowers only the text
 * it is given.
 */
#include "MediaCompress/MediaTypeTable.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace spacehound {
namespace {

constexpr std::array<std::string_view, 23> movieExtensions {
    "3g2",
    "3gp",
    "asf",
    "avi",
    "dv",
    "f4v",
    "flv",
    "m2t",
    "m2ts",
    "m2v",
    "m4v",
    "mkv",
    "mov",
    "mp4",
    "mpeg",
    "mpg",
    "mts",
    "mxf",
    "ogv",
    "qt",
    "ts",
    "webm",
    "wmv",
};

constexpr std::array<std::string_view, 16> imageExtensions {
    "avif",
    "bmp",
    "gif",
    "heic",
    "heics",
    "heif",
    "hif",
    "jfif",
    "jp2",
    "jpe",
    "jpeg",
    "jpg",
    "png",
    "tif",
    "tiff",
    "webp",
};

template <std::size_t N> bool contains(const std::array<std::string_view, N>& list, std::string_view value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const std::string_view> extensionsOf(MediaFileType type)
{
    switch (type) {
    case MediaFileType::movie:
        return movieExtensions;
    case MediaFileType::image:
        return imageExtensions;
    case MediaFileType::pdf:
    case MediaFileType::unknown:
        break;
    }
    return {};
}

MediaFileType mediaFileType(std::string_view extension)
{
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (contains(movieExtensions, lower))
        return MediaFileType::movie;
    if (contains(imageExtensions, lower))
        return MediaFileType::image;
    if (lower == "pdf")
        return MediaFileType::pdf;
    return MediaFileType::unknown;
}

std::string_view pathExtension(std::string_view path)
{
    // Cutting at the slash first keeps a dot in a folder's name out: "a.b/file" gives nothing,
    // "x/photo.tar.JPG" gives "JPG". The result views the caller's text and must not outlive it.
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot + 1);
}

} // namespace spacehound
