#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "SpacehoundCore/Time.hpp"
#include "TrashService/CleanupTransaction.hpp"
#include "support/ChildProcess.hpp"

namespace spacehound::test {

inline TrashedItem trashedItem(
    std::string path, std::uint64_t size, Date trashedAt = Date { 1'700'000'000.5 })
{
    TrashedItem item;
    item.id = UUID::random();
    item.originalPath = std::move(path);
    item.trashPath = "/home/me/.local/share/Trash/files/" + std::to_string(size);
    item.allocatedSize = size;
    item.category = ReclaimCategory::caches;
    item.trashedAt = trashedAt;
    return item;
}

inline CleanupTransaction transaction(std::vector<TrashedItem> items, std::string source = "Suggestions")
{
    CleanupTransaction result;
    result.id = UUID::random();
    result.date = Date { 1'700'000'100.25 };
    result.source = std::move(source);
    result.items = std::move(items);
    return result;
}

// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What tells one write of a store file from the next (each write renames a new file into place): its
// inode and modification time.
inline std::pair<ino_t, std::int64_t> writeStamp(const std::string& path)
{
    struct stat status { };
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return { status.st_ino, nanoseconds(status.st_mtim) };
}

// Exit status 0 when `body`, run in a forked child (a second process reading the same files), returns true.
template <class Body> int inSecondProcess(Body&& body)
{
    return runInChild([&] { return body() ? 0 : 1; }, false);
}

} // namespace spacehound::test
