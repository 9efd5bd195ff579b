#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <string>

#include "support/TemporaryFolder.hpp"

namespace spacehound::test {

// A tmpfs mounted on a folder for the life of the object, where the process may mount (root outside a
// restricted container); `isMounted()` says whether it worked and `reason()` why not.
class ScratchMount {
public:
    explicit ScratchMount(std::string path)
        : m_path(std::move(path))
    {
        makeFolder(m_path);
        if (::mount("spacehound-test", m_path.c_str(), "tmpfs", 0, "size=1m") == 0)
            m_mounted = true;
        else
            m_reason = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
    ~ScratchMount()
    {
        if (m_mounted)
            ::umount2(m_path.c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    [[nodiscard]] bool isMounted() const { return m_mounted; }
    [[nodiscard]] const std::string& reason() const { return m_reason; }

private:
    std::string m_path;
    bool m_mounted = false;
    std::string m_reason;
};

// Nested folders under `base` (which must exist) whose path reaches at least `length` bytes, made
// descriptor-relative so the path may exceed PATH_MAX, with a file `leaf` holding `contents` in the
// deepest one. Returns the deepest folder's path.
inline std::string makeLongPath(const std::string& base, std::size_t length, const std::string& leaf = "leaf",
    std::string_view contents = "x")
{
    std::string path = base;
    const std::string component(100, 'd');
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd >= 0 && path.size() < length) {
        ::mkdirat(fd, component.c_str(), 0755);
        const int next = ::openat(fd, component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        path += "/" + component;
    }
    const int file
        = fd >= 0 ? ::openat(fd, leaf.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    if (file < 0 || ::write(file, contents.data(), contents.size()) != static_cast<ssize_t>(contents.size()))
        ADD_FAILURE() << "cannot make a long path under " << base;
    if (file >= 0)
        ::close(file);
    if (fd >= 0)
        ::close(fd);
    return path;
}

} // namespace spacehound::test
