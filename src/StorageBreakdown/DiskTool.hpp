#pragma once

#include <optional>
#include <string>
#include <vector>

#include "SpacehoundCore/ProcessRunner.hpp"

namespace spacehound {

// Runs one of the system's disk tools (an absolute path) for 15 s at most, its error output apart. Its
// output when it started, exited with status 0 in time and printed all of it; nothing otherwise.
[[nodiscard]] inline std::optional<ProcessRunner::Output> runDiskTool(
    const std::string& tool, const std::vector<std::string>& arguments)
{
    auto output = ProcessRunner::run(tool, arguments, { .timeout = 15, .mergeStandardError = false });
    if (!output || !output->succeeded())
        return std::nullopt;
    return std::move(*output);
}

} // namespace spacehound
