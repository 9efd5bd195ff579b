#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Duplicates/DuplicateFinder.hpp"
#include "Duplicates/Sha256.hpp"
#include "ScanEngine/ScanSession.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound::test {

// `size` bytes of content that differs for every seed.
inline std::string contentOf(std::size_t size, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

inline std::string sha256Of(std::string_view bytes)
{
    Sha256 digest;
    digest.update({ reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size() });
    return digest.hexDigest().value_or("");
}

inline std::shared_ptr<const ScanTree> scanned(const std::string& root)
{
    auto session = ScanSession::create(ScanOptions(root, {}, 2));
    if (!session) {
        ADD_FAILURE() << "cannot scan " << root << ": " << session.error().description();
        return nullptr;
    }
    auto tree = (*session)->run();
    if (!tree) {
        ADD_FAILURE() << "scan of " << root << " failed: " << tree.error().description();
        return nullptr;
    }
    return *tree;
}

// A finder whose safety guard belongs to `home`, with the given minimum size and the walk's defaults.
inline DuplicateFinder finderFor(const std::string& home, std::uint64_t minimumSize = 0)
{
    return DuplicateFinder(SafetyGuard(home, "/opt/Spacehound.app"),
        DuplicateOptions { .minimumSize = minimumSize, .includeHidden = false, .includeLibrary = false });
}

// A candidate as the walk would list it, with the size the file has now.
inline DuplicateFile candidate(const std::string& path, double modified = 0)
{
    const std::uint64_t size = readFile(path).size();
    return {
        .path = path, .size = size, .allocatedSize = size, .modified = Date { modified }, .created = {}
    };
}

using PathGroups = std::set<std::vector<std::string>>;

// Each group's paths in its own order, so a test can check both membership and order.
inline PathGroups pathGroups(const std::vector<DuplicateGroup>& groups)
{
    PathGroups result;
    for (const DuplicateGroup& group : groups) {
        std::vector<std::string> paths;
        for (const DuplicateFile& file : group.files)
            paths.push_back(file.path);
        result.insert(paths);
    }
    return result;
}

inline std::vector<std::string> pathsOf(const std::vector<DuplicateFile>& files)
{
    std::vector<std::string> paths;
    for (const DuplicateFile& file : files)
        paths.push_back(file.path);
    return paths;
}

} // namespace spacehound::test
