#pragma once

#include <string>
#include <vector>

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

// Exit status 0 when `body`, run in a forked child (a second process reading the same files), returns true.
template <class Body> int inSecondProcess(Body&& body)
{
    return runInChild([&] { return body() ? 0 : 1; }, false);
}

} // namespace spacehound::test
