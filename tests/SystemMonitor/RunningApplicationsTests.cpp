/*
 * Checks how Platform::runningApplications matches processes to a list of installed applications.
 * One test describes the processes in a made-up proc tree, with near misses that must not match.
 * The others start real processes and read the machine's own /proc, looking just for their own
 * process IDs among whatever else runs there. Real processes are held by a Child, so they end with
 * the test even when an assertion leaves it early.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "Platform/RunningApplications.hpp"
#include "SystemMonitor/FakeSystem.hpp"

namespace spacehound {
namespace {

using Platform::ApplicationBundle;
using Platform::RunningApplication;

// Waits until `condition` holds, for a generous while; false when it never did.
bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Tested before the clock is looked at, so a condition that already holds returns without any
    // sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Both have to match in the same entry; other entries are ignored, since a real machine may run
// more.
bool runs(const std::vector<RunningApplication>& running, pid_t pid, const std::string& identifier)
{
    return std::ranges::any_of(running, [&](const RunningApplication& application) {
        return application.processIdentifier == pid && application.bundleIdentifier == identifier;
    });
}

// A child process that runs until the object goes: killed with SIGKILL and reaped.
class Child {
public:
    // Takes over the process: from here on nobody else may wait for it.
    explicit Child(pid_t pid)
        : m_pid(pid)
    {
    }
    ~Child()
    {
        // The check matters: kill with -1 signals every process the user may signal, and with 0
        // the test's own group. Waiting afterwards keeps the killed child from staying behind as a
        // zombie.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would kill and reap the same number twice, and by then it could belong to another
    // process.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] pid_t pid() const { return m_pid; }

    // `program` with its arguments and exactly the given environment.
    static std::unique_ptr<Child> spawn(
        const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
    {
        // The pointers refer to the caller's strings, which outlive the call. Both arrays need the
        // null at the end, and arguments needs at least the program's full path, as PATH is not
        // searched.
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : environment)
            envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);
        pid_t pid = -1;
        // posix_spawn returns an error number and not -1, so anything but zero is a failure.
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
            return nullptr;
        return std::make_unique<Child>(pid);
    }

private:
    pid_t m_pid = -1;
};

TEST(RunningApplications, RecognisesEachKindByWhatItLeavesOnItsProcesses)
{
    test::FakeSystem system;
    const std::string appImage = "/home/a/Applications/Krita-5.2.2-x86_64.AppImage";
    system.setProcess({ .pid = 20, .name = "gimp", .executable = "/app/bin/gimp-2.10" });
    // The sandbox's own file, seen through the process's root link, names the application; the
    // executable's path below /app does not tell which one it is.
    system.write("proc/20/root/.flatpak-info",
        "[Application]\nname=org.gimp.GIMP\nruntime=runtime/org.gnome.Platform\n");
    system.setProcess({ .pid = 21, .name = "firefox", .executable = "/snap/firefox/12/usr/lib/firefox" });
    // The snap's name is the part between "snap." and the next dot.
    system.write("proc/21/cgroup",
        "0::/user.slice/user-1000.slice/user@1000.service/app.slice/snap.firefox.firefox-4f1d.scope\n");
    system.setProcess({ .pid = 22, .name = "AppRun", .executable = "/tmp/.mount_KritaX/usr/bin/krita" });
    // The entries end in NUL bytes, so the lengths are given by hand; without them the string
    // would stop at the first NUL. "HOME=/home/a", its NUL and "APPIMAGE=" make 12 + 1 + 9 = 22.
    system.write("proc/22/environ",
        std::string("HOME=/home/a\0APPIMAGE=", 22) + appImage + std::string("\0LANG=C\0", 8));
    system.setProcess({ .pid = 23, .name = "Krita", .executable = appImage });
    system.setProcess(
        { .pid = 24, .name = "Editor", .executable = "/Applications/Editor.app/Contents/MacOS/Editor" });
    // Near misses: another sandbox, a snap whose name only starts the same, a group that is not a snap's,
    // an APPIMAGE of another file.
    system.setProcess({ .pid = 30, .name = "other", .executable = "/app/bin/other" });
    // Begins with the identifier of GIMP but goes on, so only a comparison of the whole name tells
    // them apart.
    system.write("proc/30/root/.flatpak-info", "[Application]\nname=org.gimp.GIMP.Plugin\n");
    system.setProcess({ .pid = 31, .name = "fire", .executable = "/usr/bin/fire" });
    // In the first line the snap is firefox-beta; in the second "snap.firefox." stands in the
    // middle of a name and not at its start.
    system.write(
        "proc/31/cgroup", "0::/user.slice/snap.firefox-beta.firefox-1.scope\n1:name=x:/mysnap.firefox.x\n");
    system.setProcess({ .pid = 32, .name = "tool", .executable = "/usr/bin/tool" });
    system.write("proc/32/environ", std::string("APPIMAGE=/home/a/Other.AppImage\0", 32));

    const std::vector<ApplicationBundle> bundles {
        { "/var/lib/flatpak/app/org.gimp.GIMP", "GIMP", "org.gimp.GIMP", AppKind::flatpak },
        { "/snap/firefox", "Firefox", "firefox", AppKind::snap },
        { appImage, "Krita", appImage, AppKind::appImage },
        { "/Applications/Editor.app", "Editor", "com.example.Editor", AppKind::bundle },
    };
    // Names come from the bundles and not from the processes: number 22 calls itself AppRun and is
    // listed as Krita. The processes from 30 on are missing.
    EXPECT_EQ(Platform::runningApplications(Platform::ProcFileSystem(system.proc()), bundles),
        (std::vector<RunningApplication> { { 20, "GIMP", "org.gimp.GIMP" }, { 21, "Firefox", "firefox" },
            { 22, "Krita", appImage }, { 23, "Krita", appImage }, { 24, "Editor", "com.example.Editor" } }));
}

// Real processes on this machine: an AppImage's executable is the file itself, or its APPIMAGE variable
// names the file.
TEST(RunningApplications, AnAppImageProcessIsOpen)
{
    // Declared before the children, so it is removed only after they are dead.
    test::TemporaryFolder folder;
    const std::string appImage = folder / "Tool-1.0-x86_64.AppImage";
    std::filesystem::copy_file("/bin/sleep", appImage);
    ASSERT_EQ(::chmod(appImage.c_str(), 0755), 0);
    // With an empty environment only the executable can give this one away; the next runs the
    // plain /bin/sleep, so only its variable can.
    const auto itself = Child::spawn({ appImage, "1000" }, {});
    const auto launched = Child::spawn({ "/bin/sleep", "1000" }, { "APPIMAGE=" + appImage });
    ASSERT_TRUE(itself && launched);

    const Platform::ProcFileSystem proc;
    const std::vector<ApplicationBundle> bundles { { appImage, "Tool", appImage, AppKind::appImage } };
    // Asked repeatedly, because a new process may not show its executable and environment at once.
    ASSERT_TRUE(waitFor([&] {
        const auto running = Platform::runningApplications(proc, bundles);
        return runs(running, itself->pid(), appImage) && runs(running, launched->pid(), appImage);
    }));
}

// A process inside a Flatpak-like sandbox: a child that changed its root to a folder holding the
// sandbox's .flatpak-info (as root, or in a user namespace of its own where the kernel allows one).
TEST(RunningApplications, AProcessInAFlatpakSandboxIsOpen)
{
    test::TemporaryFolder folder;
    const std::string sandbox = folder / "sandbox";
    test::makeFolder(sandbox);
    test::writeFile(sandbox + "/.flatpak-info", "[Application]\nname=org.example.Sandboxed\n");
    // ready tells the test that the child has changed its root; release keeps the child alive
    // until the test has looked.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(release, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child makes only system calls and leaves through _exit, which runs no destructors;
    // otherwise it would delete the folder that the test still uses.
    if (pid == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        // A plain chroot needs privileges. If it fails, a new user namespace gives the child those
        // rights within it, and chroot is tried once more.
        if (::chroot(sandbox.c_str()) != 0
            && (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || ::chroot(sandbox.c_str()) != 0))
            ::_exit(1);
        const char byte = 'r';
        (void)!::write(ready[1], &byte, 1);
        char ignored = 0;
        (void)!::read(release[0], &ignored, 1); // until the test closes its end
        ::_exit(0);
    }
    // Owned before anything can return, so the child is also reaped when the test is skipped.
    const Child child(pid);
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    // A child that failed has exited without writing, and the read then returns 0. That works only
    // because the test closed its own copy of the writing end.
    const bool sandboxed = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!sandboxed) {
        ::close(release[1]);
        GTEST_SKIP()
            << "this kernel lets the test make no root of its own for a child (no chroot, no user namespace)";
    }
    const std::vector<ApplicationBundle> bundles { { folder / "flatpak/app/org.example.Sandboxed",
        "Sandboxed", "org.example.Sandboxed", AppKind::flatpak } };
    // No waiting is needed here: the byte was sent after the change of root, and the child stays
    // blocked until release is closed below.
    EXPECT_TRUE(runs(
        Platform::runningApplications(Platform::ProcFileSystem(), bundles), pid, "org.example.Sandboxed"));
    ::close(release[1]);
}

} // namespace
} // namespace spacehound
