#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// One copy of a file that the duplicate finder found, or a candidate it was given. A plain value that
// holds no reference to the scan tree it came from. Its identity is the path.
//
// A file with several names (hard links) is one copy: `path` is the name the search met first, and the
// other names it found go with it. Moving the copy moves all of them; it frees the copy's space only
// when the file has no name besides these.
struct DuplicateFile {
    // The file as the search found it on disk; all 0 for a candidate not looked at yet.
    struct OnDisk {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t linkCount = 0; // the names the file has
        std::int64_t modifiedNS = 0;

        friend bool operator==(const OnDisk&, const OnDisk&) = default;
    };

    std::string path; // bytes
    std::uint64_t size = 0; // logical size: the length of the content, which the finder groups on
    std::uint64_t allocatedSize = 0;
    Date modified; // from the scan tree, so whole seconds
    std::optional<Date> created; // always empty for copies collected from a scan tree
    OnDisk onDisk {};
    std::vector<std::string> otherNames {}; // found by the search, in the order it met them

    [[nodiscard]] const std::string& id() const { return path; }
    // The folder holding the copy.
    [[nodiscard]] std::string folder() const;
    // True when a folder on the copy's path (not its own name) is exactly "build", ".build",
    // "DerivedData", ".next" or ".gradle", compared case-sensitively.
    [[nodiscard]] bool isInBuildFolder() const;
    // `path`, then the other names.
    [[nodiscard]] std::vector<std::string> names() const;
    // The file has no name but these (or was not looked at): moving them frees its space.
    [[nodiscard]] bool hasEveryName() const;
    // What moving every name frees: the allocated size, or nothing while a name stays elsewhere.
    [[nodiscard]] std::uint64_t freedBytes() const;

    friend bool operator==(const DuplicateFile&, const DuplicateFile&) = default;
};

} // namespace spacehound
