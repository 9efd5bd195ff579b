#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SystemMonitor/SystemSampler.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound::test {

// A /proc and a /sys tree written under a temporary folder, holding only what a test puts there. The files
// have the kernel's layout, so the readers parse them as they parse the real ones.
class FakeSystem {
public:
    FakeSystem()
    {
        makeFolder(proc());
        makeFolder(sys());
    }

    [[nodiscard]] std::string proc() const { return m_folder / "proc"; }
    [[nodiscard]] std::string sys() const { return m_folder / "sys"; }

    // Writes `contents` at `path` (relative to the temporary folder), making its folder.
    void write(const std::string& path, std::string_view contents) const
    {
        const std::string full = m_folder / path;
        makeFolder(full.substr(0, full.rfind('/')));
        writeFile(full, contents);
    }

    void setCPU(std::uint64_t user, std::uint64_t nice, std::uint64_t system, std::uint64_t idle,
        std::uint64_t iowait = 0, std::uint64_t irq = 0, std::uint64_t softirq = 0) const
    {
        write("proc/stat",
            "cpu  " + join({ user, nice, system, idle, iowait, irq, softirq, 0, 0, 0 })
                + "\ncpu0 1 2 3 4 5 6 7 0 0 0\nintr 1 2 3\n");
    }

    struct Process {
        pid_t pid = 0;
        std::string name;
        std::uint64_t userTicks = 0;
        std::uint64_t systemTicks = 0;
        std::uint64_t startTicks = 1000;
        std::uint64_t residentPages = 25; // private memory
        std::optional<std::string> executable = std::nullopt; // the exe link's target
    };

    void setProcess(const Process& process) const
    {
        const std::string folder = "proc/" + std::to_string(process.pid);
        // Fields 3 to 24 of proc(5): state … utime (14) stime (15) … starttime (22) vsize rss.
        write(folder + "/stat",
            std::to_string(process.pid) + " (" + process.name + ") S 1 1 1 0 -1 4194304 10 0 0 0 "
                + std::to_string(process.userTicks) + " " + std::to_string(process.systemTicks)
                + " 0 0 20 0 1 0 " + std::to_string(process.startTicks) + " 1000000 25\n");
        // statm counts pages: size resident shared …, so resident − shared is the private memory.
        write(
            folder + "/statm", "90000 " + std::to_string(process.residentPages + 700) + " 700 10 0 500 0\n");
        const std::string link = m_folder / (folder + "/exe");
        ::unlink(link.c_str());
        if (process.executable)
            makeSymlink(*process.executable, link);
    }

    // A disk of /sys/block; `hardware` gives it the device link that loop, zram and mapper devices lack.
    void setBlockDevice(const std::string& name, std::uint64_t sectorsRead, std::uint64_t sectorsWritten,
        bool hardware = true) const
    {
        write("sys/block/" + name + "/stat", statOfBlockDevice(sectorsRead, sectorsWritten));
        if (hardware && !exists("sys/block/" + name + "/device"))
            makeSymlink("../../devices/fake", m_folder / ("sys/block/" + name + "/device"));
    }

    [[nodiscard]] static std::string statOfBlockDevice(
        std::uint64_t sectorsRead, std::uint64_t sectorsWritten)
    {
        return "  100 5 " + std::to_string(sectorsRead) + " 40 200 7 " + std::to_string(sectorsWritten)
            + " 60 0 80 100 0 0 0 0 0 0\n";
    }

    struct Interface {
        std::string name;
        std::uint64_t received = 0;
        std::uint64_t sent = 0;
        std::optional<std::string> flags = std::nullopt; // "/sys/class/net/NAME/flags"
    };

    void setNetwork(const std::vector<Interface>& interfaces) const
    {
        std::string text
            = "Inter-|   Receive                                                |  Transmit\n"
              " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs "
              "drop fifo colls carrier compressed\n";
        for (const auto& interface : interfaces) {
            text += "  " + interface.name + ": " + std::to_string(interface.received) + " 31 0 0 0 0 0 0 "
                + std::to_string(interface.sent) + " 31 0 0 0 0 0 0\n";
            if (interface.flags)
                write("sys/class/net/" + interface.name + "/flags", *interface.flags + "\n");
        }
        write("proc/net/dev", text);
    }

    // Sampler sources over these trees, with a clock that stands still until `setNow`.
    [[nodiscard]] SamplerSources sources(RunningApplicationsProvider running = {}) const
    {
        return { Platform::ProcFileSystem(proc()), Platform::SysFileSystem(sys()), std::move(running),
            [now = m_now] { return *now; } };
    }

    [[nodiscard]] static std::uint64_t pageSize()
    {
        return static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    }

    void setNow(double seconds) const { *m_now = Date { seconds }; }

private:
    static std::string join(std::initializer_list<std::uint64_t> numbers)
    {
        std::string text;
        for (const auto number : numbers)
            text += (text.empty() ? "" : " ") + std::to_string(number);
        return text;
    }

    [[nodiscard]] bool exists(const std::string& path) const
    {
        struct stat status { };
        return ::lstat((m_folder / path).c_str(), &status) == 0;
    }

    TemporaryFolder m_folder;
    std::shared_ptr<Date> m_now = std::make_shared<Date>(Date { 1'700'000'000 });
};

} // namespace spacehound::test
