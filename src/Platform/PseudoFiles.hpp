#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the small text files of /proc and /sys. Those report a size of 0 and may change between two
// reads, so each is read whole, to end of file, in one go.
namespace spacehound::Platform {

// The file's bytes; nothing when it cannot be opened or read.
[[nodiscard]] std::optional<std::string> readSmallFile(const std::string& path);

// The whole regular file (a final symbolic link followed), or nothing when it is missing, unreadable, not a
// regular file or holds more than `limit` bytes. A FIFO put in the file's place does not block the open.
// Reading it leaves its access time as it was (openUntouched): desktop entries, property lists and app
// metadata are read to describe what is installed, not opened by the user.
[[nodiscard]] std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit);

// The file's text without surrounding white space; nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> readTrimmed(const std::string& path);

// The file's text as one decimal integer (white space around it allowed); nothing when it cannot be read or
// holds anything else.
[[nodiscard]] std::optional<std::int64_t> readInteger(const std::string& path);

// The names in a folder, "." and ".." left out, sorted bytewise; empty when it cannot be listed.
[[nodiscard]] std::vector<std::string> folderNames(const std::string& path);

// The text split on runs of spaces, tabs and line ends.
[[nodiscard]] std::vector<std::string_view> words(std::string_view text);

// A whole signed decimal number; nothing otherwise.
[[nodiscard]] std::optional<std::int64_t> parseInteger(std::string_view text);

// A whole decimal (or, with base 16, hexadecimal; a "0x" prefix allowed) unsigned number; nothing otherwise.
[[nodiscard]] std::optional<std::uint64_t> parseUnsigned(std::string_view text, int base = 10);

} // namespace spacehound::Platform
