#pragma once

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Persistence/CompressedJSON.hpp"
#include "Platform/FileLock.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// What could be read of a store's file that did not read whole: the records, and how many parts of the
// file could not be read.
template <class Record> struct SalvagedRecords {
    std::vector<Record> records;
    std::size_t unreadable = 0;
};

// Where a damaged file went, and how many of its parts could not be read (0 where that is not counted).
struct SetAside {
    std::string path;
    std::size_t unreadable = 0;

    friend bool operator==(const SetAside&, const SetAside&) = default;
};

// The one record file of a store. A file that exists but cannot be read or decoded would be lost at the
// first write: such a file is kept aside as NAME.damaged-YYYYMMDD-HHMMSS (local time of `clock`) before
// that write, never overwritten; it keeps its name until the new file takes its place, so that a write
// that fails loses nothing. The object remembers which file it last read or wrote, so a store can tell
// when another process has replaced it since. Not thread-safe: its store serialises the calls.
class StoreFile {
public:
    StoreFile(std::string path, Clock clock)
        : m_path(std::move(path))
        , m_clock(std::move(clock))
    {
    }

    [[nodiscard]] const std::string& path() const { return m_path; }

    // The decoded contents; nothing when the file is missing, unreadable or damaged (the last two are kept
    // for setting aside).
    template <class T> [[nodiscard]] std::optional<T> load()
    {
        // Taken before reading: should the file be replaced meanwhile, the next look sees a change and
        // reads it again.
        m_seen = stampNow();
        Result<T> value = CompressedJSON::read<T>(m_path);
        if (value) {
            m_setAsideBeforeWriting = false;
            return *std::move(value);
        }
        const Error& error = value.error();
        m_setAsideBeforeWriting = !(error.code == ErrorCode::system && error.systemErrno == ENOENT);
        return std::nullopt;
    }

    // The records a reader could make of the file's bytes, when it does not read whole as a list of
    // `Record`s: what `salvage` keeps of them. Nothing when the file is missing or unreadable. A file read
    // only in part is kept aside before the next write, like a damaged one.
    template <class Record>
    [[nodiscard]] std::optional<std::vector<Record>> load(
        const std::function<SalvagedRecords<Record>(std::string_view bytes)>& salvage)
    {
        m_seen = stampNow();
        m_unreadable = 0;
        Result<std::string> bytes = CompressedJSON::readFile(m_path);
        if (!bytes) {
            const Error& error = bytes.error();
            m_setAsideBeforeWriting = !(error.code == ErrorCode::system && error.systemErrno == ENOENT);
            return std::nullopt;
        }
        SalvagedRecords<Record> read = salvage(*bytes);
        m_unreadable = read.unreadable;
        m_setAsideBeforeWriting = read.unreadable > 0;
        return std::move(read.records);
    }

    // Whether the file last read will be kept aside before the next write.
    [[nodiscard]] bool isDamaged() const { return m_setAsideBeforeWriting; }
    // The damaged file the last write kept aside, if any.
    [[nodiscard]] const std::optional<SetAside>& setAside() const { return m_setAside; }

    // Sets a damaged file aside if need be, then writes `value` with CompressedJSON::write. When the
    // damaged file cannot be kept aside, nothing is written.
    template <class T> [[nodiscard]] Result<void> save(const T& value)
    {
        if (auto setAside = setAsideIfDamaged(); !setAside)
            return setAside;
        Result<void> written = CompressedJSON::write(value, m_path);
        if (written)
            m_seen = stampNow();
        return written;
    }

    // False when the file is not the one this object last loaded or saved (another writer replaced,
    // removed or made it), or when it was never loaded.
    [[nodiscard]] bool isAsLastSeen() const { return m_seen && stampNow() == *m_seen; }

    // Makes the writers of this file take turns, across processes: an exclusive lock on ".NAME.lock"
    // beside it, held for the life of the returned object.
    [[nodiscard]] Result<FileLock> lockForWriting() const;

private:
    // What tells one version of the file from the next: every write makes a new file and renames it into
    // place, so its inode, size or times differ. Nothing for a missing file.
    struct Stamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNS = 0;
        std::int64_t changedNS = 0;

        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    [[nodiscard]] std::optional<Stamp> stampNow() const;
    [[nodiscard]] Result<void> setAsideIfDamaged();

    std::string m_path;
    Clock m_clock;
    bool m_setAsideBeforeWriting = false;
    std::size_t m_unreadable = 0; // parts of the last file read that could not be read
    std::optional<SetAside> m_setAside;
    // Outer: whether the file was ever looked at; inner: what was there (nothing for a missing file).
    std::optional<std::optional<Stamp>> m_seen;
};

// The list of records a store keeps in one file, which every writer rewrites whole. A change is made under
// the file's lock to the records as they stand on disk at that moment (read again when another process
// wrote the file since), so two processes that add records at once keep them all.
template <class Record> class StoredList {
public:
    // Changes the records in place; false when it changed nothing and nothing need be written.
    using Change = std::function<bool(std::vector<Record>&)>;
    // Reads what it can of a file's bytes that do not read whole.
    using Salvage = std::function<SalvagedRecords<Record>(std::string_view bytes)>;

    // With `salvage`, a file that does not read whole gives what can be read of it; without, nothing.
    StoredList(std::string path, Clock clock, Salvage salvage = {})
        : m_file(std::move(path), std::move(clock))
        , m_salvage(std::move(salvage))
    {
    }

    [[nodiscard]] const std::string& path() const { return m_file.path(); }

    // The records: read from the file on the first call and again whenever the file changed since
    // (missing or damaged gives none), with the changes whose write failed applied on top.
    [[nodiscard]] const std::vector<Record>& records()
    {
        if (!m_file.isAsLastSeen())
            reload();
        return m_records;
    }

    // Whether the file last read was damaged and is still to be kept aside (by the next update).
    [[nodiscard]] bool isDamaged() const { return m_file.isDamaged(); }
    // The damaged file kept aside by the last update that did so, if any.
    [[nodiscard]] const std::optional<SetAside>& setAside() const { return m_file.setAside(); }

    // Applies `change` to the records as stored, holding the file's lock, and writes them back when it
    // changed something. A change whose write fails (the lock included) stays applied in memory and is
    // applied again, in order, to what is read next, so the next successful write stores it too.
    [[nodiscard]] Result<void> update(const Change& change)
    {
        Result<FileLock> lock = m_file.lockForWriting();
        (void)records();
        if (!change(m_records))
            return {};
        m_unsaved.push_back(change);
        if (!lock)
            return failure(lock.error());
        Result<void> written = m_file.save(m_records);
        if (written)
            m_unsaved.clear();
        return written;
    }

private:
    void reload()
    {
        m_records = (m_salvage ? m_file.template load<Record>(m_salvage)
                               : m_file.template load<std::vector<Record>>())
                        .value_or(std::vector<Record> {});
        for (const Change& change : m_unsaved)
            change(m_records);
    }

    StoreFile m_file;
    Salvage m_salvage;
    std::vector<Record> m_records;
    std::vector<Change> m_unsaved;
};

} // namespace spacehound
