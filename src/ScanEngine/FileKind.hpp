#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace spacehound {

// The ten kinds the find page and the inspector sort items into, by name extension and package mark.
enum class FileKind { folder, application, image, video, audio, document, archive, diskImage, code, other };

namespace FileKinds {

inline constexpr std::array<FileKind, 10> allCases
    = { FileKind::folder, FileKind::application, FileKind::image, FileKind::video, FileKind::audio,
          FileKind::document, FileKind::archive, FileKind::diskImage, FileKind::code, FileKind::other };

// The kind of an item from its name (bytes), whether it is a folder and whether the scan marked it a
// package. A folder is a folder unless it is a package named like an app or a disk image.
[[nodiscard]] FileKind classify(std::string_view name, bool isDirectory, bool isPackage);

[[nodiscard]] std::string_view rawValue(FileKind kind); // the case name, e.g. "diskImage"; also the id
[[nodiscard]] std::optional<FileKind> fromRawValue(std::string_view text);
[[nodiscard]] std::string_view title(FileKind kind); // plural, for filter chips
[[nodiscard]] std::string_view singularTitle(FileKind kind); // one item
[[nodiscard]] std::string_view symbol(FileKind kind); // the symbol image's name

} // namespace FileKinds

} // namespace spacehound
