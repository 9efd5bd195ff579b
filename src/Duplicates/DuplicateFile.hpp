#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// One copy of a file that the duplicate finder found, or a candidate it was given. A plain value that
// holds no reference to the scan tree it came from. Its identity is the path.
struct DuplicateFile {
    std::string path; // bytes
    std::uint64_t size = 0; // logical size: the length of the content, which the finder groups on
    std::uint64_t allocatedSize = 0;
    Date modified; // from the scan tree, so whole seconds
    std::optional<Date> created; // always empty for copies collected from a scan tree

    [[nodiscard]] const std::string& id() const { return path; }
    // The folder holding the copy.
    [[nodiscard]] std::string folder() const;
    // True when a folder on the copy's path (not its own name) is exactly "build", ".build",
    // "DerivedData", ".next" or ".gradle", compared case-sensitively.
    [[nodiscard]] bool isInBuildFolder() const;

    friend bool operator==(const DuplicateFile&, const DuplicateFile&) = default;
};

} // namespace spacehound
