#pragma once

#include <optional>
#include <string>
#include <vector>

namespace spacehound {

// What one scan measures and how many threads it uses.
struct ScanOptions {
    std::string root; // the folder to scan, as the caller gave it
    std::vector<std::string> excludedPaths; // folders recorded but not entered
    int workerCount = defaultWorkerCount();

    ScanOptions() = default;
    // Without a worker count: the larger of 2 and the processors this process may use.
    explicit ScanOptions(std::string root, std::vector<std::string> excludedPaths = {},
        std::optional<int> workerCount = std::nullopt);

    [[nodiscard]] static int defaultWorkerCount();

    friend bool operator==(const ScanOptions&, const ScanOptions&) = default;
};

// Why a scan could not start or did not finish. The path is the root exactly as the caller typed it.
struct ScanError {
    enum class Case { rootNotFound, rootNotDirectory, rootUnreadable, cancelled };

    Case kind = Case::cancelled;
    std::string path;

    [[nodiscard]] static ScanError rootNotFound(std::string path)
    {
        return { Case::rootNotFound, std::move(path) };
    }
    [[nodiscard]] static ScanError rootNotDirectory(std::string path)
    {
        return { Case::rootNotDirectory, std::move(path) };
    }
    [[nodiscard]] static ScanError rootUnreadable(std::string path)
    {
        return { Case::rootUnreadable, std::move(path) };
    }
    [[nodiscard]] static ScanError cancelled() { return { Case::cancelled, {} }; }

    // The sentence shown to people (the path decoded for display).
    [[nodiscard]] std::string description() const;

    friend bool operator==(const ScanError&, const ScanError&) = default;
};

} // namespace spacehound
