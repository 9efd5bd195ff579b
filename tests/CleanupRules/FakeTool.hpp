#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/TemporaryFolder.hpp"

namespace spacehound::test {

// A stand-in for one of Xcode's tools in `folder`: logs its name and arguments to the folder's "calls",
// prints `output` and exits with `status`.
inline std::string fakeTool(
    const TemporaryFolder& folder, const std::string& name, const std::string& output, int status)
{
    writeFile(folder / (name + ".out"), output);
    const std::string path = folder / name;
    writeFile(path,
        "#!/bin/sh\necho \"" + name + " $*\" >> '" + folder / "calls" + "'\ncat '" + folder / (name + ".out")
            + "'\nexit " + std::to_string(status) + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

// What the fake tools of `folder` were asked, one line per run; empty when none ran.
inline std::string toolCalls(const TemporaryFolder& folder)
{
    return ::access((folder / "calls").c_str(), F_OK) == 0 ? readFile(folder / "calls") : std::string();
}

} // namespace spacehound::test
