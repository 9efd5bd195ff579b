/*
 * Reads small kernel text files and turns them into strings, words and numbers. Both file readers
 * share readToEnd, which goes by end of file, not by a reported size. readInteger builds on
 * readTrimmed and that on readSmallFile, so a failed open or read travels up as nothing. The
 * parsers work on text already in memory and accept a number only when the whole text is consumed.
 */
#include "Platform/PseudoFiles.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>

#include "SpacehoundCore/UniqueFd.hpp"
#include "SpacehoundCore/UntouchedOpen.hpp"

namespace spacehound::Platform {
namespace {

constexpr std::string_view whiteSpace = " \t\n\r";

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(whiteSpace);
    if (first == std::string_view::npos)
        return {};
    // A non-blank character exists by now, so find_last_not_of cannot fail. For " 42\n" first is 1
    // and the last is 2, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

// Everything left to read, or nothing on a read error or past `limit` bytes.
std::optional<std::string> readToEnd(int fd, std::size_t limit)
{
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t count = retryOnInterrupt([&] { return ::read(fd, buffer, sizeof buffer); });
        // Interrupted reads were already repeated, so this is a real error; what was read so far
        // is dropped rather than returned as if whole.
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            return contents;
        contents.append(buffer, static_cast<std::size_t>(count));
        // Checked after the append, so exactly `limit` bytes pass, and at most one buffer beyond
        // the limit is ever held.
        if (contents.size() > limit)
            return std::nullopt;
    }
}

} // namespace

std::optional<std::string> readSmallFile(const std::string& path)
{
    UniqueFd fd(retryOnInterrupt([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }));
    return fd ? readToEnd(fd.get(), std::numeric_limits<std::size_t>::max()) : std::nullopt;
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit)
{
    UniqueFd file = openUntouched(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (!file)
        return std::nullopt;
    struct stat status { };
    // The check is made on the open descriptor, not on the path, so the file tested is the file
    // read even if the path is replaced meanwhile.
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return readToEnd(file.get(), limit);
}

std::optional<std::string> readTrimmed(const std::string& path)
{
    const auto contents = readSmallFile(path);
    if (!contents)
        return std::nullopt;
    return std::string(trimmed(*contents));
}

std::optional<std::int64_t> readInteger(const std::string& path)
{
    const auto text = readTrimmed(path);
    return text ? parseInteger(*text) : std::nullopt;
}

std::vector<std::string> folderNames(const std::string& path)
{
    std::vector<std::string> names;
    // unique_ptr does not call closedir on a null pointer, so a failed opendir needs no cleanup.
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), &::closedir);
    if (!folder)
        return names;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The words are views into `text`, so the text must outlive them.
std::vector<std::string_view> words(std::string_view text)
{
    // A plain loop: this runs over every process's files once a second.
    const auto isSpace = [](char character) {
        return character == ' ' || character == '\t' || character == '\n' || character == '\r';
    };
    std::vector<std::string_view> result;
    std::size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && isSpace(text[position]))
            ++position;
        const std::size_t start = position;
        while (position < text.size() && !isSpace(text[position]))
            ++position;
        // Trailing white space leaves start at the end of the text; without this test it would add
        // an empty word.
        if (position > start)
            result.push_back(text.substr(start, position - start));
    }
    return result;
}

std::optional<std::int64_t> parseInteger(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a minus sign but no plus sign or leading blank, and reports overflow as an
    // error. "12 kB" stops at the blank, before the end, and is refused.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text, int base)
{
    // from_chars does not know the prefix and would stop at the "x". A bare "0x" becomes empty
    // here and is refused below.
    if (base == 16 && (text.starts_with("0x") || text.starts_with("0X")))
        text.remove_prefix(2);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace spacehound::Platform
