#pragma once

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "Persistence/CompressedJSON.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// The one record file of a store. A store reads it once and afterwards rewrites it whole from memory, so a
// file that exists but cannot be read or decoded would be lost at the first write: such a file is renamed
// aside as NAME.damaged-YYYYMMDD-HHMMSS (local time of `clock`) before that write, never overwritten.
// Not thread-safe: its store serialises the calls.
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
        Result<T> value = CompressedJSON::read<T>(m_path);
        if (value)
            return *std::move(value);
        const Error& error = value.error();
        m_setAsideBeforeWriting = !(error.code == ErrorCode::system && error.systemErrno == ENOENT);
        return std::nullopt;
    }

    // Sets a damaged file aside if need be, then writes `value` with CompressedJSON::write. When the
    // damaged file cannot be moved, nothing is written.
    template <class T> [[nodiscard]] Result<void> save(const T& value)
    {
        if (auto setAside = setAsideIfDamaged(); !setAside)
            return setAside;
        return CompressedJSON::write(value, m_path);
    }

private:
    [[nodiscard]] Result<void> setAsideIfDamaged();

    std::string m_path;
    Clock m_clock;
    bool m_setAsideBeforeWriting = false;
};

// The list of records a store keeps in one file: read on first use only, written back whole.
template <class Record> class StoredList {
public:
    StoredList(std::string path, Clock clock)
        : m_file(std::move(path), std::move(clock))
    {
    }

    [[nodiscard]] const std::string& path() const { return m_file.path(); }

    // The records, read from the file on the first call (missing or damaged gives none, and is not tried
    // again); afterwards the list in memory, which callers change and then save().
    [[nodiscard]] std::vector<Record>& records()
    {
        if (!m_loaded) {
            m_loaded = true;
            m_records = m_file.load<std::vector<Record>>().value_or(std::vector<Record> {});
        }
        return m_records;
    }

    [[nodiscard]] Result<void> save() { return m_file.save(m_records); }

private:
    StoreFile m_file;
    std::vector<Record> m_records;
    bool m_loaded = false;
};

} // namespace spacehound
