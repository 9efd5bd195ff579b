#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spacehound {

// A snapshot of a running scan, taken by ScanSession::progress() for a poller.
struct ScanProgress {
    // One child of the root as far as it has been measured.
    struct TopLevelItem {
        std::string name; // bytes as on disk
        std::uint64_t bytes = 0;
        bool isDirectory = false;

        friend bool operator==(const TopLevelItem&, const TopLevelItem&) = default;
    };

    std::int64_t filesScanned = 0; // non-folder entries recorded so far
    std::int64_t directoriesScanned = 0; // folders read successfully so far
    std::uint64_t bytesCounted = 0; // the root's allocated bytes so far
    std::string currentPath; // a recently started folder
    double elapsed = 0; // seconds since the scan started; 0 before it runs
    std::int64_t inaccessibleCount = 0;
    std::vector<TopLevelItem> topLevel; // the root's children, largest first, at most 12

    [[nodiscard]] double itemsPerSecond() const
    {
        return elapsed > 0 ? static_cast<double>(filesScanned + directoriesScanned) / elapsed : 0;
    }

    friend bool operator==(const ScanProgress&, const ScanProgress&) = default;
};

} // namespace spacehound
