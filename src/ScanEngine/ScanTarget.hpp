#pragma once

#include <optional>
#include <string>
#include <string_view>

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

    // The stored form: one member named after the case holding an object, the folder's path under "_0"
    // ({"home":{}}, {"wholeMac":{}}, {"folder":{"_0":"/path"}}), compact. A path that is not UTF-8 also
    // keeps its exact bytes under "_0Bytes".
    [[nodiscard]] std::string jsonText() const;
    // Reads any JSON text of that shape. Nothing unless exactly one of the three case names is a member
    // (other members are ignored), its value is an object, and a folder's object has the path.
    [[nodiscard]] static std::optional<ScanTarget> fromJSONText(std::string_view text);

    friend bool operator==(const ScanTarget&, const ScanTarget&) = default;
};

} // namespace spacehound
