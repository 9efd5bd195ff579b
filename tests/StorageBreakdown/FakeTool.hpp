#pragma once

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "support/TemporaryFolder.hpp"

namespace spacehound::test {

// A stand-in for a system tool at `folder`/`name`: a shell script that logs its arguments to
// `folder`/"calls" and answers each known argument list by printing a file of the folder, failing when
// that file is missing.
inline std::string fakeTool(const TemporaryFolder& folder, const std::string& name,
                            const std::vector<std::pair<std::string, std::string>>& answers)
{
    std::string script = "#!/bin/sh\necho \"$*\" >> '" + folder / "calls" + "'\ncase \"$*\" in\n";
    for (const auto& [arguments, file] : answers)
        script += "  \"" + arguments + "\") [ -f '" + folder / file + "' ] && exec cat '" + folder / file + "'; exit 1;;\n";
    script += "esac\nexit 64\n";
    const std::string path = folder / name;
    writeFile(path, script);
    ::chmod(path.c_str(), 0755);
    return path;
}

inline const std::vector<std::pair<std::string, std::string>> diskutilAnswers{
    {"info -plist /System/Volumes/Data", "data-info"},
    {"info -plist /", "root-info"},
    {"apfs list -plist", "list"},
};

inline const std::vector<std::pair<std::string, std::string>> tmutilAnswers{{"listlocalsnapshots /", "snapshots"}};

} // namespace spacehound::test
