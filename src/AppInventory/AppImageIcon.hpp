#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "SpacehoundCore/Result.hpp"

// The icon an AppImage carries, read without running it. An AppImage is an ELF program (its runtime)
// followed by a SquashFS image of the application; the image's root holds ".DirIcon" (often a link to the
// icon) and the application's desktop entry, whose "Icon" names the picture. Only PNG and SVG pictures are
// taken, at most `sizeLimit` bytes. Blocking; free of state.
namespace spacehound::AppImageIcon {

enum class Format { png, svg };

struct Icon {
    std::string bytes;
    Format format = Format::png;

    friend bool operator==(const Icon&, const Icon&) = default;
};

// An application icon is a few kilobytes; a larger picture is not read.
inline constexpr std::size_t sizeLimit = std::size_t { 1 } << 20;

// Where the SquashFS image begins in a file that starts with `header` (at least its first 64 bytes): just
// after the ELF runtime's last header table. Nothing when the bytes are not an ELF header.
[[nodiscard]] std::optional<std::uint64_t> imageOffset(std::string_view header);

// The picture's format, from its first bytes; nothing for anything but PNG and SVG.
[[nodiscard]] std::optional<Format> formatOf(std::string_view bytes);

// The AppImage's icon: ".DirIcon", else the picture its desktop entry names, in the image's root or its
// hicolor icon folders. Fails when the file is not an AppImage, its image cannot be read or it holds no
// such picture.
[[nodiscard]] Result<Icon> read(const std::string& appImagePath);

} // namespace spacehound::AppImageIcon
