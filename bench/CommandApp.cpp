// spacehound-bench app ROOT [--runs N] [--program PATH]: runs the real program offscreen (Qt's offscreen
// platform, where Qt Quick draws in software) and measures what a person waits for and what the program
// weighs. Each run starts the program over an empty folder, then over ROOT, each time with a temporary home
// whose settings have finished onboarding, and waits until the program is done: its window has drawn the
// scanned tree and its processor time has not grown for one second. One run over ROOT comes first and is
// not counted (it warms the caches). Prints the medians of N runs (default 5):
// {"runs","first_frame_ms","scan_ms","map_ms","idle_rss_mb","idle_anon_mb","rss_after_scan_mb",
// "anon_after_scan_mb"}
// first_frame_ms: from the start of the process to its main window's first frame, over ROOT; scan_ms: from
// the scan's start to the publication of its tree; map_ms: from the scan's start to the first frame drawn
// after that (the map page, which a folder handed in at start opens); idle_*: resident and anonymous memory
// once done over the empty folder; *_after_scan: once done over ROOT. Memory in MiB, from /proc/PID/status.
// The program notes its moments in a file (SPACEHOUND_MILESTONES, see App/Desktop/Milestones.hpp).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Bench.hpp"

extern char** environ;

namespace spacehound::bench {
namespace {

constexpr const char* usage = "ROOT [--runs N] [--program PATH]";
// The program is done once its processor time has not grown for this long.
constexpr double quietSeconds = 1.0;
constexpr double pollSeconds = 0.02;
constexpr double giveUpSeconds = 600;

// Where one start of the program keeps its home, settings, data, runtime folder, milestones and output.
struct Launch {
    std::filesystem::path folder;
    pid_t pid = -1;
    double started = 0;
};

struct Moments {
    std::map<std::string, double> marks; // the last time each milestone was noted
};

struct Memory {
    double residentMiB = 0;
    double anonymousMiB = 0;
};

struct Run {
    double firstFrameMs = 0;
    double scanMs = 0;
    double mapMs = 0;
    Memory memory;
};

std::string defaultProgram()
{
#ifdef SPACEHOUND_PROGRAM
    return SPACEHOUND_PROGRAM;
#else
    return {};
#endif
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A home, settings that have finished onboarding (so the folder is scanned at once, as for anyone who
// has used the program before), data and runtime folders, all inside `folder`.
std::vector<std::string> environmentIn(const std::filesystem::path& folder)
{
    for (const char* name : { "home", "config", "data", "spacehound", "run" })
        std::filesystem::create_directories(folder / name);
    std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
    writeText(folder / "config/Spacehound/Spacehound.conf", "[General]\nhasCompletedOnboarding=true\n");
    const std::map<std::string, std::string> overrides {
        { "HOME", (folder / "home").string() },
        { "XDG_CONFIG_HOME", (folder / "config").string() },
        { "XDG_DATA_HOME", (folder / "data").string() },
        { "XDG_CACHE_HOME", (folder / "home/.cache").string() },
        { "SPACEHOUND_DATA_DIR", (folder / "spacehound").string() },
        { "XDG_RUNTIME_DIR", (folder / "run").string() },
        { "QT_QPA_PLATFORM", "offscreen" },
        { "SPACEHOUND_MILESTONES", (folder / "milestones").string() },
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (!overrides.contains(variable.substr(0, variable.find('='))))
            environment.push_back(variable);
    }
    for (const auto& [name, value] : overrides)
        environment.push_back(name + "=" + value);
    return environment;
}

std::optional<Launch> start(
    const std::string& program, const std::string& root, const std::filesystem::path& folder)
{
    std::vector<std::string> environment = environmentIn(folder);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string programWord = program;
    std::string rootWord = root;
    char* argv[] = { programWord.data(), rootWord.data(), nullptr };
    const std::string output = (folder / "output").string();

    Launch launch { folder, -1, monotonicSeconds() };
    launch.pid = ::fork();
    if (launch.pid < 0) {
        std::fprintf(stderr, "spacehound-bench: cannot fork: %s\n", std::strerror(errno));
        return std::nullopt;
    }
    if (launch.pid == 0) {
        const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        ::execve(program.c_str(), argv, envp.data());
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(errno));
        ::_exit(127);
    }
    return launch;
}

Moments readMoments(const std::filesystem::path& file)
{
    Moments moments;
    std::ifstream in(file);
    std::string name;
    double seconds = 0;
    while (in >> name >> seconds)
        moments.marks[name] = seconds;
    return moments;
}

// User and system time of the process, in clock ticks; none once it is gone.
std::optional<unsigned long long> processorTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(in, text))
        return std::nullopt;
    // The name in parentheses may hold spaces; the fields after it are counted from its closing one.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            user = std::stoull(field);
        if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return user + system;
}

Memory memoryOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    Memory memory;
    const auto mebibytes
        = [](const std::string& line) { return std::stod(line.substr(line.find(':') + 1)) / 1024; };
    while (std::getline(in, line)) {
        if (line.starts_with("VmRSS:"))
            memory.residentMiB = mebibytes(line);
        else if (line.starts_with("RssAnon:"))
            memory.anonymousMiB = mebibytes(line);
    }
    return memory;
}

