#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Duplicates/DuplicateFile.hpp"

namespace spacehound {

// A set of copies with identical content. As the finder returns it: at least two copies of one size and
// one content digest, newest first, no two of them names of one file (a copy carries all of its names),
// each allowed by the safety guard when the search ran. Later code may drop copies from it. Its identity
// is the digest.
struct DuplicateGroup {
    std::string hash; // SHA-256 of the whole content, 64 lower-case hexadecimal characters
    std::uint64_t size = 0; // logical size of each copy
    std::vector<DuplicateFile> files;

    [[nodiscard]] const std::string& id() const { return hash; }
    // The bytes freed by removing every copy but one (0 below two copies), whichever copy is actually
    // kept: each copy counts what moving it frees (nothing while a name of it stays elsewhere), and the
    // copy that stays is one that frees nothing when there is one, else the largest on disk.
    [[nodiscard]] std::uint64_t reclaimableBytes() const;
    // The same count in logical bytes: the length of every copy that moving frees, but one.
    [[nodiscard]] std::uint64_t reclaimableLogicalBytes() const;

    friend bool operator==(const DuplicateGroup&, const DuplicateGroup&) = default;
};

} // namespace spacehound
