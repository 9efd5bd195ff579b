#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Persistence/CompressedJSON.hpp"
#include "Platform/FileLock.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// What a read of a store's file could not read.
struct Unreadable {
    std::size_t records = 0; // records found in the file that could not be read
    std::size_t entries = 0; // entries of kept records that could not be read (the items of a cleanup)
    // The rest of the file is lost: it is cut short or damaged part way, or holds nothing a reader knows,
    // so how many records it held after that point is unknown.
    bool rest = false;

    // Each unreadable record, entry, and the lost rest, counts one.
    [[nodiscard]] std::size_t parts() const { return records + entries + (rest ? 1 : 0); }

    friend bool operator==(const Unreadable&, const Unreadable&) = default;
};

// What could be read of a store's file that did not read whole: the records, and what could not be read.
template <class Record> struct SalvagedRecords {
    std::vector<Record> records;
    Unreadable unreadable;
};

// Where a damaged file went, how many records of it were kept and what could not be read of it. A file
// read without salvage, which reads whole or not at all, keeps nothing and has its rest lost.
struct SetAside {
    std::string path;
    std::size_t kept = 0;
    Unreadable unreadable;

    friend bool operator==(const SetAside&, const SetAside&) = default;
};

// The one record file of a store. A file that exists but cannot be read or decoded would be lost at the
// first write: such a file is kept aside as NAME.damaged-YYYYMMDD-HHMMSS (local time of `clock`) before
// that write, never overwritten; it keeps its name until the new file takes its place, so that a write
// that fails loses nothing. Something other than a regular file in the file's place (a pipe, a device) is
// neither read, set aside nor written over: the store cannot be used until someone moves it, and every
// save fails. The object remembers which file it last read or wrote, so a store can tell when another
// process has replaced it since. Not thread-safe: its store serialises the calls.
class StoreFile {
public:
    StoreFile(std::string path, Clock clock)
        : m_path(std::move(path))
        , m_clock(std::move(clock))
    {
    }

    [[nodiscard]] const std::string& path() const { return m_path; }

    // The decoded contents; nothing when the file is missing, unreadable or damaged (the last two are kept
    // for setting aside), or when the path holds no regular file (told by unusable()).
    template <class T> [[nodiscard]] std::optional<T> load()
    {
        // Taken before reading: should the file be replaced meanwhile, the next look sees a change and
        // reads it again.
        m_seen = stampNow();
        m_unreadable = {};
        m_kept = 0;
        Result<T> value = CompressedJSON::read<T>(m_path);
        if (value) {
            notReadable(std::nullopt);
            return *std::move(value);
        }
        m_unreadable.rest = true;
        notReadable(value.error());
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
        m_unreadable = {};
        Result<std::string> bytes = CompressedJSON::readFile(m_path);
        if (!bytes) {
            m_unreadable.rest = true;
            notReadable(bytes.error());
            return std::nullopt;
        }
        SalvagedRecords<Record> read = salvage(*bytes);
        m_unreadable = read.unreadable;
        m_kept = read.records.size();
        notReadable(std::nullopt);
        m_setAsideBeforeWriting = read.unreadable.parts() > 0;
        return std::move(read.records);
    }

    // Whether the file last read will be kept aside before the next write.
    [[nodiscard]] bool isDamaged() const { return m_setAsideBeforeWriting; }
    // The damaged file the last write kept aside, if any.
    [[nodiscard]] const std::optional<SetAside>& setAside() const { return m_setAside; }
    // Why the file last read cannot be used at all (ErrorCode::notRegularFile); nothing otherwise.
    [[nodiscard]] const std::optional<Error>& unusable() const { return m_unusable; }

    // Sets a damaged file aside if need be, then writes `value` with CompressedJSON::write. When the
    // damaged file cannot be kept aside, or the path holds no regular file, nothing is written.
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
    // Takes the outcome of a read that did not give the file whole: nothing (it was read, maybe in part),
    // or the error (a missing file is no damage; a path that is no regular file is left alone).
    void notReadable(const std::optional<Error>& error);

    std::string m_path;
    Clock m_clock;
    bool m_setAsideBeforeWriting = false;
    Unreadable m_unreadable; // what the last read could not read
    std::size_t m_kept = 0; // the records the last read kept
    std::optional<Error> m_unusable;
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
    // Why the file last read cannot be used at all; nothing when it can.
    [[nodiscard]] const std::optional<Error>& unusable() const { return m_file.unusable(); }

    // Reads the records if need be and, when the file was damaged, keeps it aside at once and writes what
    // was read in its place: the damage is then found, and told, by this read only, not by every read to
    // come until some change is written.
    [[nodiscard]] Result<void> mendIfDamaged()
    {
        (void)records();
        if (!isDamaged())
            return {};
        return update([](std::vector<Record>&) { return true; });
    }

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
