/*
 * Writes small proc and sys trees through a FakeSystem, reads them back through SamplerReaders and
 * compares the results with figures worked out by hand. The fixture's readers() joins the two: a
 * test writes files first, then asks for readers, and may change a file and ask again to see the
 * effect. The rules for battery details, pressure levels and thermal levels are also called
 * directly as static functions on plain values, so their limits can be tested without files. The
 * last tests go from the stat and executable of a process to its name and to the application
 * bundle it runs from.
 */
#include <gtest/gtest.h>

#include "Platform/RunningApplications.hpp"
#include "SystemMonitor/FakeSystem.hpp"
#include "SystemMonitor/SamplerReaders.hpp"

namespace spacehound {
namespace {

using Platform::PowerSupply;
using Platform::PressureStall;
using Platform::ThermalZone;

// The fake tree is a member, so each test starts with a new one and nothing written by one test
// reaches another.
class SamplerReadersTest : public testing::Test {
protected:
    // Builds new readers from the two root paths at each call. Tests rely on this to change files
    // between two expectations without holding on to an older reader.
    [[nodiscard]] SamplerReaders readers() const
    {
        return SamplerReaders(
            Platform::ProcFileSystem(m_system.proc()), Platform::SysFileSystem(m_system.sys()));
    }

    test::FakeSystem m_system;
};

TEST_F(SamplerReadersTest, ProcessorTicksFoldInterruptsIntoSystemAndWaitsIntoIdle)
{
    // System is 50 + 4 + 6 = 60 and idle is 1000 + 30 = 1030, while nice stays apart as 7 and is
    // not added to user.
    m_system.setCPU(100, 7, 50, 1000, 30, 4, 6);
    EXPECT_EQ(readers().proc().cpuTicks(),
        (Platform::CPUTicks { .user = 100, .system = 60, .idle = 1030, .nice = 7 }));
    // A stat file with no cpu line gives no value at all, not ticks of zero, which a caller could
    // take for a real reading.
    m_system.write("proc/stat", "intr 1 2\n");
    EXPECT_FALSE(readers().proc().cpuTicks());
}

// Only whole hardware disks count: partitions (listed inside their disk, or on their own with a partition
// file), loop and zram devices would count the same bytes twice.
TEST_F(SamplerReadersTest, DiskCountersAddWholeDisksOnly)
{
    // Only vda and nvme0n1 end up in the total: 1000 + 10 = 1010 sectors read and 2000 + 20 = 2020
    // written, at 512 bytes a sector.
    m_system.setBlockDevice("vda", 1000, 2000);
    m_system.setBlockDevice("nvme0n1", 10, 20);
    m_system.write("sys/block/vda/vda1/stat", test::FakeSystem::statOfBlockDevice(900, 1900));
    m_system.write("sys/block/vda/vda1/partition", "1\n");
    // This partition sits at the top level like a disk, so its partition file is the only thing
    // that tells it apart. Counting it would add 5000 to both sums.
    m_system.setBlockDevice("sdb1", 5000, 5000);
    m_system.write("sys/block/sdb1/partition", "1\n");
    m_system.setBlockDevice("loop0", 7000, 7000, false);
    m_system.setBlockDevice("zram0", 8000, 8000, false);
    // A device whose stat cannot be parsed is left out, and the other disks still give a total.
    m_system.setBlockDevice("broken", 1, 1);
    m_system.write("sys/block/broken/stat", "garbage\n");
    EXPECT_EQ(
        readers().diskCounters(), (DiskCounters { .bytesRead = 1010 * 512, .bytesWritten = 2020 * 512 }));
}

TEST_F(SamplerReadersTest, NetworkCountersSkipLoopback)
{
    // Loopback is the flag bit 0x8, which is set in 0x9 and 0x49 but not in 0x1003. An interface
    // without flags still counts, so bytes in are 84971572 + 1000 = 84972572 and bytes out 102860
    // + 2000 = 104860.
    m_system.setNetwork({
        { "lo", 3367, 3367, "0x9" }, { "eth0", 84971572, 102860, "0x1003" },
        { "wlan0", 1000, 2000, std::nullopt }, { "lo2", 50, 50, "0x49" }, // a second loopback device
    });
    EXPECT_EQ(readers().networkCounters(), (NetworkCounters { .bytesIn = 84972572, .bytesOut = 104860 }));
    // Without flags to read, loopback is known by its name.
    m_system.setNetwork({ { "lo", 10, 10, std::nullopt }, { "eth0", 1, 2, std::nullopt } });
    // Text that is no number must act like a missing flags file, so that lo is still skipped and
    // eth0 still counted.
    m_system.write("sys/class/net/lo/flags", "unreadable");
    EXPECT_EQ(readers().networkCounters(), (NetworkCounters { .bytesIn = 1, .bytesOut = 2 }));
}

TEST_F(SamplerReadersTest, PressureLevelsFromStallAverages)
{
    // The first number is the "some" average and the second the "full" one. From 10 up, "some"
    // gives a warning and "full" makes it critical; 9.99 is still below either limit, and "some"
    // at 80 alone stays a warning.
    struct Case {
        std::optional<PressureStall> stall;
        MemoryPressure expected;
    };
    for (const auto& c : std::vector<Case> {
             { std::nullopt, MemoryPressure::normal },
             { PressureStall { 0, 0 }, MemoryPressure::normal },
             { PressureStall { 9.99, 9.99 }, MemoryPressure::normal },
             { PressureStall { 10, 0 }, MemoryPressure::warning },
             { PressureStall { 80, 9.99 }, MemoryPressure::warning },
             { PressureStall { 10, 10 }, MemoryPressure::critical },
         }) {
        // A case without a stall prints -1 for both averages, which no real average can be, so a
        // failure message shows which case it was.
        EXPECT_EQ(SamplerReaders::pressureLevel(c.stall), c.expected)
            << (c.stall ? c.stall->someAverage10 : -1) << " " << (c.stall ? c.stall->fullAverage10 : -1);
    }
    EXPECT_EQ(readers().memoryPressure(), MemoryPressure::normal); // no file
    // Only the avg10 figures are used. 12.50 is past the limit of 10 for "some" and 2.25 is below
    // it for "full", hence a warning.
    m_system.write("proc/pressure/memory",
        "some avg10=12.50 avg60=3.00 avg300=1.00 total=100\n"
        "full avg10=2.25 avg60=0.00 avg300=0.00 total=10\n");
    EXPECT_EQ(readers().proc().memoryPressure(), (PressureStall { 12.5, 2.25 }));
    EXPECT_EQ(readers().memoryPressure(), MemoryPressure::warning);
}

// Builds a supply from just the attributes a case is about. The map is taken by value so that it
// can be added to and then moved into the result.
PowerSupply battery(std::map<std::string, std::string, std::less<>> attributes)
{
    // emplace leaves an existing key alone, so a case could pass a type of its own.
    attributes.emplace("type", "Battery");
    return { "BAT0", std::move(attributes) };
}

TEST(BatteryInfo, FromPowerSupplyAttributes)
{
    struct Case {
        const char* what;
        PowerSupply supply;
        BatteryInfo expected;
    };
    // Times come in seconds and leave in minutes: 3600 gives 60, and 90 gives 2 since part of a
    // minute is not cut off. A charging battery uses the time to full and ignores the 5000 to
    // empty. Without a capacity, percent comes from energy or charge and is kept within 0 to 100.
    // Health is full over design, 45000 / 50000 = 0.9, while 5200 / 5000 is held at 1.0 and a
    // missing design leaves it unset.
    const std::vector<Case> cases {
        { "capacity",
            battery({ { "capacity", "57" }, { "status", "Discharging" }, { "time_to_empty_now", "3600" } }),
            { .percent = 57, .minutesRemaining = 60 } },
        { "nothing known", battery({}), { .percent = 0 } },
        { "energy above full", battery({ { "energy_now", "60000" }, { "energy_full", "50000" } }),
            { .percent = 100 } },
        { "negative charge", battery({ { "charge_now", "-5" }, { "charge_full", "50" } }), { .percent = 0 } },
        { "charging",
            battery({ { "capacity", "80" }, { "status", "Charging" }, { "time_to_full_now", "90" },
                { "time_to_empty_now", "5000" } }),
            { .percent = 80, .isCharging = true, .minutesRemaining = 2 } },
        { "time to empty of 0", battery({ { "capacity", "50" }, { "time_to_empty_now", "0" } }),
            { .percent = 50 } },
        { "health",
            battery({ { "capacity", "50" }, { "cycle_count", "321" }, { "energy_full", "45000" },
                { "energy_full_design", "50000" } }),
            { .percent = 50, .cycleCount = 321, .health = 0.9 } },
        { "health capped",
            battery({ { "capacity", "50" }, { "charge_full", "5200" }, { "charge_full_design", "5000" } }),
            { .percent = 50, .health = 1.0 } },
        { "no design", battery({ { "capacity", "50" }, { "energy_full", "45000" }, { "cycle_count", "3" } }),
            { .percent = 50, .cycleCount = 3 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SamplerReaders::batteryInfo(c.supply, false), c.expected) << c.what;
    // The quotient is 45, but health is a share and stops at 1.
    EXPECT_EQ(SamplerReaders::health(45, 1), 1.0);
    // A design of zero must give 0, not the NaN of 0 / 0, which would compare unequal to
    // everything.
    EXPECT_EQ(SamplerReaders::health(0, 0), 0.0);
}

TEST_F(SamplerReadersTest, BatteryIsTheFirstSystemBattery)
{
    EXPECT_FALSE(readers().battery());
    m_system.write("sys/class/power_supply/AC/type", "Mains\n");
    m_system.write("sys/class/power_supply/AC/online", "1\n");
    // This battery comes before BAT1 in the tree and has the right type; its scope of Device is
    // what rules it out.
    m_system.write("sys/class/power_supply/hidpp_battery_0/type", "Battery\n");
    m_system.write("sys/class/power_supply/hidpp_battery_0/scope", "Device\n");
    m_system.write("sys/class/power_supply/hidpp_battery_0/capacity", "5\n");
    EXPECT_FALSE(readers().battery()) << "a mouse's battery is not the machine's";
    m_system.write("sys/class/power_supply/BAT1/type", "Battery\n");
    m_system.write("sys/class/power_supply/BAT1/capacity", "64\n");
    m_system.write("sys/class/power_supply/BAT1/status", "Full\n");
    // The mains supply being online sets onACPower. A status of Full does not count as charging,
    // so isCharging keeps its default.
    EXPECT_EQ(readers().battery(), (BatteryInfo { .percent = 64, .onACPower = true }));
    // Only the mains file changes here, which shows that onACPower comes from that supply and not
    // from the battery's own status.
    m_system.write("sys/class/power_supply/AC/online", "0\n");
    EXPECT_EQ(readers().battery(), (BatteryInfo { .percent = 64 }));
}

TEST(ThermalLevel, HighestTripPointReached)
{
    // Temperatures are thousandths of a degree Celsius, as in the kernel's thermal files: 45000 is
    // 45 degrees, below the three trip points of this zone.
    const ThermalZone cool { 45000, { { "passive", 80000 }, { "hot", 95000 }, { "critical", 105000 } } };
    const ThermalZone warm { 85000, { { "active", 50000 }, { "passive", 80000 }, { "critical", 105000 } } };
    const ThermalZone hot { 99000, { { "hot", 95000 }, { "critical", 105000 } } };
    // Trip points at or below zero are ignored. Taken as they stand, 30000 would be past both and
    // an idle machine would be reported as critical.
    const ThermalZone disabledTrip { 30000, { { "passive", 0 }, { "critical", -273000 } } };
    const ThermalZone noTemperature { std::nullopt, { { "critical", 1 } } };
    EXPECT_EQ(SamplerReaders::thermalLevel({}), ThermalLevel::nominal);
    EXPECT_EQ(SamplerReaders::thermalLevel({ cool, disabledTrip, noTemperature }), ThermalLevel::nominal);
    EXPECT_EQ(SamplerReaders::thermalLevel({ cool, warm }), ThermalLevel::fair);
    // The worst zone decides, wherever it is in the list: hot gives serious and warm gives fair.
    EXPECT_EQ(SamplerReaders::thermalLevel({ hot, warm }), ThermalLevel::serious);
    // Reaching a trip point exactly is enough; the temperature need not go beyond it.
    EXPECT_EQ(
        SamplerReaders::thermalLevel({ { 105000, { { "critical", 105000 } } } }), ThermalLevel::critical);
    EXPECT_EQ(title(ThermalLevel::serious), "Serious");
    // A state number without a level falls back to nominal, whereas an unknown raw name gives no
    // level. Raw names are matched by case, so the title form "Fair" is not one.
    EXPECT_EQ(thermalLevelFromState(7), ThermalLevel::nominal);
    EXPECT_EQ(thermalLevelFromRaw("Fair"), std::nullopt);
}

TEST_F(SamplerReadersTest, ThermalZonesAreReadWithTheirTripPoints)
{
    m_system.write("sys/class/thermal/thermal_zone0/temp", "97000\n");
    m_system.write("sys/class/thermal/thermal_zone0/trip_point_0_type", "hot\n");
    m_system.write("sys/class/thermal/thermal_zone0/trip_point_0_temp", "95000\n");
    m_system.write("sys/class/thermal/thermal_zone0/trip_point_1_type", "critical\n");
    m_system.write("sys/class/thermal/thermal_zone0/trip_point_1_temp", "105000\n");
    // A cooling device lies in the same directory as the zones and must not be listed as one.
    m_system.write("sys/class/thermal/cooling_device0/type", "Processor\n");
    EXPECT_EQ(readers().sys().thermalZones(),
        (std::vector<ThermalZone> { { 97000, { { "hot", 95000 }, { "critical", 105000 } } } }));
    // 97000 is past the hot point at 95000 but short of the critical one at 105000.
    EXPECT_EQ(readers().thermalLevel(), ThermalLevel::serious);
}

// The kernel's name may hold spaces and parentheses, so it runs from the first "(" to the last ")".
TEST_F(SamplerReadersTest, ProcessStatWithAnAwkwardName)
{
    m_system.setProcess({ .pid = 42,
        .name = "my (odd) ) name",
        .userTicks = 250,
        .systemTicks = 50,
        .startTicks = 777,
        .residentPages = 2048 });
    EXPECT_EQ(readers().proc().processStat(42), (Platform::ProcessStat { "my (odd) ) name", 250, 50, 777 }));
    EXPECT_EQ(readers().proc().privateResidentBytes(42), 2048 * test::FakeSystem::pageSize());
    // The name is complete here but the fields after it run out before the processor times, so
    // there is no result instead of one filled with zeros. A pid without a directory gives the
    // same answer.
    m_system.write("proc/43/stat", "43 (cut short) S 1 1");
    EXPECT_FALSE(readers().proc().processStat(43));
    EXPECT_FALSE(readers().proc().processStat(44));
}

TEST_F(SamplerReadersTest, ExecutableNames)
{
    struct Case {
        const char* target;
        std::optional<std::string> expected;
    };
    pid_t pid = 100;
    // The kernel adds " (deleted)" to the link of a removed executable, and it is stripped only at
    // the very end of the path. A trailing slash does not make the name empty, but the root alone
    // has no name to give.
    for (const auto& c : std::vector<Case> {
             { "/usr/bin/python3.11", "python3.11" },
             { "/opt/Tool (deleted)", "Tool" },
             { "/opt/name with (deleted) inside", "name with (deleted) inside" },
             { "/opt/folder/", "folder" },
             { "/", std::nullopt },
         }) {
        // Raising the pid before use gives each case a process of its own, so no link left by the
        // previous case can be read.
        m_system.setProcess({ .pid = ++pid, .name = "x", .executable = c.target });
        EXPECT_EQ(readers().executableName(pid), c.expected) << c.target;
    }
    m_system.setProcess({ .pid = ++pid, .name = "kworker/0:1" });
    EXPECT_FALSE(readers().executableName(pid)) << "a kernel thread has no executable";
}

TEST_F(SamplerReadersTest, RunningApplicationsAreProcessesInsideBundles)
{
    m_system.setProcess(
        { .pid = 10, .name = "Editor", .executable = "/Applications/Editor.app/Contents/MacOS/Editor" });
    // This path lies inside both bundles and the innermost one wins, giving Render and not Editor.
    // The deleted suffix does not get in the way.
    m_system.setProcess({ .pid = 11,
        .name = "helper",
        .executable = "/Applications/Editor.app/Contents/Helpers/Render.app/render (deleted)" });
    // The bundle's path is a prefix of this one as text, but the next character is not a slash, so
    // the process is outside the bundle.
    m_system.setProcess(
        { .pid = 12, .name = "editor-bak", .executable = "/Applications/Editor.app.bak/Editor" });
    m_system.setProcess({ .pid = 13, .name = "bash", .executable = "/usr/bin/bash" });
    m_system.setProcess({ .pid = 14, .name = "kthreadd" });
    const std::vector<Platform::ApplicationBundle> bundles {
        { "/Applications/Editor.app", "Editor", "com.example.editor" },
        { "/Applications/Editor.app/Contents/Helpers/Render.app", "Render", std::nullopt },
    };
    const Platform::ProcFileSystem proc(m_system.proc());
    // Names and identifiers come from the bundles, not from the processes: pid 11 is called
    // "helper" but is listed as Render, with no identifier since its bundle has none.
    EXPECT_EQ(Platform::runningApplications(proc, bundles),
        (std::vector<Platform::RunningApplication> {
            { 10, "Editor", "com.example.editor" }, { 11, "Render", std::nullopt } }));
    EXPECT_TRUE(Platform::runningApplications(proc, {}).empty());
}

} // namespace
} // namespace spacehound
