/*
 * Turns the kernel's swap table into a list of swap areas. read loads the whole file and hands the
 * text to parse, which needs no file and takes it line by line. Each line is split into fields
 * first and its name unescaped afterwards; the other way round, a blank in a path, written as
 * \040, would look like the end of the field.
 */
#include "Platform/SwapTable.hpp"

#include <fstream>
#include <sstream>

#include "Platform/MountTable.hpp"

namespace spacehound::Platform::SwapTable {
namespace {

bool isBlank(char character)
{
    return character == ' ' || character == '\t';
}

// The first two fields of a line, separated by blanks: the escaped name and the type.
bool firstTwoFields(std::string_view line, std::string_view& name, std::string_view& type)
{
    std::size_t start = 0;
    std::string_view fields[2];
    // Each round skips blanks and takes the text up to the next blank; the columns after the
    // second are ignored.
    for (std::string_view& field : fields) {
        while (start < line.size() && isBlank(line[start]))
            ++start;
        std::size_t end = start;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        // The line ran out before this field. The outputs are set only after both fields are
        // found, so they stay untouched here.
        if (end == start)
            return false;
        field = line.substr(start, end - start);
        start = end;
    }
    name = fields[0];
    type = fields[1];
    return true;
}

SwapArea::Kind kindNamed(std::string_view type)
{
    if (type == "file")
        return SwapArea::Kind::file;
    if (type == "partition")
        return SwapArea::Kind::partition;
    return SwapArea::Kind::other;
}

} // namespace

Result<std::vector<SwapArea>> read(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return failure(Error::fromErrno(errno, path, "cannot read the swap table"));
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

std::vector<SwapArea> parse(std::string_view text)
{
    std::vector<SwapArea> areas;
    std::size_t start = 0;
    bool heading = true;
    while (start < text.size()) {
        // A last line without a line end gives npos, cut to the text's size; start then moves past
        // the size and the loop ends.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view name;
        std::string_view type;
        if (!heading && firstTwoFields(text.substr(start, end - start), name, type))
            areas.push_back({ unescapedKernelField(name), kindNamed(type) });
        // The first line counts as the heading whatever it holds, even when it is blank.
        heading = false;
        start = end + 1;
    }
    return areas;
}

} // namespace spacehound::Platform::SwapTable
