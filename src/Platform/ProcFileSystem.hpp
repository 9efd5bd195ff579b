#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spacehound::Platform {

// The processor tick counters of /proc/stat's "cpu" line, folded into the four the sampler keeps: irq and
// softirq count as system time, iowait as idle; guest time is already inside user and nice.
struct CPUTicks {
    std::uint64_t user = 0;
    std::uint64_t system = 0;
    std::uint64_t idle = 0;
    std::uint64_t nice = 0;

    friend bool operator==(const CPUTicks&, const CPUTicks&) = default;
};

// The 10-second averages of /proc/pressure/memory: the share of time (percent) in which some task, or
// every task, waited for memory.
struct PressureStall {
    double someAverage10 = 0;
    double fullAverage10 = 0;

    friend bool operator==(const PressureStall&, const PressureStall&) = default;
};

// One interface's line of /proc/net/dev.
struct InterfaceTotals {
    std::string name;
    std::uint64_t receivedBytes = 0;
    std::uint64_t sentBytes = 0;

    friend bool operator==(const InterfaceTotals&, const InterfaceTotals&) = default;
};

// What /proc/[pid]/stat says of one process. Times are in clock ticks (`ticksPerSecond`); the start time,
// counted from boot, tells a process from a later one that was given the same pid.
struct ProcessStat {
    std::string name; // the kernel's name for it (comm): at most 15 bytes, any bytes but NUL
    std::uint64_t userTicks = 0;
    std::uint64_t systemTicks = 0;
    std::uint64_t startTicks = 0;

    friend bool operator==(const ProcessStat&, const ProcessStat&) = default;
};

// Reads the kernel's process and system figures under a /proc tree; tests point it at a fixture tree.
// Holds nothing but the root, so it may be copied and used from any thread. Whatever cannot be read or
// parsed gives nothing (or an empty list).
class ProcFileSystem {
public:
    ProcFileSystem() = default;
    explicit ProcFileSystem(std::string root);

    [[nodiscard]] const std::string& root() const { return m_root; }

    [[nodiscard]] std::optional<CPUTicks> cpuTicks() const;
    // Every "Key: value" line of meminfo, in bytes where the line gives kB.
    [[nodiscard]] std::map<std::string, std::uint64_t, std::less<>> memoryInfo() const;
    [[nodiscard]] std::optional<PressureStall> memoryPressure() const;
    [[nodiscard]] std::vector<InterfaceTotals> networkInterfaces() const;

    // The numeric entries of the root, in ascending order.
    [[nodiscard]] std::vector<pid_t> processIds() const;
    [[nodiscard]] std::optional<ProcessStat> processStat(pid_t pid) const;
    // The process's resident private memory (its anonymous pages: resident less file-backed and shared, from
    // statm, which costs the kernel far less to produce than status); 0 for a kernel thread.
    [[nodiscard]] std::optional<std::uint64_t> privateResidentBytes(pid_t pid) const;
    // Where the process's executable is (the exe link; " (deleted)" taken off when the file was replaced or
    // removed); nothing for another user's process or a kernel thread.
    [[nodiscard]] std::optional<std::string> executablePath(pid_t pid) const;
    // The application id of the Flatpak sandbox the process runs in: "name" of the "[Application]" group
    // of the ".flatpak-info" file at the root of the process's file-system view (its root link). Nothing
    // outside a sandbox, and for another user's process, whose root cannot be followed.
    [[nodiscard]] std::optional<std::string> flatpakApplication(pid_t pid) const;
    // The control groups the process belongs to (the cgroup file's text); nothing when it cannot be read.
    [[nodiscard]] std::optional<std::string> controlGroups(pid_t pid) const;
    // One variable of the environment the process started with; nothing when it has none by that name or
    // the environment cannot be read (another user's process).
    [[nodiscard]] std::optional<std::string> environmentVariable(pid_t pid, std::string_view name) const;

    [[nodiscard]] static std::uint64_t ticksPerSecond();

private:
    [[nodiscard]] std::string processFile(pid_t pid, const char* name) const;

    std::string m_root = "/proc";
};

} // namespace spacehound::Platform
