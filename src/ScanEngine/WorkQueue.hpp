#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SpacehoundCore/UniqueFd.hpp"

namespace spacehound {

struct FolderPieces;

// A folder already recorded in the tree and waiting to be read, or a call to help examine a large folder.
struct WorkItem {
    std::int32_t node = 0;
    std::string path;
    bool insidePackage = false;
    std::int32_t rootChild
        = -1; // the position among the root's children of the one it is in; -1 for the root
    UniqueFd directory; // the folder already opened from its parent, or none: open by path
    std::shared_ptr<FolderPieces> pieces; // set: no folder to read, but pieces of a listed folder to examine
};

// The folders a scan's workers share: last in, first out, which keeps the scan close to depth first and
// the number of waiting folders small. The scan is over when the stack is empty and no worker holds a
// folder; a worker pushes a folder's subfolders before it reports the folder done, so nothing is lost.
class WorkQueue {
public:
    // Moves the items in (the last one is popped first) and leaves `items` empty.
    void push(std::vector<WorkItem>& items);
    // The next folder, counted as held; absent when the scan is over or cancelled. Waits while other
    // workers may still push.
    [[nodiscard]] std::optional<WorkItem> pop();
    // The worker is done with a folder it popped.
    void finishItem();
    // Empties the stack and makes every pop answer absent.
    void cancel();

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::vector<WorkItem> m_stack;
    std::int64_t m_active = 0;
    bool m_isCancelled = false;
};

} // namespace spacehound
