/*
 * Keeps a log of JSON lines whose ownership is shown by a file lock. A journal is handed out only
 * once its file is locked and its header is on the disk; appended lines then go straight to the
 * file, and every so often an append also flushes. The end of the room set aside is remembered as
 * a file offset, which a failed append clears because its truncation gives the room back. A later
 * start works from the other side: it tries the lock of each matching file and reads back the ones
 * it gets.
 */
#include "Persistence/JournalFile.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "Platform/FolderAccess.hpp"
#include "SpacehoundCore/BulkDirectoryReader.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

// Lines reach the file at once; they are flushed to the disk after this many, or this long after the
// last flush, whichever comes first.
constexpr std::size_t flushBatch = 32;
// Looked at only when a line is appended, as no timer runs: lines written before a pause wait for
// the next append(), flush() or the destructor.
constexpr auto flushInterval = std::chrono::milliseconds(250);

// A new file's name is kept in its folder, so flushing the file alone would not ensure that the
// journal can be found after a power loss.
Result<void> flushFolder(const std::string& folder)
{
    const UniqueFd directory(
        retryOnInterrupt([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!directory || ::fsync(directory.get()) != 0)
        return failure(Error::fromErrno(errno, folder, "Cannot flush the folder"));
    return {};
}

// A read error ends the text just as the end of the file does, so the caller gets whatever came
// before it.
std::string readAll(int fd)
{
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = retryOnInterrupt([&] { return ::read(fd, buffer, sizeof buffer); });
        if (count <= 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

// The journal `name` in the folder open as `folderFd`, when no run holds it: its lines that read as JSON
// objects, and the file, held locked so that no one else takes it meanwhile.
std::optional<JournalFile::Abandoned> readAbandoned(
    int folderFd, const std::string& folder, const std::string& name)
{
    UniqueFd file(retryOnInterrupt(
        [&] { return ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
    struct stat status { };
    // The lock is tried without waiting, since a live run may hold it for long. discard() removes
    // the name before it lets go of the lock, so a file opened just before that shows a link count
    // of 0 here and is passed over.
    if (!file || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file.get(), &status) != 0
        || !S_ISREG(status.st_mode) || status.st_nlink == 0)
        return std::nullopt;
    JournalFile::Abandoned abandoned { Paths::appending(name, folder), {}, {} };
    const std::string text = readAll(file.get());
    for (std::size_t start = 0; start < text.size();) {
        // Without a final newline, find() gives npos and min() turns it into the text's size. In
        // the six characters {}⏎{"a the second piece runs from 3 to 6, does not parse and is
        // dropped.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (Result<JSON> line = parseJSON(std::string_view(text).substr(start, end - start));
            line && line->is_object())
            abandoned.lines.push_back(*std::move(line));
        start = end + 1;
    }
    abandoned.lock = std::move(file);
    return abandoned;
}

} // namespace

JournalFile::JournalFile(Key, std::string path, UniqueFd file)
    : m_path(std::move(path))
    , m_file(std::move(file))
    , m_lastFlush(std::chrono::steady_clock::now())
{
}

JournalFile::~JournalFile()
{
    if (m_file)
        (void)flush();
}

Result<std::unique_ptr<JournalFile>> JournalFile::create(
    const std::string& folder, const std::string& name, const JSON& header)
{
    if (auto made = FolderAccess::makeFolders(folder, 0777); !made)
        return failure(Error::fromErrno(made.error().systemErrno, folder, "Cannot create the folder"));
    std::string path = Paths::appending(name, folder);
    // O_EXCL keeps two runs from sharing a journal. O_APPEND puts each write at the current end,
    // so after append() has cut off a partial line the next one starts right there.
    UniqueFd file(retryOnInterrupt([&] {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    }));
    if (!file)
        return failure(Error::fromErrno(errno, path, "Cannot create the file"));
    // Held for the run's life: it tells a later start that this journal is not abandoned.
    if (retryOnInterrupt([&] { return ::flock(file.get(), LOCK_EX); }) != 0) {
        // Saved first, because unlink() may overwrite errno.
        const int error = errno;
        ::unlink(path.c_str());
        return failure(Error::fromErrno(error, path, "Cannot lock the file"));
    }
    auto journal = std::make_unique<JournalFile>(Key {}, path, std::move(file));
    // The first failure skips the remaining steps. One header line does not fill a batch, hence
    // the explicit flush before the folder's.
    Result<void> begun = journal->append(header).and_then([&] { return journal->flush(); }).and_then([&] {
        return flushFolder(folder);
    });
    if (!begun) {
        ::unlink(path.c_str());
        // With no descriptor left, the destructor does not try to flush the removed file.
        journal->m_file.reset();
        return failure(begun.error());
    }
    return journal;
}

Result<void> JournalFile::reserve(std::uint64_t bytes)
{
    struct stat status { };
    if (::fstat(m_file.get(), &status) != 0)
        return failure(Error::fromErrno(errno, m_path, "Cannot read the file"));
    const auto end = static_cast<std::uint64_t>(status.st_size);
    // The mark is an offset, not a size. Reserving 4,096 bytes at length 1,000 sets it to 5,096; a
    // later call for 3,000 at length 2,000 would end at 5,000, so it asks for nothing.
    if (bytes == 0 || end + bytes <= m_reservedEnd)
        return {};
    const int result = retryOnInterrupt([&] {
        // Keeping the length matters: otherwise the file would grow by zero bytes and the next
        // line would be written after them.
        return ::fallocate(
            m_file.get(), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(end), static_cast<off_t>(bytes));
    });
    if (result != 0 && errno != EOPNOTSUPP)
        return failure(Error::fromErrno(errno, m_path, "Cannot set room aside for the file"));
    if (result == 0)
        m_reservedEnd = end + bytes;
    return {};
}

void JournalFile::releaseReserve()
{
    if (m_reservedEnd == 0)
        return;
    struct stat status { };
    if (::fstat(m_file.get(), &status) == 0 && static_cast<std::uint64_t>(status.st_size) < m_reservedEnd) {
        // With the mark at 5,096 and 1,500 bytes written, the 3,596 bytes from 1,500 on are freed.
        const auto end = static_cast<off_t>(status.st_size);
        // Punching the room out frees it where truncating to the same length may not.
        if (::fallocate(m_file.get(), FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, end,
                static_cast<off_t>(m_reservedEnd) - end)
            != 0)
            (void)!::ftruncate(m_file.get(), end);
    }
    m_reservedEnd = 0;
}

Result<void> JournalFile::append(const JSON& line)
{
    const std::string text = dumpJSON(line) + "\n";
    struct stat status { };
    const bool sized = ::fstat(m_file.get(), &status) == 0;
    if (const int error = writeAll(m_file.get(), text)) {
        // A line written in part would spoil the next one: the file goes back to its last whole line. That
        // also gives back any room set aside, which the line outgrew anyway.
        if (sized)
            (void)!::ftruncate(m_file.get(), status.st_size);
        m_reservedEnd = 0;
        return failure(Error::fromErrno(error, m_path, "Cannot write the file"));
    }
    ++m_unflushed;
    // A failed flush is reported as a failed append although the line is already in the file. The
    // count and the time then stay as they were, so the next append() tries again.
    if (m_unflushed >= flushBatch || std::chrono::steady_clock::now() - m_lastFlush >= flushInterval)
        return flush();
    return {};
}

Result<void> JournalFile::flush()
{
    if (m_unflushed == 0)
        return {};
    // fdatasync() also writes the file's new length, which is needed to read the appended lines
    // back.
    if (::fdatasync(m_file.get()) != 0)
        return failure(Error::fromErrno(errno, m_path, "Cannot flush the file"));
    m_unflushed = 0;
    m_lastFlush = std::chrono::steady_clock::now();
    return {};
}

Result<void> JournalFile::discard()
{
    // A file that is already gone counts as removed. The lock is let go only afterwards, so no
    // search can take the journal while it still has its name. Nothing may be appended after this.
    if (::unlink(m_path.c_str()) != 0 && errno != ENOENT)
        return failure(Error::fromErrno(errno, m_path, "Cannot remove the file"));
    m_file.reset();
    return {};
}

std::vector<JournalFile::Abandoned> JournalFile::findAbandoned(
    const std::string& folder, std::string_view prefix)
{
    const UniqueFd directory(retryOnInterrupt(
        [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }));
    if (!directory)
        return {};
    std::vector<std::string> names;
    (void)BulkDirectoryReader().forEachName(directory.get(), [&](std::string_view name, unsigned char type) {
        // The length test asks for at least one character between prefix and suffix: with the
        // prefix "moves-", the 14 characters of "moves-.journal" are not more than 6 + 8, so that
        // name is passed over.
        if (type == DT_REG && name.starts_with(prefix) && name.ends_with(suffix)
            && name.size() > prefix.size() + suffix.size())
            names.emplace_back(name);
    });
    std::ranges::sort(names);
    std::vector<Abandoned> found;
    for (const std::string& name : names) {
        if (auto abandoned = readAbandoned(directory.get(), folder, name))
            found.push_back(*std::move(abandoned));
    }
    return found;
}

} // namespace spacehound
