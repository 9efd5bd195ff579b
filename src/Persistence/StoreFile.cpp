/*
 * Does the file-level work behind a store's loads and saves: recognising a changed file, locking
 * out other writers and keeping a damaged file before it is replaced. A read reports its outcome
 * to notReadable, which sets the flag that setAsideIfDamaged acts on at the next save.
 */
#include "Persistence/StoreFile.hpp"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "SpacehoundCore/Paths.hpp"

namespace spacehound {
namespace {

std::string timestamp(Date date)
{
    const auto seconds = static_cast<std::time_t>(date.secondsSince1970);
    std::tm local {};
    char text[32] = "";
    if (::localtime_r(&seconds, &local))
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

} // namespace

std::optional<StoreFile::Stamp> StoreFile::stampNow() const
{
    struct stat status { };
    // Any failure of stat, not just a missing file, gives no stamp.
    if (::stat(m_path.c_str(), &status) != 0)
        return std::nullopt;
    return Stamp { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::int64_t>(status.st_size), nanoseconds(status.st_mtim), nanoseconds(status.st_ctim) };
}

Result<FileLock> StoreFile::lockForWriting() const
{
    // The lock needs a file of its own because each write renames a new file over m_path, and a
    // lock on the old one would no longer hold off other writers. For "index.json.lzfse" it is
    // ".index.json.lzfse.lock".
    return FileLock::exclusive(
        Paths::appending("." + Paths::lastComponent(m_path) + ".lock", Paths::parent(m_path)));
}

namespace {

// Gives the file at `path` the further name `aside` as well, or, where the file system keeps no second
// names, moves it there; never replaces anything. The errno of the failure, 0 on success.
int keepAside(const std::string& path, const std::string& aside)
{
    if (::link(path.c_str(), aside.c_str()) == 0)
        return 0;
    // Moving could not help when the new name is taken or the source is gone.
    if (errno == EEXIST || errno == ENOENT)
        return errno;
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno;
}

} // namespace

void StoreFile::notReadable(const std::optional<Error>& error)
{
    // Both states start afresh, so a file repaired since the last read is usable again.
    m_unusable.reset();
    m_setAsideBeforeWriting = false;
    if (!error)
        return;
    if (error->code == ErrorCode::notRegularFile)
        m_unusable = *error;
    else
        m_setAsideBeforeWriting = !(error->code == ErrorCode::system && error->systemErrno == ENOENT);
}

Result<void> StoreFile::setAsideIfDamaged()
{
    if (!m_setAsideBeforeWriting)
        return {};
    const std::string base = m_path + ".damaged-" + timestamp(m_clock());
    // Two damaged files within one second get "-2", "-3" …; an existing name is never replaced.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string aside = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        const int error = keepAside(m_path, aside);
        // If the file has vanished there is nothing to keep, so the write may go ahead without a
        // record of a file set aside.
        if (error == 0 || error == ENOENT) {
            m_setAsideBeforeWriting = false;
            if (error == 0)
                m_setAside = SetAside { aside, m_kept, m_unreadable };
            return {};
        }
        // The flag stays set on this path, so the next save tries again before it writes.
        if (error != EEXIST)
            return failure(Error::fromErrno(error, m_path, "Cannot set the damaged file aside"));
    }
    return failure(Error::fromErrno(EEXIST, m_path, "Cannot set the damaged file aside"));
}

} // namespace spacehound
