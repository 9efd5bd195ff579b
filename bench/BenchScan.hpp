#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "ScanEngine/ScanSession.hpp"

namespace spacehound::bench {

// Scans a folder for a command that needs a tree; on failure prints why and answers null.
inline std::shared_ptr<const ScanTree> scanForBench(
    const std::string& root, std::optional<int> workerCount = std::nullopt)
{
    auto session = ScanSession::create(ScanOptions(root, {}, workerCount));
    if (!session) {
        std::fprintf(stderr, "spacehound-bench: %s\n", session.error().description().c_str());
        return nullptr;
    }
    auto tree = (*session)->run();
    if (!tree) {
        std::fprintf(stderr, "spacehound-bench: %s\n", tree.error().description().c_str());
        return nullptr;
    }
    return *tree;
}

} // namespace spacehound::bench
