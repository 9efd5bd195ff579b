#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <latch>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <thread>

#include "SpacehoundCore/BlockingIO.hpp"

namespace spacehound {
namespace {

using namespace std::chrono_literals;
constexpr auto generously = 60s;

// Holds each transform until the test releases it, and counts how many run at once.
class Gate {
public:
    ~Gate() { releaseAll(); }

    int pass(int index)
    {
        std::unique_lock lock(m_mutex);
        ++m_active;
        m_mostActive = std::max(m_mostActive, m_active);
        m_waiting.insert(index);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_all || m_released.count(index) > 0; });
        --m_active;
        return index * 10;
    }

    // The held transforms once there are `count` of them; fewer after the generous wait means a failure.
    std::set<int> waitForHeld(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, generously, [&] { return m_waiting.size() >= count; });
        return m_waiting;
    }

    void release(int index)
    {
        {
            std::lock_guard lock(m_mutex);
            m_waiting.erase(index);
            m_released.insert(index);
        }
        m_changed.notify_all();
    }

    void releaseAll()
    {
        {
            std::lock_guard lock(m_mutex);
            m_all = true;
        }
        m_changed.notify_all();
    }

    int mostActive()
    {
        std::lock_guard lock(m_mutex);
        return m_mostActive;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<int> m_waiting;
    std::set<int> m_released;
    bool m_all = false;
    int m_active = 0;
    int m_mostActive = 0;
};

std::vector<int> indexes(int count)
{
    std::vector<int> items(static_cast<std::size_t>(count));
    std::iota(items.begin(), items.end(), 0);
    return items;
}

TEST(BlockingIO, RunDeliversTheResultOrTheBodysException)
{
    EXPECT_EQ(BlockingIO::run([] { return std::string("measured"); }).get(), "measured");
    auto failing = BlockingIO::run([]() -> int { throw std::runtime_error("disk gone"); });
    EXPECT_THROW(
        try { (void)failing.get(); } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "disk gone");
            throw;
        },
        std::runtime_error);
}

TEST(BlockingIO, TwoRunsProceedAtTheSameTime)
{
    // Each body waits for the other to start, which a serial executor would never do.
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    auto body = [&] {
        std::unique_lock lock(mutex);
        ++started;
        changed.notify_all();
        return changed.wait_for(lock, generously, [&] { return started == 2; });
    };
    auto first = BlockingIO::run(body);
    auto second = BlockingIO::run(body);
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get());
}

TEST(BoundedConcurrentMap, EmptyListGivesEmptyResult)
{
    const auto results = boundedConcurrentMap(std::vector<int> {}, 4, [](int value) { return value; });
    EXPECT_TRUE(results.empty());
}

// The test releases the highest held item each time, so later items finish first; the results must still
// come back in input order, and no more than the limit may ever run at once.
TEST(BoundedConcurrentMap, KeepsTheLimitAndTheInputOrder)
{
    struct Case {
        int items;
        int limit;
        int expectedAtOnce;
    };
    for (const Case& c : { Case { 10, 3, 3 }, Case { 5, 0, 1 }, Case { 4, -2, 1 }, Case { 5, 20, 5 } }) {
        SCOPED_TRACE(testing::Message() << c.items << " items, limit " << c.limit);
        Gate gate;
        auto mapping = std::async(std::launch::async, [&] {
            return boundedConcurrentMap(
                indexes(c.items), c.limit, [&](int index) { return gate.pass(index); });
        });
        for (int remaining = c.items; remaining > 0; --remaining) {
            const auto held
                = gate.waitForHeld(static_cast<std::size_t>(std::min(c.expectedAtOnce, remaining)));
            ASSERT_EQ(held.size(), static_cast<std::size_t>(std::min(c.expectedAtOnce, remaining)));
            gate.release(*held.rbegin());
        }
        ASSERT_EQ(mapping.wait_for(generously), std::future_status::ready);
        const auto results = mapping.get();
        ASSERT_EQ(results.size(), static_cast<std::size_t>(c.items));
        for (int index = 0; index < c.items; ++index)
            EXPECT_EQ(results[static_cast<std::size_t>(index)], index * 10);
        EXPECT_EQ(gate.mostActive(), c.expectedAtOnce);
    }
}

TEST(BoundedConcurrentMap, CancellingStartsNoFurtherItem)
{
    Gate gate;
    std::stop_source stop;
    auto mapping = std::async(std::launch::async, [&] {
        return boundedConcurrentMap(
            indexes(10), 4, [&](int index) { return gate.pass(index); }, stop.get_token());
    });
    ASSERT_EQ(gate.waitForHeld(4), (std::set<int> { 0, 1, 2, 3 }));
    stop.request_stop();
    gate.releaseAll();
    ASSERT_EQ(mapping.wait_for(generously), std::future_status::ready);
    const auto results = mapping.get();
    ASSERT_EQ(results.size(), 10u);
    for (std::size_t index = 0; index < results.size(); ++index)
        EXPECT_EQ(results[index].has_value(), index < 4) << index;
}

TEST(BoundedConcurrentMap, CancelledBeforeStartRunsNothing)
{
    std::stop_source stop;
    stop.request_stop();
    int calls = 0;
    const auto results = boundedConcurrentMap(
        indexes(5), 1, [&](int value) { return ++calls + value; }, stop.get_token());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(results, std::vector<std::optional<int>>(5));
}

// Every pool thread runs a body that maps with the pool: the maps must still finish, since their callers
// do the work the busy pool cannot take.
TEST(BoundedConcurrentMap, FinishesWhenCalledFromEveryPoolThread)
{
    const unsigned threads = BlockingIO::threadCount();
    std::latch allBusy(threads);
    std::vector<std::future<int>> bodies;
    for (unsigned index = 0; index < threads; ++index) {
        bodies.push_back(BlockingIO::run([&] {
            allBusy.arrive_and_wait();
            const auto squares
                = boundedConcurrentMap(indexes(20), 4, [](int value) { return value * value; });
            int sum = 0;
            for (const auto& square : squares)
                sum += square.value_or(-100000);
            return sum;
        }));
    }
    for (auto& body : bodies) {
        ASSERT_EQ(body.wait_for(generously), std::future_status::ready);
        EXPECT_EQ(body.get(), 2470);
    }
}

TEST(BoundedConcurrentMap, PassesOnATransformsException)
{
    auto transform = [](int value) {
        if (value == 3)
            throw std::runtime_error("unreadable");
        return value;
    };
    EXPECT_THROW((void)boundedConcurrentMap(indexes(8), 3, transform), std::runtime_error);
}

// Tests scan in forked children (that drop privileges) after the pool has run jobs in the parent. The child
// has none of the pool's threads: its work must still run, and nothing may wait forever.
TEST(BlockingIO, AForkedChildRunsItsWorkOnAPoolOfItsOwn)
{
    std::vector<std::future<int>> warm;
    for (unsigned index = 0; index < 2 * BlockingIO::threadCount(); ++index)
        warm.push_back(BlockingIO::run([index] { return static_cast<int>(index); }));
    for (auto& job : warm)
        (void)job.get();

    BlockingIO::waitUntilIdle(); // a thread still freeing its finished job would leave the child a held lock
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(60); // a child that hangs ends the test instead of stopping the run
        std::future<int> ran = BlockingIO::run([] { return 7; });
        const auto squares = boundedConcurrentMap(indexes(20), 4, [](int value) { return value * value; });
        int sum = 0;
        for (const auto& square : squares)
            sum += square.value_or(-100000);
        ::_exit(ran.get() == 7 && sum == 2470 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child hung or crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace spacehound
