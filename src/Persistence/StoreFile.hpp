#pragma once

#include <cerrno>
#include <optional>
#include <string>

#include "Persistence/CompressedJSON.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {

// The one record file of a store. A store reads it once and afterwards rewrites it whole from memory, so a
// file that exists but cannot be read or decoded would be lost at the first write: such a file is renamed
// aside as NAME.damaged-YYYYMMDD-HHMMSS (local time of `clock`) before that write, never overwritten.
// Not thread-safe: its store serialises the calls.
class StoreFile {
public:
    StoreFile(std::string path, Clock clock) : m_path(std::move(path)), m_clock(std::move(clock)) {}

    [[nodiscard]] const std::string& path() const { return m_path; }

    // The decoded contents; nothing when the file is missing, unreadable or damaged (the last two are kept
    // for setting aside).
    template <class T>
    [[nodiscard]] std::optional<T> load()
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
    template <class T>
    [[nodiscard]] Result<void> save(const T& value)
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

} // namespace spacehound
