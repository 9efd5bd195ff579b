#pragma once

// libvips pulls in glib, whose headers clash with Qt's keywords; it must come first wherever both appear.
#include <vips/vips8>

#include <cstdint>
#include <optional>
#include <vector>

namespace spacehound {

// Whether libheif can encode HEVC here (its x265 encoder is present).
[[nodiscard]] bool hasHEICEncoder();

// The image encoded as a HEIC file in memory through libheif and x265 at `quality` (1…100), or nothing when
// the pixels cannot be prepared or the encoder fails. libvips' own heifsave cannot choose x265's speed, and
// libheif's default preset spends several times the CPU for a copy of about the same size and fidelity.
// The image must be upright already: the copy carries no turn, and its EXIF orientation says 1. The
// colour profile (when it describes RGB), EXIF and XMP data are kept; alpha is kept.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> encodeHEIC(vips::VImage image, int quality);

} // namespace spacehound
