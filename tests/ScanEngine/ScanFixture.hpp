#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ScanEngine/ScanSession.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound::test {

// Scans a folder and fails the test when the scan fails.
inline std::shared_ptr<const ScanTree> scanTree(const ScanOptions& options)
{
    auto session = ScanSession::create(options);
    if (!session) {
        ADD_FAILURE() << "cannot scan " << options.root << ": " << session.error().description();
        return nullptr;
    }
    auto tree = (*session)->run();
    if (!tree) {
        ADD_FAILURE() << "scan of " << options.root << " failed: " << tree.error().description();
        return nullptr;
    }
    return *tree;
}

inline std::shared_ptr<const ScanTree> scanTree(const std::string& root)
{
    return scanTree(ScanOptions(root));
}

// Totals of a folder as the scan should find them, computed with readdir and statx on each entry: every
// entry with its own sizes (a folder its own allocated blocks, as du counts them, and no logical size), a
// multiply linked regular file once; excluded folders, mount points and folders on other devices count but
// are not entered, and take no size.
struct Reference {
    std::uint64_t allocated = 0;
    std::uint64_t logical = 0;
    std::int64_t files = 0;
    std::int64_t folders = 0;

    friend bool operator==(const Reference&, const Reference&) = default;

    static Reference of(const std::string& root, const std::set<std::string>& excluded = {})
    {
        Reference totals;
        struct stat status { };
        EXPECT_EQ(::lstat(root.c_str(), &status), 0) << root;
        std::set<std::pair<std::uint64_t, std::uint64_t>> linked;
        totals.allocated = static_cast<std::uint64_t>(status.st_blocks) * 512;
        const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        EXPECT_GE(fd, 0) << root;
        totals.add(fd, root, status.st_dev, excluded, linked);
        return totals;
    }

private:
    void add(int folderFd, const std::string& path, dev_t device, const std::set<std::string>& excluded,
        std::set<std::pair<std::uint64_t, std::uint64_t>>& linked)
    {
        DIR* folder = ::fdopendir(folderFd);
        if (!folder) {
            ::close(folderFd);
            return;
        }
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct statx status { };
            if (::statx(folderFd, name.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &status) != 0)
                continue;
            const std::string childPath = path == "/" ? "/" + name : path + "/" + name;
            if (S_ISDIR(status.stx_mode)) {
                ++folders;
                const bool isMountRoot = (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
                if (excluded.contains(childPath) || isMountRoot
                    || makedev(status.stx_dev_major, status.stx_dev_minor) != device)
                    continue;
                allocated += status.stx_blocks * 512;
                const int child
                    = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (child >= 0)
                    add(child, childPath, device, excluded, linked);
                continue;
            }
            ++files;
            const std::pair<std::uint64_t, std::uint64_t> key {
                makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino
            };
            if (S_ISREG(status.stx_mode) && status.stx_nlink >= 2 && !linked.insert(key).second)
                continue;
            allocated += status.stx_blocks * 512;
            logical += status.stx_size;
        }
        ::closedir(folder);
    }
};

// A deterministic tree of about `entries` entries below `root` (which must exist): nested folders of
// small files of many sizes, with hard links, symbolic links (to files, to folders, dangling), FIFOs and
// names that are not UTF-8.
inline void makeGeneratedTree(const std::string& root, int entries, unsigned seed = 1)
{
    std::mt19937 random(seed);
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    const auto pick
        = [&](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    static const char* const extensions[]
        = { "txt", "log", "jpg", "mov", "json", "c", "pdf", "zip", "o", "md" };
    const std::string content(20'000, 'x');
    std::vector<std::string> folders { root };
    std::string lastFile;
    for (int made = 0; made < entries; ++made) {
        const std::string& parent = chance(0.7)
            ? folders[folders.size() - 1 - pick(std::min<std::size_t>(folders.size(), 20))]
            : folders[pick(folders.size())];
        const std::string number = std::to_string(made);
        if (chance(0.15)) {
            const std::string folder = parent + "/" + (chance(0.01) ? "odd-\xff-" : "d") + number;
            EXPECT_EQ(::mkdir(folder.c_str(), 0755), 0) << folder;
            folders.push_back(folder);
            continue;
        }
        const std::string file = parent + "/" + (chance(0.005) ? "bad\xfe\xff" : "f") + number + "."
            + extensions[pick(std::size(extensions))];
        if (!lastFile.empty() && chance(0.01)) {
            EXPECT_EQ(::link(lastFile.c_str(), file.c_str()), 0) << file;
        } else if (chance(0.01)) {
            EXPECT_EQ(::symlink(chance(0.5) ? lastFile.c_str() : parent.c_str(), file.c_str()), 0) << file;
        } else if (chance(0.002)) {
            EXPECT_EQ(::mkfifo(file.c_str(), 0644), 0) << file;
        } else {
            const std::size_t size = chance(0.2) ? 0 : (chance(0.9) ? pick(200) : pick(content.size()));
            writeFile(file, std::string_view(content).substr(0, size));
            lastFile = file;
        }
    }
}

} // namespace spacehound::test
