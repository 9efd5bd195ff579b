/*
 * Builds a runnable file by joining two byte strings: a program and a SquashFS image that a
 * spawned mksquashfs writes to a side file next to the target. The side file is read back,
 * appended after the program and then deleted. Because the program comes first, the image begins
 * at an offset equal to the program's size.
 */
#include "support/AppImageFile.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "support/TemporaryFolder.hpp"

extern char** environ;

namespace spacehound::test {
namespace {

// Runs mksquashfs to its end, its output to /dev/null; true when it succeeded.
bool runMksquashfs(const std::string& folder, const std::string& image, const std::string& compression)
{
    std::vector<std::string> arguments { "/usr/bin/mksquashfs", folder, image, "-noappend", "-quiet",
        "-no-progress", "-all-root", "-comp", compression };
    // posix_spawn wants mutable, null-terminated pointers; these point into the strings of
    // arguments, which must stay alive and unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno, and no child needs reaping
    // then.
    if (started != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so only other errors give up.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

void makeAppImage(const std::string& path, const std::string& imageFolder, const std::string& runtime,
    const std::string& compression)
{
    const std::string image = path + ".squashfs";
    if (!runMksquashfs(imageFolder, image, compression)) {
        ADD_FAILURE() << "mksquashfs could not make an image of " << imageFolder
                      << " (is squashfs-tools installed?)";
        throw std::runtime_error("mksquashfs failed");
    }
    writeFile(path, readFile(runtime) + readFile(image));
    ::unlink(image.c_str());
    ::chmod(path.c_str(), 0755);
}

} // namespace spacehound::test