void stop(pid_t pid)
{
    ::kill(pid, SIGTERM);
    const double until = monotonicSeconds() + 10;
    while (::waitpid(pid, nullptr, WNOHANG) == 0) {
        if (monotonicSeconds() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(pollSeconds));
    }
}

void tellOutput(const Launch& launch)
{
    std::ifstream in(launch.folder / "output");
    std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(in), {}).c_str());
}

// Waits until the tree has been drawn and the processor time has rested; answers the milestones and the
// memory then, or nothing when the program ended or took too long.
std::optional<std::pair<Moments, Memory>> waitUntilDone(const Launch& launch)
{
    std::optional<unsigned long long> lastTicks;
    double lastChange = monotonicSeconds();
    const double until = lastChange + giveUpSeconds;
    while (monotonicSeconds() < until) {
        int status = 0;
        if (::waitpid(launch.pid, &status, WNOHANG) == launch.pid) {
            std::fprintf(stderr, "spacehound-bench: the program ended early (status %d)\n", status);
            tellOutput(launch);
            return std::nullopt;
        }
        const std::optional<unsigned long long> ticks = processorTicks(launch.pid);
        const double now = monotonicSeconds();
        if (ticks != lastTicks) {
            lastTicks = ticks;
            lastChange = now;
        }
        if (now - lastChange >= quietSeconds) {
            Moments moments = readMoments(launch.folder / "milestones");
            if (moments.marks.contains("tree-frame") && moments.marks.contains("first-frame"))
                return std::pair(std::move(moments), memoryOf(launch.pid));
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(pollSeconds));
    }
    std::fprintf(stderr, "spacehound-bench: the program was not done after %.0f s\n", giveUpSeconds);
    tellOutput(launch);
    stop(launch.pid);
    return std::nullopt;
}

std::optional<Run> runOnce(
    const std::string& program, const std::string& root, const std::filesystem::path& folder)
{
    const std::optional<Launch> launch = start(program, root, folder);
    if (!launch)
        return std::nullopt;
    const auto done = waitUntilDone(*launch);
    if (!done)
        return std::nullopt;
    stop(launch->pid);
    const auto& marks = done->first.marks;
    const auto at = [&](const char* name) { return marks.contains(name) ? marks.at(name) : 0.0; };
    Run run;
    run.firstFrameMs = (at("first-frame") - launch->started) * 1000;
    run.scanMs = (at("tree-published") - at("scan-started")) * 1000;
    run.mapMs = (at("tree-frame") - at("scan-started")) * 1000;
    run.memory = done->second;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double rounded(double value)
{
    return std::round(value * 10) / 10;
}

int app(const Arguments& arguments)
{
    const Arguments roots = positional(arguments, { "--runs", "--program" });
    const std::optional<int> runCount = positiveCount(option(arguments, "--runs").value_or("5"));
    const std::string program = option(arguments, "--program").value_or(defaultProgram());
    if (roots.size() != 1 || !runCount || program.empty()) {
        std::fprintf(stderr, "usage: spacehound-bench app %s\n", usage);
        return 2;
    }
    const int runs = *runCount;
    char pattern[] = "/tmp/spacehound-bench-app-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::fprintf(stderr, "spacehound-bench: cannot make a temporary folder: %s\n", std::strerror(errno));
        return 1;
    }
    const std::filesystem::path scratch = pattern;
    const std::filesystem::path empty = scratch / "empty";
    std::filesystem::create_directories(empty);

    std::vector<Run> idle;
    std::vector<Run> scanned;
    bool failed = !runOnce(program, roots[0], scratch / "warm-up");
    for (int index = 0; index < runs && !failed; ++index) {
        const std::string name = std::to_string(index);
        const std::optional<Run> overEmpty = runOnce(program, empty.string(), scratch / ("idle-" + name));
        const std::optional<Run> overRoot = runOnce(program, roots[0], scratch / ("root-" + name));
        failed = !overEmpty || !overRoot;
        if (!failed) {
            idle.push_back(*overEmpty);
            scanned.push_back(*overRoot);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (failed)
        return 1;

    const auto medianOf = [](const std::vector<Run>& list, auto field) {
        std::vector<double> values;
        for (const Run& run : list)
            values.push_back(field(run));
        return rounded(median(values));
    };
    emit({ { "runs", runs },
        { "first_frame_ms", medianOf(scanned, [](const Run& r) { return r.firstFrameMs; }) },
        { "scan_ms", medianOf(scanned, [](const Run& r) { return r.scanMs; }) },
        { "map_ms", medianOf(scanned, [](const Run& r) { return r.mapMs; }) },
        { "idle_rss_mb", medianOf(idle, [](const Run& r) { return r.memory.residentMiB; }) },
        { "idle_anon_mb", medianOf(idle, [](const Run& r) { return r.memory.anonymousMiB; }) },
        { "rss_after_scan_mb", medianOf(scanned, [](const Run& r) { return r.memory.residentMiB; }) },
        { "anon_after_scan_mb", medianOf(scanned, [](const Run& r) { return r.memory.anonymousMiB; }) } });
    return 0;
}

const Registration registration({ "app", usage, app });

} // namespace
} // namespace spacehound::bench
