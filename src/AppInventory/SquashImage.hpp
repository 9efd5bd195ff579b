#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/Result.hpp"

namespace spacehound {

// A read-only look into a SquashFS image that begins `offset` bytes into a file, as the one an AppImage
// carries behind its ELF runtime. Nothing is mounted or run: the image's tables are read with libsquashfs
// from the open file. Paths inside the image are relative to its root, "/"-separated. Reads are bounded: a
// file larger than the caller's limit is refused before it is read. Not shared between threads; each
// caller opens its own.
class SquashImage {
public:
    static constexpr int linkLimit = 8; // links followed before a file is given up as a loop

    [[nodiscard]] static Result<SquashImage> open(const std::string& path, std::uint64_t offset);

    SquashImage(SquashImage&&) noexcept;
    SquashImage& operator=(SquashImage&&) noexcept;
    ~SquashImage();

    // The names in the image's root folder, in the image's order.
    [[nodiscard]] Result<std::vector<std::string>> rootNames() const;
    // The regular file at `path`, symbolic links inside the image followed (a link that leaves the image,
    // names an absolute path, or passes `linkLimit` fails); fails with `invalidData` for a file larger than
    // `limit` bytes and `notFound` for a path the image does not hold.
    [[nodiscard]] Result<std::string> readFile(std::string_view path, std::size_t limit) const;

private:
    struct Parts;
    explicit SquashImage(std::unique_ptr<Parts> parts);

    std::unique_ptr<Parts> m_parts;
};

// `path` with "." and empty parts dropped and ".." taking away the part before it, joined with "/"; nothing
// when a ".." would climb above the root. "a/./b/../c" gives "a/c".
[[nodiscard]] std::optional<std::string> normalizedInside(std::string_view path);

} // namespace spacehound
