#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SpacehoundCore/Result.hpp"

// Runs one command-line tool to its end and collects what it prints, never waiting longer than the caller
// allows. Callers parse the output themselves; a non-zero status is theirs to judge.
namespace spacehound::ProcessRunner {

// Output kept from one run. More than this is cut off.
inline constexpr std::size_t outputLimit = std::size_t { 64 } << 20;

struct Output {
    // The tool's exit status; 128 + the signal number when a signal ended it; -1 when it timed out.
    std::int32_t status = 0;
    // Standard output, with standard error interleaved as written when merged.
    std::string stdout;
    bool timedOut = false;
    // The output was cut short: more than `outputLimit`, or still open 5 s after the tool ended (a
    // descendant kept the pipe). Callers must treat such output as a failure, not as a short answer.
    bool outputIncomplete = false;

    // Standard output decoded as UTF-8, each invalid sequence replaced by U+FFFD.
    [[nodiscard]] std::string text() const;
    // Exited with 0 in time with all its output.
    [[nodiscard]] bool succeeded() const { return status == 0 && !timedOut && !outputIncomplete; }

    friend bool operator==(const Output&, const Output&) = default;
};

struct Options {
    double timeout = 15; // seconds
    bool mergeStandardError = false; // otherwise standard error goes to /dev/null
};

// Starts the tool at the absolute path `tool` with `arguments` (never through a shell, never searched for
// on PATH), standard input from /dev/null, in a process group of its own, and blocks until it has ended
// and been reaped. Past the time-out the group is asked to terminate (SIGTERM) and killed (SIGKILL) 2 s
// later if it has not ended. Output that goes over `outputLimit` ends the run the same way. Fails with the
// errno when the tool cannot be started (ENOENT when missing, EACCES when not executable, EINVAL for a
// relative path or a NUL byte in an argument).
[[nodiscard]] Result<Output> run(
    const std::string& tool, const std::vector<std::string>& arguments, const Options& options = {});

} // namespace spacehound::ProcessRunner
