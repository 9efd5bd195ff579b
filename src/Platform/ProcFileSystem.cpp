/*
 * Reads system and process figures from a proc file system under a given root folder. Each call
 * opens its file afresh and keeps nothing between calls, so two results may describe different
 * moments. The text is split into lines and words, and numbers are parsed strictly; a missing file
 * or an unusable layout gives nothing or an empty collection, not an error. Callers can list
 * process IDs first and query each one, but a process may end in between, so a per-process result
 * can be absent even for a listed ID.
 */
#include "Platform/ProcFileSystem.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>

#include "Platform/KeyFile.hpp"
#include "Platform/PseudoFiles.hpp"

namespace spacehound::Platform {
namespace {

constexpr std::string_view deletedSuffix = " (deleted)";

// The value of the "name=" word among `fields` (as in "avg10=1.25"), or nothing.
std::optional<double> namedNumber(const std::vector<std::string_view>& fields, std::string_view name)
{
    for (const auto field : fields) {
        // The size test protects the index after it, and the "=" test demands the full name:
        // "avg10" does not match "avg100=2", whose next character is "0".
        if (!field.starts_with(name) || field.size() <= name.size() || field[name.size()] != '=')
            continue;
        const auto value = field.substr(name.size() + 1);
        double number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // A word with the right name but a malformed number is passed over and the search goes on.
        if (error == std::errc() && end == value.data() + value.size())
            return number;
    }
    return std::nullopt;
}

// Calls `line` for each line of `text`.
template <class Body> void forEachLine(std::string_view text, Body line)
{
    // A last line without a newline is still delivered, while a final newline adds no empty line.
    // A return inside the body ends only that line.
    while (!text.empty()) {
        const auto end = text.find('\n');
        line(text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

// A column that is absent or not a number counts as zero, so shorter lines still give a total.
std::uint64_t sum(const std::vector<std::string_view>& fields, std::initializer_list<std::size_t> indexes)
{
    std::uint64_t total = 0;
    for (const std::size_t index : indexes)
        if (index < fields.size())
            total += parseUnsigned(fields[index]).value_or(0);
    return total;
}

} // namespace

ProcFileSystem::ProcFileSystem(std::string root)
    : m_root(std::move(root))
{
}

// Converts the tick counts of the stat files to seconds; 100 is used when the system gives no
// usable value.
std::uint64_t ProcFileSystem::ticksPerSecond()
{
    const long ticks = ::sysconf(_SC_CLK_TCK);
    return ticks > 0 ? static_cast<std::uint64_t>(ticks) : 100;
}

std::string ProcFileSystem::processFile(pid_t pid, const char* name) const
{
    return m_root + "/" + std::to_string(pid) + "/" + name;
}

std::optional<CPUTicks> ProcFileSystem::cpuTicks() const
{
    const auto text = readSmallFile(m_root + "/stat");
    if (!text)
        return std::nullopt;
    // The first line holds the totals of all processors; the "cpu0", "cpu1" lines after it are
    // left out.
    const auto fields = words(std::string_view(*text).substr(0, text->find('\n')));
    // cpu user nice system idle iowait irq softirq …
    if (fields.size() < 5 || fields[0] != "cpu")
        return std::nullopt;
    // Interrupt time is added to system and I/O wait to idle. "cpu 10 2 5 80 4 1 3" gives user 10,
    // system 5 + 1 + 3 = 9, idle 80 + 4 = 84 and nice 2. Only the columns up to idle are required.
    return CPUTicks {
        .user = sum(fields, { 1 }),
        .system = sum(fields, { 3, 6, 7 }),
        .idle = sum(fields, { 4, 5 }),
        .nice = sum(fields, { 2 }),
    };
}

std::map<std::string, std::uint64_t, std::less<>> ProcFileSystem::memoryInfo() const
{
    std::map<std::string, std::uint64_t, std::less<>> values;
    const auto text = readSmallFile(m_root + "/meminfo");
    if (!text)
        return values;
    forEachLine(*text, [&](std::string_view line) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        const auto fields = words(line.substr(colon + 1));
        if (fields.empty())
            return;
        const auto number = parseUnsigned(fields[0]);
        if (!number)
            return;
        // Amounts marked "kB" become bytes, so "16 kB" is stored as 16384; lines without the unit,
        // such as page counts, keep their number.
        const bool kilobytes = fields.size() > 1 && fields[1] == "kB";
        // emplace leaves an existing key alone, so the first of two equal names counts.
        values.emplace(std::string(line.substr(0, colon)), kilobytes ? *number * 1024 : *number);
    });
    return values;
}

std::optional<PressureStall> ProcFileSystem::memoryPressure() const
{
    const auto text = readSmallFile(m_root + "/pressure/memory");
    if (!text)
        return std::nullopt;
    std::optional<PressureStall> stall;
    forEachLine(*text, [&](std::string_view line) {
        const auto fields = words(line);
        if (fields.empty())
            return;
        const auto average = namedNumber(fields, "avg10");
        if (!average)
            return;
        // Created at the first line with a usable average, so a file without one gives nothing
        // instead of made-up zeros.
        if (!stall)
            stall.emplace();
        if (fields[0] == "some")
            stall->someAverage10 = *average;
        else if (fields[0] == "full")
            stall->fullAverage10 = *average;
    });
    return stall;
}

std::vector<InterfaceTotals> ProcFileSystem::networkInterfaces() const
{
    std::vector<InterfaceTotals> interfaces;
    const auto text = readSmallFile(m_root + "/net/dev");
    if (!text)
        return interfaces;
    // "  eth0: rx_bytes rx_packets … (eight receive columns) tx_bytes …", after two heading lines without a
    // colon.
    forEachLine(*text, [&](std::string_view line) {
        const auto colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        const auto names = words(line.substr(0, colon));
        const auto fields = words(line.substr(colon + 1));
        // Nine columns are needed because the sent bytes are the ninth, at index 8, after the
        // eight receive columns.
        if (names.size() != 1 || fields.size() < 9)
            return;
        const auto received = parseUnsigned(fields[0]);
        const auto sent = parseUnsigned(fields[8]);
        // An interface is listed only when both counters can be read.
        if (received && sent)
            interfaces.push_back({ std::string(names[0]), *received, *sent });
    });
    return interfaces;
}

std::vector<pid_t> ProcFileSystem::processIds() const
{
    std::vector<pid_t> pids;
    for (const auto& name : folderNames(m_root)) {
        // Process folders have numeric names; others, such as "self", are dropped here.
        const auto number = parseUnsigned(name);
        // The range is checked before the cast, which could otherwise turn a large number into a
        // different ID.
        if (number && *number <= static_cast<std::uint64_t>(INT_MAX))
            pids.push_back(static_cast<pid_t>(*number));
    }
    // Folder order is not guaranteed, so sorting gives callers a stable ascending list.
    std::sort(pids.begin(), pids.end());
    return pids;
}

std::optional<ProcessStat> ProcFileSystem::processStat(pid_t pid) const
{
    const auto text = readSmallFile(processFile(pid, "stat"));
    if (!text)
        return std::nullopt;
    // "pid (name) state ppid …": the name may hold spaces and parentheses itself, so it runs from the first
    // "(" to the last ")". Fields are counted from 1 as in proc(5): after the name, field 3 comes first.
    const auto open = text->find('(');
    // In "42 (a (b) c) S 1" the last ")" is the one before "S", so the name is "a (b) c". Stopping
    // at the first would shift every field after it.
    const auto close = text->rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::nullopt;
    const auto fields = words(std::string_view(*text).substr(close + 1));
    const auto field = [&](std::size_t number) {
        // Field 14 is at index 11. A number below 3 would wrap to a huge index and give nothing.
        return number - 3 < fields.size() ? parseUnsigned(fields[number - 3]) : std::nullopt;
    };
    // Fields 14 and 15 are the user and system time, and 22 is the start time since boot, all in
    // clock ticks. A process ID can be reused, so the start time helps tell two processes with the
    // same ID apart.
    const auto user = field(14);
    const auto system = field(15);
    const auto start = field(22);
    if (!user || !system || !start)
        return std::nullopt;
    return ProcessStat { text->substr(open + 1, close - open - 1), *user, *system, *start };
}

std::optional<std::uint64_t> ProcFileSystem::privateResidentBytes(pid_t pid) const
{
    const auto text = readSmallFile(processFile(pid, "statm"));
    if (!text)
        return std::nullopt;
    // size resident shared text lib data dt, in pages
    const auto fields = words(*text);
    const auto resident = fields.size() >= 3 ? parseUnsigned(fields[1]) : std::nullopt;
    const auto shared = fields.size() >= 3 ? parseUnsigned(fields[2]) : std::nullopt;
    if (!resident || !shared)
        return std::nullopt;
    // The page size is fixed while the system runs, so it is asked for once.
    static const auto pageSize = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    // The subtraction is unsigned and would wrap if shared exceeded resident, so that case gives
    // 0. With 4096-byte pages, 500 resident and 200 shared give 300 * 4096 = 1228800 bytes.
    return (*resident >= *shared ? *resident - *shared : 0) * pageSize;
}

std::optional<std::string> ProcFileSystem::executablePath(pid_t pid) const
{
    const std::string link = processFile(pid, "exe");
    std::string target(PATH_MAX, '\0');
    // readlink adds no terminating NUL and returns the length, or -1 on failure, for example when
    // access is denied.
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    // A target that fills the whole buffer may have been cut.
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
        return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    // The kernel appends this suffix once the running file has been unlinked, as happens when an
    // update replaces it; removing it gives the path the program was started from.
    if (target.ends_with(deletedSuffix))
        target.resize(target.size() - deletedSuffix.size());
    return target;
}

std::optional<std::string> ProcFileSystem::flatpakApplication(pid_t pid) const
{
    // The file is the sandbox's own, written by Flatpak as it starts the application; a few hundred bytes.
    const auto text = readRegularFile(processFile(pid, "root/.flatpak-info"), 64 * 1024);
    if (!text)
        return std::nullopt;
    // An empty name is treated like a missing one, so a returned name is never empty.
    auto name = KeyFile::parse(*text).string("Application", "name");
    return name && !name->empty() ? name : std::nullopt;
}

// The text is returned unparsed; splitting it into groups is left to the caller.
std::optional<std::string> ProcFileSystem::controlGroups(pid_t pid) const
{
    return readSmallFile(processFile(pid, "cgroup"));
}

// Shows the environment the process was started with; changes it makes later generally do not
// appear. The first match counts, and a variable set to nothing gives an empty string, not an
// absent one.
std::optional<std::string> ProcFileSystem::environmentVariable(pid_t pid, std::string_view name) const
{
    const auto text = readSmallFile(processFile(pid, "environ"));
    if (!text)
        return std::nullopt;
    // NAME=value entries, each ended by a NUL.
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find('\0'));
        // The "=" must follow the name directly, so asking for "PATH" does not find "PATHEXT=x".
        if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
            return std::string(entry.substr(name.size() + 1));
        // The last entry may lack its NUL: with "A=1" left, 3 + 1 would exceed the 3 bytes
        // remaining, and removing more than the view holds is undefined.
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
    }
    return std::nullopt;
}

} // namespace spacehound::Platform
