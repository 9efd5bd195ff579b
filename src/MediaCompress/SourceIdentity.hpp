#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace spacehound {

// What tells the file a copy is made from apart from any other state of that name: the file itself
// (device and inode), its length and its modification time. A copy made while any of these changed was
// made from a file that was rewritten, cut short or replaced as it was read.
struct SourceIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNS = 0;

    [[nodiscard]] static SourceIdentity of(const struct stat& status);
    // Of an open file; nothing when fstat fails.
    [[nodiscard]] static std::optional<SourceIdentity> ofOpen(int fd);
    // Of whatever the path names now, following links as opening it did; nothing when it is gone.
    [[nodiscard]] static std::optional<SourceIdentity> at(const std::string& path);

    friend bool operator==(const SourceIdentity&, const SourceIdentity&) = default;
};

} // namespace spacehound
