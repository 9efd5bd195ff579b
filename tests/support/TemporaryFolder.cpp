/*
 * Gives tests a scratch folder, a redirected home environment and file helpers built on system
 * calls. Most helpers report an error through fail, which records a test failure and throws, so a
 * test does not go on with a half-made setup. TemporaryHome builds on TemporaryFolder, whose
 * destructor hands the whole tree to removeTree.
 */
#include "support/TemporaryFolder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace spacehound::test {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path)
{
    // errno is read first, before recording the failure can change it.
    const std::string message = what + " " + path + ": " + std::strerror(errno);
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

// Removes everything inside an open folder, descriptor-relative so that paths beyond PATH_MAX go too.
void removeContents(int folderFd)
{
    // closedir also closes the descriptor it was given, so the stream gets a duplicate and
    // folderFd stays usable for the deletions below.
    DIR* dir = ::fdopendir(::dup(folderFd));
    if (!dir)
        return;
    // All names are collected before anything is deleted, so that removals cannot disturb the
    // directory reading.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        // Files and symbolic links go here; a folder makes unlinkat fail and is opened, emptied
        // and removed below.
        if (::unlinkat(folderFd, name.c_str(), 0) == 0)
            continue;
        ::fchmodat(folderFd, name.c_str(), 0700, 0);
        // O_NOFOLLOW keeps the deletion inside the tree: a link is never entered.
        const int child = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            removeContents(child);
            ::close(child);
        }
        ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
    }
}

} // namespace

TemporaryFolder::TemporaryFolder()
{
    const char* base = std::getenv("TMPDIR");
    // mkdtemp replaces the six X characters in place, so the string must be writable. An empty
    // TMPDIR counts as unset.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/spacehound-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        fail("mkdtemp", pattern);
    char* resolved = ::realpath(pattern.c_str(), nullptr);
    // Resolving links in the base lets the path be compared with resolved paths. If that fails,
    // the path as created is kept.
    m_path = resolved ? resolved : pattern;
    std::free(resolved);
}

TemporaryFolder::~TemporaryFolder()
{
    removeTree(m_path);
}

std::string TemporaryFolder::operator/(std::string_view relative) const
{
    return m_path + "/" + std::string(relative);
}

// m_home is built from m_root, which works because m_root is declared, and so constructed, first.
TemporaryHome::TemporaryHome()
    : m_home(m_root / "home")
{
    makeFolder(m_home + "/.local/share");
    makeFolder(m_home + "/.config");
    makeFolder(m_home + "/.cache");
    const std::pair<const char*, std::string> variables[] = {
        { "HOME", m_home },
        { "XDG_DATA_HOME", m_home + "/.local/share" },
        { "XDG_CONFIG_HOME", m_home + "/.config" },
        { "XDG_CACHE_HOME", m_home + "/.cache" },
        { "SPACEHOUND_DATA_DIR", dataDirectory() },
    };
    for (const auto& [name, value] : variables) {
        const char* previous = std::getenv(name);
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        // wasSet tells an empty variable from an absent one.
        m_saved.push_back({ name, previous != nullptr, previous ? previous : "" });
        ::setenv(name, value.c_str(), 1);
    }
}

// The variables are restored while the folder still exists; m_root is destroyed after this body
// and removes it then.
TemporaryHome::~TemporaryHome()
{
    for (const Saved& saved : m_saved) {
        if (saved.wasSet)
            ::setenv(saved.name.c_str(), saved.value.c_str(), 1);
        else
            ::unsetenv(saved.name.c_str());
    }
}

void makeFolder(const std::string& path)
{
    // Makes one prefix per slash: "/a/b/c" gives "/a", "/a/b" and then the whole path, when no
    // slash is left. Starting at 1 skips the leading slash, and existing prefixes are accepted.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            fail("mkdir", prefix);
        if (slash == std::string::npos)
            return;
    }
}

void writeFile(const std::string& path, std::string_view contents)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("open", path);
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where the last call stopped.
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            ::close(fd);
            fail("write", path);
        }
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void writeAllocatedFile(const std::string& path, std::uint64_t bytes)
{
    makeFolder(path.substr(0, path.rfind('/')));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("open", path);
    // posix_fallocate rejects a length of 0, so an empty file is left as opened.
    const int result = bytes > 0 ? ::posix_fallocate(fd, 0, static_cast<off_t>(bytes)) : 0;
    ::close(fd);
    if (result != 0) {
        // posix_fallocate returns its error instead of setting errno, which is where fail looks.
        errno = result;
        fail("posix_fallocate", path);
    }
}

std::string readFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail("open", path);
    std::string contents;
    char buffer[65536];
    // Reading until end of file needs no size beforehand, so the contents may be longer than the
    // buffer.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            fail("read", path);
        }
        if (n == 0)
            break;
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return contents;
}

void makeSymlink(const std::string& target, const std::string& linkPath)
{
    if (::symlink(target.c_str(), linkPath.c_str()) != 0)
        fail("symlink", linkPath);
}

void makeHardLink(const std::string& existing, const std::string& linkPath)
{
    if (::link(existing.c_str(), linkPath.c_str()) != 0)
        fail("link", linkPath);
}

void removeTree(const std::string& path)
{
    // This deletes a file or a link itself, not the link's target, and a missing path is already
    // done. A folder makes unlink fail and goes on.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return;
    ::chmod(path.c_str(), 0700);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        removeContents(fd);
        ::close(fd);
    }
    ::rmdir(path.c_str());
}

void backdate(const std::string& path, double days)
{
    // Days may be fractional: 0.5 goes back 43200 seconds. The same moment becomes both access and
    // modification time.
    const auto seconds = static_cast<time_t>(std::time(nullptr) - days * 86400);
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    if (std::filesystem::is_directory(path)) {
        // The iterator does not descend into linked folders, and links get the times themselves,
        // so nothing outside the tree is changed.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
            ::utimensat(AT_FDCWD, entry.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace spacehound::test
