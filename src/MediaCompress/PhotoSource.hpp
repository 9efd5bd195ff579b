#pragma once

// libvips pulls in glib, whose headers clash with Qt's keywords; it must come first wherever both appear.
#include <vips/vips8>

#include <optional>
#include <string>

#include "MediaCompress/SourceIdentity.hpp"

namespace spacehound {

// A photo file opened through libvips from a descriptor of our own, so that no part of its name is read as
// loader options ("photo.jpg[shrink=2]"). Loads only the header until the pixels are asked for.
struct PhotoSource {
    vips::VImage image;
    int pageCount = 1; // images in the file (pages, frames); libvips loads the first
    SourceIdentity identity; // the file as it was opened
};

// Starts libvips once for the process, with its operation cache off: the cache would keep loaded files,
// and their descriptors, open after the compressor is done with them.
void startVips();

// The file's header, or nothing when libvips cannot tell its format or read its header. With
// `failOnDamage`, decoding the pixels later fails on a truncated or damaged file instead of filling in the
// missing part.
[[nodiscard]] std::optional<PhotoSource> openPhoto(const std::string& path, bool failOnDamage);

} // namespace spacehound
