#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/JSON.hpp"

namespace spacehound::bench {

using Arguments = std::vector<std::string>;

// One sub-command: `run` gets the arguments after the command's name and returns the exit status.
struct Command {
    std::string name;
    std::string usage;
    std::function<int(const Arguments&)> run;
};

// Adds a command to the table; each Command*.cpp calls it from a static Registration.
void registerCommand(Command command);
[[nodiscard]] const std::vector<Command>& commands();

struct Registration {
    explicit Registration(Command command) { registerCommand(std::move(command)); }
};

// Prints one JSON object on its own line and flushes.
void emit(const JSON& object);

// The value after `--name` in the arguments, if any.
[[nodiscard]] std::optional<std::string> option(const Arguments& arguments, std::string_view name);
// The arguments that are neither options nor their values.
[[nodiscard]] Arguments positional(
    const Arguments& arguments, const std::vector<std::string_view>& optionsWithValue);

// Peak resident set size of this process (VmHWM), in bytes.
[[nodiscard]] std::uint64_t peakResidentBytes();

// Runs `program` (a file beside this one) with `command` and the arguments in place of this process; returns
// only when it cannot be started, with the exit status to use.
int handOver(const char* program, const std::string& command, const Arguments& arguments);

// The number all of `text` spells in decimal digits (no sign, space or fraction), when it fits; nothing
// otherwise.
[[nodiscard]] std::optional<std::uint64_t> wholeNumber(std::string_view text);
// A count of one or more that fits an int, such as an option's number of runs or threads; nothing for
// anything else.
[[nodiscard]] std::optional<int> positiveCount(std::string_view text);

// Reads "WxH" (each 1 to 16384) into width and height; false when the text is not such a size.
[[nodiscard]] bool parseSize(const std::string& text, int& width, int& height);

// Seconds on a monotonic clock.
[[nodiscard]] double monotonicSeconds();

} // namespace spacehound::bench
