/*
 * Turns the text of a mountinfo file into a list of entries and answers which mount covers a path.
 * Reading loads the whole text and hands it to the parser, which takes it line by line: split into
 * fields, check the shape, convert numbers, undo escapes. The look-ups scan that list in file
 * order and return pointers into it, so a result must not outlive its table. The file system type
 * tests at the end are independent of the table.
 */
#include "Platform/MountTable.hpp"

#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound::Platform {

// Needs a backslash and three octal digits: "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. A
// backslash without them is copied as it stands.
std::string unescapedKernelField(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto isOctal
            = [&](std::size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            text += static_cast<char>(
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            // Steps over the digits; the loop's own increment passes the backslash.
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

namespace {

// The fields are views into the line, so they are valid only as long as its text. Runs of spaces
// yield no empty fields.
std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start)
            fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// Succeeds only when the whole text is a number: "8" passes, "8x" and empty text do not.
template <class Number> bool parseNumber(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "ID PARENT MAJOR:MINOR ROOT MOUNTPOINT OPTIONS [OPTIONAL…] - TYPE SOURCE SUPEROPTIONS"
bool parseLine(std::string_view line, MountEntry& entry)
{
    const std::vector<std::string_view> fields = fieldsOf(line);
    // The number of optional fields varies, so type and source can only be found relative to the
    // "-".
    const auto separator = std::find(fields.begin(), fields.end(), std::string_view("-"));
    // Six fixed fields must precede the separator, and type and source must follow it. These
    // checks make the indexing below valid.
    if (fields.size() < 6 || separator == fields.end() || separator - fields.begin() < 6
        || fields.end() - separator < 3)
        return false;
    const std::string_view numbers = fields[2];
    const std::size_t colon = numbers.find(':');
    unsigned major = 0;
    unsigned minor = 0;
    if (colon == std::string_view::npos || !parseNumber(numbers.substr(0, colon), major)
        || !parseNumber(numbers.substr(colon + 1), minor) || !parseNumber(fields[0], entry.mountID)
        || !parseNumber(fields[1], entry.parentID))
        return false;
    entry.device = makedev(major, minor);
    entry.root = unescapedKernelField(fields[3]);
    entry.mountPoint = unescapedKernelField(fields[4]);
    entry.fileSystemType = unescapedKernelField(separator[1]);
    entry.source = unescapedKernelField(separator[2]);
    return true;
}

} // namespace

Result<MountTable> MountTable::read(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return failure(Error::fromErrno(errno, path, "cannot read the mount table"));
    // Files under /proc report a size of zero, so the text is read to its end instead of by size.
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

MountTable MountTable::parse(std::string_view text)
{
    MountTable table;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // A fresh entry for each line, as a failed parse may leave one partly filled.
        MountEntry entry;
        if (parseLine(text.substr(start, end - start), entry))
            table.m_entries.push_back(std::move(entry));
        start = end + 1;
    }
    return table;
}

const MountEntry* MountTable::mountWithID(int mountID) const
{
    // Null when no entry has the ID.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const MountEntry& entry) { return entry.mountID == mountID; });
    return found == m_entries.end() ? nullptr : &*found;
}

const MountEntry* MountTable::mountHolding(std::string_view path) const
{
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : m_entries) {
        // Every match lies on the same path, so equal lengths mean the same mount point, and ">="
        // lets the later one win. For "/home/a", "/home" beats "/" by 5 bytes to 1.
        if (Paths::isSameOrDescendant(path, entry.mountPoint)
            && (!best || entry.mountPoint.size() >= best->mountPoint.size()))
            best = &entry;
    }
    return best;
}

bool isPseudoFileSystem(std::string_view type)
{
    // The size must equal the number of names: a spare element would be an empty view and match an
    // empty type.
    static constexpr std::array<std::string_view, 26> pseudo = { "autofs", "binfmt_misc", "bpf", "cgroup",
        "cgroup2", "configfs", "debugfs", "devpts", "devtmpfs", "efivarfs", "fusectl", "hugetlbfs", "mqueue",
        "nsfs", "overlay", "proc", "pstore", "ramfs", "rpc_pipefs", "securityfs", "selinuxfs", "squashfs",
        "sysfs", "tmpfs", "tracefs", "fuse.portal" };
    return std::find(pseudo.begin(), pseudo.end(), type) != pseudo.end();
}

bool isNetworkFileSystem(std::string_view type)
{
    // Names are compared whole, so FUSE types need their prefix: "fuse.sshfs" matches, "sshfs"
    // does not.
    static constexpr std::array<std::string_view, 18> network
        = { "9p", "afs", "ceph", "cifs", "coda", "davfs", "fuse.davfs2", "fuse.glusterfs", "fuse.rclone",
              "fuse.s3fs", "fuse.sshfs", "glusterfs", "lustre", "ncpfs", "nfs", "nfs4", "smb3", "smbfs" };
    return std::find(network.begin(), network.end(), type) != network.end();
}

} // namespace spacehound::Platform
