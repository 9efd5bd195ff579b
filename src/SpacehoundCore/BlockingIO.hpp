#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <vector>

// The engine's one executor for blocking work: measuring folders, moving items to the Trash and back,
// reading and writing the record files, hashing. A fixed pool of threads shared by the whole process,
// started on first use, so slow disk work never holds up the GUI thread or a scan's own workers. When the
// process ends, jobs still queued are dropped and jobs still running get a second to end; after that the
// process ends without them, so a read stuck on a mount that stopped answering never keeps it alive. Work
// that must reach the disk (a record being written) is waited for by its owner before the process ends.
namespace spacehound::BlockingIO {

// The number of pool threads (fixed for the life of the process).
[[nodiscard]] unsigned threadCount();

// Queues `job` on the pool. Jobs start in the order queued, as threads come free.
void submit(std::function<void()> job);

// Returns once no job is queued and every pool thread is waiting for one (at once when the pool has not
// started). For a process about to fork without exec: a thread caught finishing a job may hold a lock of the
// allocator, which the child, having no such thread, would wait on forever.
void waitUntilIdle();

// Runs `body` on the pool and hands back its result, or the exception it threw, through the future. A body
// that was started always runs to its end. A body must not wait on another `run`'s future: with every pool
// thread waiting, the awaited body would never start. (`boundedConcurrentMap` is safe there.)
template <class Body>
[[nodiscard]] auto run(Body&& body) -> std::future<std::invoke_result_t<std::decay_t<Body>&>>
{
    using Value = std::invoke_result_t<std::decay_t<Body>&>;
    auto task = std::make_shared<std::packaged_task<Value()>>(std::forward<Body>(body));
    auto result = task->get_future();
    submit([task] { (*task)(); });
    return result;
}

namespace detail {
// Calls `work(i)` for every i below `count`, at most `limit` (at least 1) at a time: the calling thread and
// up to limit - 1 pool threads each take the next index until none is left or `stop` is requested. Returns
// once every call that started has finished; rethrows the first exception a call threw.
void runBounded(
    std::size_t count, int limit, const std::function<void(std::size_t)>& work, std::stop_token stop);
} // namespace detail

} // namespace spacehound::BlockingIO

namespace spacehound {

// Maps `items` through `transform` with at most `limit` transforms running at once (0 or less counts as 1),
// and returns one slot per item, in the order of `items` whatever the order of completion. Once `stop` is
// requested no further item is started; the slots of items never started stay empty, while those already
// running finish and keep their results. The calling thread takes part in the work, so this may be called
// from a pool thread without waiting on the pool.
template <class Item, class Transform>
[[nodiscard]] auto boundedConcurrentMap(const std::vector<Item>& items, int limit, Transform&& transform,
    std::stop_token stop = {}) -> std::vector<std::optional<std::invoke_result_t<Transform&, const Item&>>>
{
    using Value = std::invoke_result_t<Transform&, const Item&>;
    std::vector<std::optional<Value>> results(items.size());
    BlockingIO::detail::runBounded(
        items.size(), limit, [&](std::size_t index) { results[index].emplace(transform(items[index])); },
        std::move(stop));
    return results;
}

// Calls `work(i)` for every i below `count`, at most `limit` at a time, the calling thread taking part: the
// same bounded fan-out for work that leaves its results in place, stopping as the map does.
inline void boundedConcurrentFor(
    std::size_t count, int limit, const std::function<void(std::size_t)>& work, std::stop_token stop = {})
{
    BlockingIO::detail::runBounded(count, limit, work, std::move(stop));
}

} // namespace spacehound
