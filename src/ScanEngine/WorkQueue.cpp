/*
 * Keeps the waiting folders on a mutex-guarded stack and recognises the end of a scan by counting
 * items popped but not yet finished. Each successful pop needs one finishItem, or idle workers
 * wait until cancel.
 */
#include "ScanEngine/WorkQueue.hpp"

namespace spacehound {

void WorkQueue::push(std::vector<WorkItem>& items)
{
    if (items.empty())
        return;
    const bool several = items.size() > 1;
    {
        const std::lock_guard lock(m_mutex);
        for (WorkItem& item : items)
            m_stack.push_back(std::move(item));
    }
    items.clear();
    if (several)
        m_condition.notify_all();
    else
        m_condition.notify_one();
}

std::optional<WorkItem> WorkQueue::pop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Tested before the stack, so items pushed after cancel are never handed out.
        if (m_isCancelled)
            return std::nullopt;
        if (!m_stack.empty()) {
            WorkItem item = std::move(m_stack.back());
            m_stack.pop_back();
            // Counted under the lock that removed the item, so no worker can find the stack empty
            // and the count zero in between.
            ++m_active;
            return item;
        }
        if (m_active == 0) {
            m_condition.notify_all();
            return std::nullopt;
        }
        m_condition.wait(lock);
    }
}

void WorkQueue::finishItem()
{
    bool over = false;
    {
        const std::lock_guard lock(m_mutex);
        --m_active;
        over = m_active == 0 && m_stack.empty();
    }
    if (over)
        m_condition.notify_all();
}

void WorkQueue::cancel()
{
    {
        const std::lock_guard lock(m_mutex);
        m_isCancelled = true;
        m_stack.clear();
    }
    m_condition.notify_all();
}

} // namespace spacehound
