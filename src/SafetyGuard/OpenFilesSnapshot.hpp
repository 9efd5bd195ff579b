#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace spacehound {

// Which processes held which files open at one moment, taken once per cleanup. A folder counts as in use
// when anything below it is open. Immutable; readable from any thread.
//
// A snapshot also says whether it is complete. When the process list could not be read at all, nothing
// can be told about any file, and the Trash service treats every item as possibly in use instead of
// taking the empty answer as "free".
class OpenFilesSnapshot {
public:
    struct Holder {
        std::int32_t pid = 0;
        std::string processName; // or "pid " + pid when the name cannot be read

        friend bool operator==(const Holder&, const Holder&) = default;
    };

    struct Entry {
        std::string path;
        Holder holder;
    };

    // Keys are the entries' paths with a leading "/System/Volumes/Data" removed; a later entry for the same
    // path replaces an earlier one.
    explicit OpenFilesSnapshot(const std::vector<Entry>& entries, bool isComplete = true);

    // No open files, complete.
    [[nodiscard]] static const OpenFilesSnapshot& empty();
    // Nothing could be read: every question is answered "unknown".
    [[nodiscard]] static OpenFilesSnapshot unknown();

    // The holder of the path itself, else of the first open path below it in byte order, else nothing.
    [[nodiscard]] std::optional<Holder> holder(const std::string& path) const;
    [[nodiscard]] std::size_t count() const { return m_byPath.size(); }
    [[nodiscard]] bool isComplete() const { return m_isComplete; }
    [[nodiscard]] const std::vector<std::string>& sortedPaths() const { return m_sortedPaths; }

private:
    std::unordered_map<std::string, Holder> m_byPath;
    std::vector<std::string> m_sortedPaths;
    bool m_isComplete = true;
};

} // namespace spacehound
