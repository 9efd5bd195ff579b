#pragma once

#include <sys/stat.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SpacehoundCore/Paths.hpp"
#include "StorageBreakdown/StorageGroup.hpp"
#include "support/TemporaryFolder.hpp"

namespace spacehound::test {

// A file with its missing parent folders made.
inline void placeFile(const std::string& path, std::string_view contents)
{
    makeFolder(Paths::parent(path));
    writeFile(path, contents);
}

// A stand-in for a system tool at `folder`/`name`: a shell script that logs its arguments to
// `folder`/"calls" and answers each known argument list by printing a file of the folder, failing when
// that file is missing.
inline std::string fakeTool(const TemporaryFolder& folder, const std::string& name,
    const std::vector<std::pair<std::string, std::string>>& answers)
{
    std::string script = "#!/bin/sh\necho \"$*\" >> '" + folder / "calls" + "'\ncase \"$*\" in\n";
    for (const auto& [arguments, file] : answers)
        script += "  \"" + arguments + "\") [ -f '" + folder / file + "' ] && exec cat '" + folder / file
            + "'; exit 1;;\n";
    script += "esac\nexit 64\n";
    const std::string path = folder / name;
    writeFile(path, script);
    ::chmod(path.c_str(), 0755);
    return path;
}

inline const std::vector<std::pair<std::string, std::string>> diskutilAnswers {
    { "info -plist /System/Volumes/Data", "data-info" },
    { "info -plist /", "root-info" },
    { "apfs list -plist", "list" },
};

inline const std::vector<std::pair<std::string, std::string>> tmutilAnswers { { "listlocalsnapshots /",
    "snapshots" } };

// One line of a mount-table fixture.
struct Mount {
    std::string device; // "MAJOR:MINOR"
    std::string root; // the folder of the file system that appears there
    std::string mountPoint;
    std::string type = "ext4";
};

// A mountinfo file at `path` listing `mounts` in order, the first mounted on "/" by convention.
inline std::string writeMountTable(const std::string& path, const std::vector<Mount>& mounts)
{
    std::string text;
    int id = 20;
    for (const Mount& mount : mounts) {
        text += std::to_string(id) + " 1 " + mount.device + " " + mount.root + " " + mount.mountPoint
            + " rw,relatime - " + mount.type + " /dev/" + mount.device + " rw\n";
        ++id;
    }
    writeFile(path, text);
    return path;
}

// The ids of the rows, in order.
inline std::vector<std::string> ids(const std::vector<StorageItem>& items)
{
    std::vector<std::string> result;
    for (const StorageItem& item : items)
        result.push_back(item.id);
    return result;
}

// The group's row with this id, or nothing.
inline const StorageItem* findItem(const StorageGroup& group, std::string_view id)
{
    for (const StorageItem& item : group.items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// The group's row with this id; a row that is not there fails the test.
inline const StorageItem& itemIn(const StorageGroup& group, std::string_view id)
{
    if (const StorageItem* item = findItem(group, id))
        return *item;
    throw std::runtime_error("no row " + std::string(id) + " in the group " + group.id);
}

} // namespace spacehound::test
