/*
 * Takes readings from a SystemSampler over a fake machine whose files and clock the tests move by
 * hand, then checks the figures in each SystemSample. The sampler remembers the reading before, so
 * rates need two calls to sample(): the first sets the base, the test changes counters and time,
 * and the second is measured against it. The argument of sample() limits the length of the top
 * lists. The last test runs the same steps on the real machine, where it can only check ranges and
 * relations.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "SystemMonitor/FakeSystem.hpp"
#include "SystemMonitor/SystemSampler.hpp"

namespace spacehound {
namespace {

using Process = test::FakeSystem::Process;

// Ticks of the fake /proc are the kernel's clock ticks.
double secondsOfTicks(std::uint64_t ticks)
{
    // Converts with the rate the reader itself reports, so the expected percentages hold on a
    // machine with another tick rate.
    return static_cast<double>(ticks) / static_cast<double>(Platform::ProcFileSystem::ticksPerSecond());
}

// Sets up the base state that the tests measure from: processor ticks, memory, one disk, one
// network interface and two processes. Changing a number here changes the expected differences
// below.
class SystemSamplerTest : public testing::Test {
protected:
    SystemSamplerTest()
    {
        m_system.setCPU(1000, 0, 500, 8000);
        m_system.write("proc/meminfo",
            "MemTotal:       16000000 kB\nMemFree:         2000000 kB\n"
            "MemAvailable:    6000000 kB\nUnevictable:        1000 kB\n"
            "SUnreclaim:        30000 kB\nKernelStack:        4000 kB\n"
            "PageTables:        5000 kB\nSwapTotal:       2000000 kB\n"
            "SwapFree:        1500000 kB\nZswap:              7000 kB\n");
        m_system.write("sys/block/zram0/mm_stat", "4096000 1024000 2048000 0 2048000 0 0 0 0\n");
        m_system.setBlockDevice("vda", 1000, 2000);
        m_system.setNetwork({ { "lo", 1, 1, "0x9" }, { "eth0", 5000, 6000, "0x1003" } });
        m_system.setProcess({ .pid = 1, .name = "init", .userTicks = 100, .residentPages = 4000 });
        m_system.setProcess({ .pid = 20, .name = "shell", .userTicks = 300, .residentPages = 1000 });
    }

    test::FakeSystem m_system;
};

TEST_F(SystemSamplerTest, FirstReadingHasNoRatesButCurrentFigures)
{
    // A new sampler has nothing to compare with, so what depends on a difference must be 0, while
    // memory and the process lists are already filled.
    SystemSampler sampler(m_system.sources());
    const SystemSample reading = sampler.sample(8);
    EXPECT_EQ(reading.date, Date { 1'700'000'000 });
    EXPECT_EQ(reading.cpuUsage, 0);
    EXPECT_EQ(reading.diskReadPerSecond, 0);
    EXPECT_EQ(reading.networkOutPerSecond, 0);
    // Processes at 0 percent are still listed, since the list is limited by count and not by use.
    ASSERT_EQ(reading.topByCPU.size(), 2u);
    EXPECT_EQ(reading.topByCPU[0].cpuPercent, 0);
    EXPECT_EQ(reading.topByCPU[1].cpuPercent, 0);
    EXPECT_EQ(reading.memoryTotal, 16000000ull * 1024);
    // Used is total less available, 16000000 - 6000000 kB. Taking MemFree instead would count
    // reclaimable cache as used and give 14000000.
    EXPECT_EQ(reading.memoryUsed, 10000000ull * 1024);
    // The sum of Unevictable, SUnreclaim, KernelStack and PageTables: 1000 + 30000 + 4000 + 5000
    // kB.
    EXPECT_EQ(reading.memoryWired, 40000ull * 1024);
    // Zswap is in kB, but the zram figure, third in mm_stat, is already in bytes and must not be
    // multiplied by 1024.
    EXPECT_EQ(reading.memoryCompressed, 7000ull * 1024 + 2048000);
    EXPECT_EQ(reading.swapUsed, 500000ull * 1024);
    EXPECT_EQ(reading.pressure, MemoryPressure::normal);
    EXPECT_FALSE(reading.battery);
    EXPECT_EQ(reading.thermal, ThermalLevel::nominal);
    EXPECT_TRUE(reading.apps.empty());
}

TEST_F(SystemSamplerTest, LaterReadingsMeasureSinceThePreviousOne)
{
    SystemSampler sampler(m_system.sources());
    (void)sampler.sample(8);
    // Two seconds on: 300 user, 100 nice, 100 system and 500 idle ticks more, with the 32-bit tick
    // counters wrapping past 2^32 on the way.
    m_system.setCPU(1000 + 300 + (1ull << 32), 100, 500 + 100, 8000 + 500);
    // 4000 sectors of 512 bytes over two seconds make 1024000 bytes read a second, and 8 sectors
    // make 2048 written.
    m_system.setBlockDevice("vda", 1000 + 4000, 2000 + 8);
    // Loopback rises by 899 both ways and must not show: eth0 alone gives 1000 / 2 = 500 in and
    // 300 / 2 = 150 out.
    m_system.setNetwork({ { "lo", 900, 900, "0x9" }, { "eth0", 5000 + 1000, 6000 + 300, "0x1003" } });
    const auto ticks = Platform::ProcFileSystem::ticksPerSecond();
    m_system.setProcess({ .pid = 20,
        .name = "shell",
        .userTicks = 300 + ticks,
        .systemTicks = ticks / 2,
        .residentPages = 1000 });
    m_system.setNow(1'700'000'002);
    const SystemSample reading = sampler.sample(8);
    EXPECT_DOUBLE_EQ(reading.cpuUsage, 0.5);
    EXPECT_DOUBLE_EQ(reading.cpuUser, 0.4);
    EXPECT_DOUBLE_EQ(reading.cpuSystem, 0.1);
    EXPECT_DOUBLE_EQ(reading.diskReadPerSecond, 4000.0 * 512 / 2);
    EXPECT_DOUBLE_EQ(reading.diskWritePerSecond, 8.0 * 512 / 2);
    EXPECT_DOUBLE_EQ(reading.networkInPerSecond, 500);
    EXPECT_DOUBLE_EQ(reading.networkOutPerSecond, 150);
    ASSERT_FALSE(reading.topByCPU.empty());
    EXPECT_EQ(reading.topByCPU[0].pid, 20);
    // At 100 ticks a second this is 150 ticks, or 1.5 seconds of work in 2 seconds, so 75 percent.
    // The scale is one processor at 100, not the whole machine. The halved ticks are written as
    // above so that integer division rounds the same way.
    EXPECT_DOUBLE_EQ(reading.topByCPU[0].cpuPercent, secondsOfTicks(ticks + ticks / 2) / 2 * 100);
}

TEST_F(SystemSamplerTest, ClockSetBackOrCountersGoingDownGiveZeroRatesAndANewBase)
{
    SystemSampler sampler(m_system.sources());
    (void)sampler.sample(8);
    // 1000 user and 1000 idle ticks more: processor usage is a share of ticks, so it needs no
    // elapsed time.
    m_system.setCPU(2000, 0, 500, 9000);
    m_system.setBlockDevice("vda", 5000, 5000);
    m_system.setProcess({ .pid = 20, .name = "shell", .userTicks = 900 });
    // A thousand seconds before the first reading. The elapsed time is negative, and dividing by
    // it would turn growing counters into negative rates.
    m_system.setNow(1'699'999'000);
    const SystemSample back = sampler.sample(8);
    EXPECT_EQ(back.diskReadPerSecond, 0);
    EXPECT_EQ(back.diskWritePerSecond, 0);
    EXPECT_EQ(back.topByCPU[0].cpuPercent, 0);
    EXPECT_GT(back.cpuUsage, 0) << "tick shares do not depend on the clock";

    // Measured from the readings just taken, not the first ones.
    m_system.setBlockDevice("vda", 5000 + 100, 4000); // the write total went down: both disk rates are 0
    // Network rates are judged apart from the disk's: 10 and 20 bytes in one second are reported
    // although the disk rates are dropped. The base is still the 5000 and 6000 of the constructor,
    // as the network did not change before.
    m_system.setNetwork({ { "eth0", 5000 + 10, 6000 + 20, "0x1003" } });
    m_system.setNow(1'699'999'001);
    const SystemSample after = sampler.sample(8);
    EXPECT_EQ(after.diskReadPerSecond, 0);
    EXPECT_EQ(after.diskWritePerSecond, 0);
    EXPECT_EQ(after.networkInPerSecond, 10);
    EXPECT_EQ(after.networkOutPerSecond, 20);

    // The reading with the dropped rates still became the base, so 2 and 4 sectors are counted
    // from 5100 and 4000.
    m_system.setBlockDevice("vda", 5100 + 2, 4000 + 4);
    m_system.setNow(1'699'999'002);
    const SystemSample next = sampler.sample(8);
    EXPECT_EQ(next.diskReadPerSecond, 2 * 512);
    EXPECT_EQ(next.diskWritePerSecond, 4 * 512);
}

TEST_F(SystemSamplerTest, TopListsAreStableAndBounded)
{
    m_system.setProcess({ .pid = 30, .name = "a", .residentPages = 1000 });
    m_system.setProcess({ .pid = 31, .name = "b", .residentPages = 5000 });
    // Pid 0 gets more ticks and pages than the others, so it would lead the lists if it were not
    // left out.
    m_system.write("proc/0/stat", "0 (swapper) S 0 0 0 0 -1 0 0 0 0 0 9999 0 0 0 20 0 1 0 0 0 0\n");
    m_system.write("proc/0/statm", "9999999 9999999 0 0 0 0 0\n");
    // Its stat file stays and only statm goes, so the process is found but cannot be read in full.
    // It is left out of both lists and the reading goes on.
    m_system.setProcess({ .pid = 32, .name = "gone" });
    ::unlink((m_system.proc() + "/32/statm").c_str()); // ended between the listing and its reading
    SystemSampler sampler(m_system.sources());
    const auto pids = [](const std::vector<ProcessSample>& list) {
        std::vector<std::int32_t> result;
        for (const auto& process : list)
            result.push_back(process.pid);
        return result;
    };
    const SystemSample all = sampler.sample(10);
    EXPECT_EQ(pids(all.topByCPU), (std::vector<std::int32_t> { 1, 20, 30, 31 })) << "all at 0, in list order";
    // Pids 20 and 30 both hold 1000 pages and keep the order of the listing; an unstable sort
    // could swap them from one reading to the next.
    EXPECT_EQ(pids(all.topByMemory), (std::vector<std::int32_t> { 31, 1, 20, 30 }));
    EXPECT_EQ(pids(sampler.sample(2).topByMemory), (std::vector<std::int32_t> { 31, 1 }));
    // A limit of 0 gives empty lists and is not taken as no limit.
    const SystemSample none = sampler.sample(0);
    EXPECT_TRUE(none.topByCPU.empty());
    EXPECT_TRUE(none.topByMemory.empty());
}

// A pid given to a new process (another start time) is a new process: its time is not compared with the
// old one's.
TEST_F(SystemSamplerTest, ReusedPidStartsFromZero)
{
    SystemSampler sampler(m_system.sources());
    (void)sampler.sample(8);
    // Compared by pid alone, this would be 5000 - 300 = 4700 ticks in one second, a large false
    // peak for a process that has only just been seen.
    m_system.setProcess({ .pid = 20, .name = "other", .userTicks = 5000, .startTicks = 99999 });
    m_system.setNow(1'700'000'001);
    const SystemSample reading = sampler.sample(8);
    for (const auto& process : reading.topByCPU)
        EXPECT_EQ(process.cpuPercent, 0) << process.name;
}

TEST_F(SystemSamplerTest, ProcessNamesAndApplications)
{
    // The kernel keeps 15 bytes of a name: a 15-byte name may have been cut from the executable's.
    m_system.setProcess(
        { .pid = 40, .name = "gnome-shell-cal", .executable = "/usr/libexec/gnome-shell-calendar-server" });
    // At 14 bytes this name cannot have been cut, so it is kept although the executable's name
    // begins with it.
    m_system.setProcess({ .pid = 41, .name = "abcdefghijklmn", .executable = "/usr/bin/abcdefghijklmnop" });
    // This name has the full 15 bytes, but the executable's name does not begin with it. The
    // process chose it for itself, and it must not be replaced by "firefox".
    m_system.setProcess({ .pid = 42, .name = "Web Content xyz", .executable = "/usr/lib/firefox/firefox" });
    m_system.setProcess({ .pid = 43, .name = "" });
    // The byte 0xFF cannot occur in UTF-8. It comes out as the replacement character U+FFFD, so
    // names in a sample are valid text.
    m_system.setProcess({ .pid = 44, .name = "bad\xff name" });
    m_system.setProcess({ .pid = 45, .name = "editor", .residentPages = 10 });
    m_system.setProcess({ .pid = 46, .name = "editor-helper", .residentPages = 20 });
    // The list of running applications is passed in as a function. Pid 46 has an identifier but no
    // application name, so it keeps the name of its process.
    SystemSampler sampler(m_system.sources([] {
        return std::vector<Platform::RunningApplication> { { 45, "Editor", "com.example.editor" },
            { 46, std::nullopt, "com.example.editor" } };
    }));
    // The limit is well above the number of processes, so the lookups by pid below find them all.
    const SystemSample reading = sampler.sample(100);
    std::map<std::int32_t, ProcessSample> byPid;
    for (const auto& process : reading.topByCPU)
        byPid[process.pid] = process;
    EXPECT_EQ(byPid[40].name, "gnome-shell-calendar-server");
    EXPECT_EQ(byPid[41].name, "abcdefghijklmn");
    EXPECT_EQ(byPid[42].name, "Web Content xyz");
    EXPECT_EQ(byPid[43].name, "pid 43");
    EXPECT_EQ(byPid[44].name, "bad\xEF\xBF\xBD name");
    EXPECT_EQ(byPid[45].name, "Editor");
    EXPECT_EQ(byPid[46].name, "editor-helper");
    EXPECT_EQ(byPid[1].bundleIdentifier, std::nullopt);
    ASSERT_EQ(reading.apps.size(), 2u);
    EXPECT_EQ(reading.apps[0],
        (ProcessSample { 45, "Editor", 0, 10 * test::FakeSystem::pageSize(), "com.example.editor" }));
    // Pid 46 holds 20 pages against 10 but comes second, so the applications are not ordered by
    // memory.
    EXPECT_EQ(reading.apps[1].pid, 46);
}

// The real machine: this process shows up with its processor time and memory, and the memory figures are
// consistent with each other.
TEST(SystemSamplerLive, ReadsThisMachine)
{
    SystemSampler sampler;
    (void)sampler.sample(8);
    // Use a little processor time so that this process has some to show (the kernel counts in ticks).
    const auto cpuSeconds = [] {
        // This clock runs only while the process itself is using a processor. The loop below
        // therefore burns a tenth of a second of work however busy the machine is, and not just a
        // tenth of a second of waiting.
        timespec time {};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    };
    const double start = cpuSeconds();
    // Being volatile, the counter has to be written on each pass, so the compiler cannot drop the
    // work.
    volatile std::uint64_t spin = 0;
    while (cpuSeconds() - start < 0.1)
        spin = spin + 1;
    // The limit is far above a usual number of processes, so this one cannot be cut from the list
    // for being less busy than others.
    const SystemSample reading = sampler.sample(1000000);

    const auto self = std::find_if(reading.topByCPU.begin(), reading.topByCPU.end(),
        [](const ProcessSample& process) { return process.pid == ::getpid(); });
    // Stops the test here if the process is not listed, since the lines below read through the
    // iterator.
    ASSERT_NE(self, reading.topByCPU.end());
    EXPECT_GT(self->cpuPercent, 0);
    EXPECT_GT(self->memoryBytes, 0u);
    // The kernel's copy would be "SystemMonitorTe", so the full name proves that the executable
    // was looked up. It also ties this test to the name of the test program.
    EXPECT_EQ(self->name, "SystemMonitorTests")
        << "the executable's name, of which the kernel keeps 15 bytes";
    EXPECT_GT(reading.memoryTotal, 0u);
    EXPECT_GT(reading.memoryUsed, 0u);
    EXPECT_LE(reading.memoryUsed, reading.memoryTotal);
    EXPECT_LE(reading.memoryWired, reading.memoryUsed);
    EXPECT_LE(reading.memoryCompressed, reading.memoryTotal);
    EXPECT_GE(reading.cpuUsage, 0);
    EXPECT_LE(reading.cpuUsage, 1);
    // The three shares are separate floating-point results, so their sum is compared with a small
    // tolerance.
    EXPECT_NEAR(reading.cpuUsage, reading.cpuUser + reading.cpuSystem, 1e-9);
    EXPECT_EQ(std::count_if(reading.topByCPU.begin(), reading.topByCPU.end(),
                  [](const ProcessSample& process) { return process.pid <= 0; }),
        0);
}

} // namespace
} // namespace spacehound
