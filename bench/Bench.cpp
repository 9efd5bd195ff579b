/*
 * Holds the command table and the small helpers that the sub-commands share. Static Registration
 * objects fill the table through registerCommand, and main later reads it through commands(). A
 * command reads its arguments in two independent passes, option() for values and positional() for
 * the rest, so both must be given the same option names. Text that should be a number goes through
 * wholeNumber, which positiveCount narrows to an int.
 */
#include "Bench.hpp"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace spacehound::bench {
namespace {

std::vector<Command>& table()
{
    // Built on the first call, since registrations in other source files may run before this
    // file's own statics are initialised.
    static std::vector<Command> commands;
    return commands;
}

} // namespace

void registerCommand(Command command)
{
    table().push_back(std::move(command));
}

const std::vector<Command>& commands()
{
    return table();
}

void emit(const JSON& object)
{
    std::printf("%s\n", dumpJSON(object).c_str());
    std::fflush(stdout);
}

std::optional<std::string> option(const Arguments& arguments, std::string_view name)
{
    // The bound leaves out the last word, so a name with nothing after it counts as absent; of
    // repeated names the first wins.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == name)
            return arguments[i + 1];
    }
    return std::nullopt;
}

Arguments positional(const Arguments& arguments, const std::vector<std::string_view>& optionsWithValue)
{
    Arguments result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        bool takesValue = false;
        for (const std::string_view name : optionsWithValue)
            takesValue = takesValue || arguments[i] == name;
        // With "--runs" listed, { "ROOT", "--runs", "3" } gives { "ROOT" }. An option that is not
        // listed stays in the result, where a caller's count check can refuse it.
        if (takesValue)
            ++i;
        else
            result.push_back(arguments[i]);
    }
    return result;
}

std::uint64_t peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives the figure in kB: "VmHWM: 2048 kB" becomes 2048 * 1024 = 2097152, as
        // stoull skips the leading blanks and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

std::optional<std::uint64_t> wholeNumber(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first non-digit, so "12x" is refused only because end falls
    // short of the text's end.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> positiveCount(std::string_view text)
{
    const std::optional<std::uint64_t> value = wholeNumber(text);
    // Compared in 64 bits before the cast, so a large value is refused, not wrapped.
    if (!value || *value < 1 || *value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(*value);
}

bool parseSize(const std::string& text, int& width, int& height)
{
    return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0
        && width <= 16384 && height <= 16384;
}

double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int handOver(const char* program, const std::string& command, const Arguments& arguments)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string path = (error ? std::filesystem::path(program) : self.parent_path() / program).string();
    std::vector<std::string> words { path, command };
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, which must not change or move until execv has
    // read them.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    std::fprintf(stderr, "spacehound-bench: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
    return 1;
}

} // namespace spacehound::bench
