#include "Platform/KeyFile.hpp"

#include <vector>

#include "Platform/PseudoFiles.hpp"

namespace spacehound::Platform {
namespace {

constexpr std::string_view blanks = " \t";

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// One line of the text, with its ending ("\n", or nothing on a last line without one).
struct Line {
    std::string_view content; // without the ending and a "\r" before it
    std::string_view whole;
};

std::vector<Line> linesOf(std::string_view text)
{
    std::vector<Line> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view whole = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        std::string_view content = whole;
        if (content.ends_with('\n'))
            content.remove_suffix(1);
        if (content.ends_with('\r'))
            content.remove_suffix(1);
        lines.push_back({ content, whole });
        text.remove_prefix(whole.size());
    }
    return lines;
}

// The group a header line opens, or nothing for any other line.
std::optional<std::string_view> headerOf(std::string_view content)
{
    const std::string_view line = trimmed(content);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    return line.substr(1, line.size() - 2);
}

// The key of a "Key=Value" line, or nothing for a comment, a blank line or a line without "=".
std::optional<std::string_view> keyOf(std::string_view content)
{
    const std::string_view line = trimmed(content);
    const auto equals = line.find('=');
    if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
        return std::nullopt;
    return trimmed(line.substr(0, equals));
}

std::string unescaped(std::string_view value)
{
    std::string text;
    for (std::size_t index = 0; index < value.size(); ++index) {
        if (value[index] != '\\' || index + 1 == value.size()) {
            text += value[index];
            continue;
        }
        switch (value[++index]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        default: // "\\" and the escapes of other layers (an Exec's "\"") keep their character
            text += value[index] == '\\' ? "\\" : "\\" + std::string(1, value[index]);
        }
    }
    return text;
}

std::string endedLine(std::string_view content)
{
    return std::string(content) + "\n";
}

// Where the lines of each "[group]" section start and end in `lines` (end exclusive), the header not
// included, in file order: a group written twice is read as one, as the desktop reads it.
std::vector<std::pair<std::size_t, std::size_t>> groupRanges(
    const std::vector<Line>& lines, std::string_view group)
{
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (headerOf(lines[index].content) != group)
            continue;
        std::size_t end = index + 1;
        while (end < lines.size() && !headerOf(lines[end].content))
            ++end;
        ranges.emplace_back(index + 1, end);
        index = end - 1;
    }
    return ranges;
}

std::string joined(const std::vector<Line>& lines, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t index = from; index < to; ++index)
        text += lines[index].whole;
    return text;
}

// The text ending in a line break, so a line can be added after it.
std::string ended(std::string text)
{
    if (!text.empty() && !text.ends_with('\n'))
        text += '\n';
    return text;
}

} // namespace

std::optional<KeyFile> KeyFile::read(const std::string& path)
{
    const auto text = readRegularFile(path, sizeLimit);
    return text ? std::optional(parse(*text)) : std::nullopt;
}

KeyFile KeyFile::parse(std::string_view text)
{
    KeyFile file;
    decltype(m_groups)::iterator group = file.m_groups.end();
    for (const Line& line : linesOf(text)) {
        if (const auto header = headerOf(line.content)) {
            group = file.m_groups.try_emplace(std::string(*header)).first;
            continue;
        }
        const auto key = keyOf(line.content);
        if (!key || group == file.m_groups.end())
            continue;
        const std::string_view content = trimmed(line.content);
        // The last of two equal keys counts, as the desktop reads them.
        group->second.insert_or_assign(std::string(*key), trimmed(content.substr(content.find('=') + 1)));
    }
    return file;
}

bool KeyFile::hasGroup(std::string_view group) const
{
    return m_groups.contains(group);
}

std::optional<std::string> KeyFile::string(std::string_view group, std::string_view key) const
{
    const auto found = m_groups.find(group);
    if (found == m_groups.end())
        return std::nullopt;
    const auto value = found->second.find(key);
    if (value == found->second.end())
        return std::nullopt;
    return unescaped(value->second);
}

std::optional<bool> KeyFile::boolean(std::string_view group, std::string_view key) const
{
    const auto value = string(group, key);
    if (value == "true")
        return true;
    if (value == "false")
        return false;
    return std::nullopt;
}

std::optional<std::string> KeyFile::firstWord(std::string_view exec)
{
    exec = trimmed(exec);
    if (exec.empty())
        return std::nullopt;
    if (exec.front() != '"')
        return std::string(exec.substr(0, exec.find_first_of(blanks)));
    // A quoted word: a backslash keeps the character after it (\" \` \$ \\).
    std::string word;
    for (std::size_t index = 1; index < exec.size() && exec[index] != '"'; ++index) {
        if (exec[index] == '\\' && index + 1 < exec.size())
            ++index;
        word += exec[index];
    }
    return word.empty() ? std::nullopt : std::optional(word);
}

std::string KeyFile::withKey(
    std::string_view text, std::string_view group, std::string_view key, std::string_view value)
{
    const std::vector<Line> lines = linesOf(text);
    const std::string line = std::string(key) + "=" + std::string(value);
    const auto ranges = groupRanges(lines, group);
    if (ranges.empty())
        return ended(std::string(text)) + (text.empty() ? "" : "\n") + "[" + std::string(group) + "]\n"
            + endedLine(line);
    // The key's last line is the one that counts, so it is the one replaced.
    std::optional<std::size_t> keyLine;
    for (const auto& [first, end] : ranges) {
        for (std::size_t index = first; index < end; ++index) {
            if (keyOf(lines[index].content) == key)
                keyLine = index;
        }
    }
    if (keyLine) {
        const std::string_view lineEnding = lines[*keyLine].whole.substr(lines[*keyLine].content.size());
        return joined(lines, 0, *keyLine) + line + std::string(lineEnding)
            + joined(lines, *keyLine + 1, lines.size());
    }
    const auto [first, end] = ranges.front();
    std::size_t lastKey = first; // the line a new key goes before
    for (std::size_t index = first; index < end; ++index) {
        if (keyOf(lines[index].content))
            lastKey = index + 1;
    }
    return ended(joined(lines, 0, lastKey)) + endedLine(line) + joined(lines, lastKey, lines.size());
}

std::string KeyFile::withoutKey(std::string_view text, std::string_view group, std::string_view key)
{
    const std::vector<Line> lines = linesOf(text);
    const auto ranges = groupRanges(lines, group);
    std::string kept;
    std::size_t index = 0;
    for (const auto& [first, end] : ranges) {
        kept += joined(lines, index, first);
        for (index = first; index < end; ++index) {
            if (keyOf(lines[index].content) != key)
                kept += lines[index].whole;
        }
    }
    return kept + joined(lines, index, lines.size());
}

} // namespace spacehound::Platform
