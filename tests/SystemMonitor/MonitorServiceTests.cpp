#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "SystemMonitor/FakeSystem.hpp"
#include "SystemMonitor/MonitorService.hpp"

namespace spacehound {
namespace {

using namespace std::chrono_literals;
using Point = MonitorService::AppUsagePoint;

// Three processes of one application (two copies and a helper) and one process of no application.
class MonitorServiceTest : public testing::Test {
protected:
    MonitorServiceTest()
    {
        m_system.setCPU(100, 0, 100, 1000);
        for (const pid_t pid : { 10, 11, 12, 13 })
            m_system.setProcess({ .pid = pid,
                .name = "p" + std::to_string(pid),
                .residentPages = static_cast<std::uint64_t>(pid) });
    }

    // Counts the readings taken, and gives every reading a date one second after the previous one.
    [[nodiscard]] SamplerSources sources()
    {
        SamplerSources sources = m_system.sources([this] {
            ++m_readings;
            return std::vector<Platform::RunningApplication> { { 10, "Editor", "com.example.editor" },
                { 11, "Editor", "com.example.editor" }, { 12, "Editor Helper", "com.example.editor" } };
        });
        sources.clock = [this] { return Date { static_cast<double>(++m_seconds) }; };
        return sources;
    }

    test::FakeSystem m_system;
    std::atomic<int> m_readings = 0;
    std::atomic<int> m_seconds = 0;
};

TEST_F(MonitorServiceTest, ProcessesOfOneApplicationMakeOneSummedPoint)
{
    MonitorService service(3600, sources());
    (void)service.sample();
    const auto ticks = static_cast<std::uint64_t>(Platform::ProcFileSystem::ticksPerSecond());
    m_system.setProcess({ .pid = 10, .name = "p10", .userTicks = ticks / 2, .residentPages = 10 });
    m_system.setProcess({ .pid = 12, .name = "p12", .userTicks = ticks / 4, .residentPages = 12 });
    m_system.setProcess({ .pid = 13, .name = "p13", .userTicks = ticks, .residentPages = 13 });
    (void)service.sample();
    EXPECT_EQ(service.history("com.example.editor"),
        (std::vector<Point> { { Date { 1 }, 0, 33 * test::FakeSystem::pageSize() },
            { Date { 2 }, 75, 33 * test::FakeSystem::pageSize() } }));
    EXPECT_TRUE(service.history("p13").empty());
    EXPECT_TRUE(service.history("com.example.unknown").empty());
}

TEST_F(MonitorServiceTest, HistoryKeepsTheLastPointsUpToTheLimit)
{
    MonitorService three(3, sources());
    for (int reading = 0; reading < 4; ++reading)
        (void)three.sample();
    const auto kept = three.history("com.example.editor");
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.front().date, Date { 2 });
    EXPECT_EQ(kept.back().date, Date { 4 });

    MonitorService none(0, sources());
    (void)none.sample();
    EXPECT_TRUE(none.history("com.example.editor").empty());
}

// The consumer waits until the producer has taken several readings before it takes any: it still gets
// every one, in order.
TEST_F(MonitorServiceTest, SlowConsumerGetsEveryReadingInOrder)
{
    MonitorService service(3600, sources());
    auto stream = service.samples(0ms);
    auto first = stream.next();
    ASSERT_TRUE(first);
    std::vector<double> dates { first->date.secondsSince1970 };
    // Let the producer run ahead; it yields without waiting for the consumer.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (m_readings < 20 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_GE(m_readings, 20);
    for (int index = 0; index < 19; ++index) {
        const auto reading = stream.next();
        ASSERT_TRUE(reading);
        dates.push_back(reading->date.secondsSince1970);
    }
    for (std::size_t index = 0; index < dates.size(); ++index)
        EXPECT_EQ(dates[index], static_cast<double>(index + 1));
}

TEST_F(MonitorServiceTest, CancellingTheConsumerStopsTheReadings)
{
    MonitorService service(3600, sources());
    auto stream = service.samples(0ms);
    ASSERT_TRUE(stream.next());
    ASSERT_TRUE(stream.next());
    stream.cancel();
    EXPECT_FALSE(stream.next());
    const int taken = m_readings;
    EXPECT_EQ(service.history("com.example.editor").size(), static_cast<std::size_t>(taken));
    // With the producer gone, only these readings add points.
    for (int reading = 0; reading < 50; ++reading)
        (void)service.sample();
    EXPECT_EQ(m_readings, taken + 50);
    EXPECT_EQ(service.history("com.example.editor").size(), static_cast<std::size_t>(taken + 50));
}

TEST_F(MonitorServiceTest, StopRequestedWhileWaitingEndsTheStream)
{
    MonitorService service(3600, sources());
    auto stream = service.samples(1h);
    ASSERT_TRUE(stream.next()); // the first reading comes at once; the next would come in an hour
    std::stop_source stop;
    std::thread stopper([&] { stop.request_stop(); });
    EXPECT_FALSE(stream.next(stop.get_token()));
    stopper.join();
    EXPECT_FALSE(stream.next());
    EXPECT_EQ(m_readings, 1);
}

} // namespace
} // namespace spacehound
