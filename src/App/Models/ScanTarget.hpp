#pragma once

#include <string>

namespace spacehound {

// What a scan measures: the home folder, the startup disk, or one folder given by its absolute path.
struct ScanTarget {
    enum class Kind { home, wholeMac, folder };

    Kind kind = Kind::home;
    std::string path; // `folder` only; empty otherwise

    [[nodiscard]] static ScanTarget home() { return { Kind::home, {} }; }
    [[nodiscard]] static ScanTarget wholeMac() { return { Kind::wholeMac, {} }; }
    [[nodiscard]] static ScanTarget folder(std::string path) { return { Kind::folder, std::move(path) }; }

    // The folder a scan of this target starts from: the resolved home folder, "/", or the path as stored.
    [[nodiscard]] std::string rootPath() const;

    friend bool operator==(const ScanTarget&, const ScanTarget&) = default;
};

} // namespace spacehound
