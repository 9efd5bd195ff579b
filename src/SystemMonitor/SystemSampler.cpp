#include "SystemMonitor/SystemSampler.hpp"

#include <unistd.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "SpacehoundCore/Text.hpp"

namespace spacehound {
namespace {

// Linux keeps a process's own name (comm) in 16 bytes with the NUL, so a name of 15 bytes may have been
// cut from a longer executable name.
constexpr std::size_t kernelNameLimit = 15;

std::uint64_t notBelow(std::uint64_t value, std::uint64_t floor)
{
    return value >= floor ? value - floor : 0;
}

// Per-second rates of a pair of counters since the previous reading: 0 for both when there is none, when no
// time passed (or the clock went back), or when either counter went down.
template <class Counters>
std::pair<double, double> ratesSince(const std::optional<Counters>& previous, const Counters& current,
    double elapsed, std::uint64_t Counters::*first, std::uint64_t Counters::*second)
{
    if (!previous || elapsed <= 0 || current.*first < (*previous).*first
        || current.*second < (*previous).*second)
        return { 0, 0 };
    return { static_cast<double>(current.*first - (*previous).*first) / elapsed,
        static_cast<double>(current.*second - (*previous).*second) / elapsed };
}

// The kernel counts ticks; Linux has kept ticks 64 bits wide, but the arithmetic below keeps their low 32
// bits and subtracts modulo 2^32, so a counter that wraps there still gives the right difference.
double tickDifference(std::uint64_t current, std::uint64_t previous)
{
    return static_cast<double>(static_cast<std::uint32_t>(
        static_cast<std::uint32_t>(current) - static_cast<std::uint32_t>(previous)));
}

std::uint64_t nanosecondsOfTicks(std::uint64_t ticks)
{
    const std::uint64_t perSecond = Platform::ProcFileSystem::ticksPerSecond();
    return ticks / perSecond * 1'000'000'000 + ticks % perSecond * 1'000'000'000 / perSecond;
}

std::uint64_t physicalMemoryOf(const Platform::ProcFileSystem& proc)
{
    const auto info = proc.memoryInfo();
    if (const auto total = info.find("MemTotal"); total != info.end())
        return total->second;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0
        ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
        : 0;
}

template <class Field>
std::vector<ProcessSample> topBy(const std::vector<ProcessSample>& processes, int top, Field field)
{
    std::vector<ProcessSample> sorted = processes;
    std::stable_sort(sorted.begin(), sorted.end(),
        [&](const ProcessSample& a, const ProcessSample& b) { return a.*field > b.*field; });
    sorted.resize(std::min(sorted.size(), static_cast<std::size_t>(std::max(top, 0))));
    return sorted;
}

} // namespace

SystemSampler::SystemSampler(SamplerSources sources)
    : m_readers(std::move(sources.proc), std::move(sources.sys))
    , m_runningApplications(std::move(sources.runningApplications))
    , m_clock(std::move(sources.clock))
    , m_physicalMemory(physicalMemoryOf(m_readers.proc()))
{
}

SystemSample SystemSampler::sample(int top)
{
    SystemSample reading;
    reading.date = m_clock();
    const double elapsed = m_previousDate ? reading.date.secondsSince(*m_previousDate) : 1.0;

    const CPUShares cpu = cpuLoad();
    reading.cpuUsage = cpu.usage;
    reading.cpuUser = cpu.user;
    reading.cpuSystem = cpu.system;

    const MemoryFigures memory = memoryFigures();
    reading.memoryUsed = memory.used;
    reading.memoryTotal = m_physicalMemory;
    reading.memoryCompressed = memory.compressed;
    reading.memoryWired = memory.wired;
    reading.swapUsed = memory.swapUsed;

    const DiskCounters disk = m_readers.diskCounters();
    std::tie(reading.diskReadPerSecond, reading.diskWritePerSecond)
        = ratesSince(m_previousDisk, disk, elapsed, &DiskCounters::bytesRead, &DiskCounters::bytesWritten);
    m_previousDisk = disk;

    const NetworkCounters network = m_readers.networkCounters();
    std::tie(reading.networkInPerSecond, reading.networkOutPerSecond) = ratesSince(
        m_previousNetwork, network, elapsed, &NetworkCounters::bytesIn, &NetworkCounters::bytesOut);
    m_previousNetwork = network;

    const auto processList = processes(elapsed);
    reading.pressure = m_readers.memoryPressure();
    reading.battery = m_readers.battery();
    reading.thermal = m_readers.thermalLevel();
    reading.topByCPU = topBy(processList, top, &ProcessSample::cpuPercent);
    reading.topByMemory = topBy(processList, top, &ProcessSample::memoryBytes);
    std::copy_if(processList.begin(), processList.end(), std::back_inserter(reading.apps),
        [](const ProcessSample& process) { return process.bundleIdentifier.has_value(); });
    m_previousDate = reading.date;
    return reading;
}

SystemSampler::CPUShares SystemSampler::cpuLoad()
{
    const auto ticks = m_readers.proc().cpuTicks();
    if (!ticks)
        return {};
    const auto previous = std::exchange(m_previousCPU, ticks);
    if (!previous)
        return {};
    const double user = tickDifference(ticks->user, previous->user);
    const double system = tickDifference(ticks->system, previous->system);
    const double idle = tickDifference(ticks->idle, previous->idle);
    const double nice = tickDifference(ticks->nice, previous->nice);
    const double total = idle + (user + system) + nice;
    if (total <= 0)
        return {};
    return { (user + system + nice) / total, (user + nice) / total, system / total };
}

// Linux's own accounting stands in for the figures the design was made with: used is what is not available
// (it already holds the kernel and compressed memory); wired is what can never be paged out or reclaimed
// (locked pages, unreclaimable kernel slab, kernel stacks, page tables); compressed is what zswap and zram
// hold in memory.
SystemSampler::MemoryFigures SystemSampler::memoryFigures() const
{
    const auto info = m_readers.proc().memoryInfo();
    const auto value = [&](std::string_view key) {
        const auto found = info.find(key);
        return found == info.end() ? 0 : found->second;
    };
    MemoryFigures figures;
    if (info.contains("MemTotal") && info.contains("MemAvailable"))
        figures.used = notBelow(value("MemTotal"), value("MemAvailable"));
    figures.wired = value("Unevictable") + value("SUnreclaim") + value("KernelStack") + value("PageTables");
    figures.compressed = value("Zswap") + m_readers.sys().zramMemoryBytes();
    figures.swapUsed = notBelow(value("SwapTotal"), value("SwapFree"));
    return figures;
}

std::vector<ProcessSample> SystemSampler::processes(double elapsed)
{
    const auto pids = m_readers.proc().processIds();
    if (pids.empty())
        return {};
    std::unordered_map<pid_t, Platform::RunningApplication> applications;
    if (m_runningApplications)
        for (auto& application : m_runningApplications())
            applications.insert_or_assign(application.processIdentifier, std::move(application));

    std::unordered_map<pid_t, ProcessTime> times;
    std::vector<ProcessSample> list;
    list.reserve(pids.size());
    for (const pid_t pid : pids) {
        if (pid <= 0)
            continue;
        const auto stat = m_readers.proc().processStat(pid);
        const auto memory = stat ? m_readers.proc().privateResidentBytes(pid) : std::nullopt;
        if (!memory)
            continue; // gone since the listing, or unreadable: in no list and not remembered
        const ProcessTime time { stat->startTicks, nanosecondsOfTicks(stat->userTicks + stat->systemTicks) };
        times.emplace(pid, time);

        ProcessSample process { pid, {}, 0, *memory, {} };
        const auto previous = m_previousProcessTimes.find(pid);
        if (previous != m_previousProcessTimes.end() && previous->second.startTicks == time.startTicks
            && time.nanoseconds >= previous->second.nanoseconds && elapsed > 0)
            process.cpuPercent = static_cast<double>(time.nanoseconds - previous->second.nanoseconds)
                / (1e9 * elapsed) * 100;
        const auto application = applications.find(pid);
        const bool isApplication = application != applications.end();
        process.name = isApplication && application->second.localizedName ? *application->second.localizedName
                                                                          : processName(pid, stat->name);
        if (isApplication)
            process.bundleIdentifier = application->second.bundleIdentifier;
        list.push_back(std::move(process));
    }
    m_previousProcessTimes = std::move(times);
    return list;
}

// The kernel's name for the process, or, when that may have been cut, the executable's name that it was
// cut from. Both are bytes: the prefix test compares bytes, since the cut may split a character.
std::string SystemSampler::processName(pid_t pid, const std::string& kernelName) const
{
    if (kernelName.empty())
        return "pid " + std::to_string(pid);
    if (kernelName.size() >= kernelNameLimit) {
        const auto executable = m_readers.executableName(pid);
        if (executable && executable->starts_with(kernelName))
            return Text::displayString(*executable);
    }
    return Text::displayString(kernelName);
}

} // namespace spacehound
