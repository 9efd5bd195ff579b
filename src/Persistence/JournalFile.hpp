#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SpacehoundCore/JSON.hpp"
#include "SpacehoundCore/Result.hpp"
#include "SpacehoundCore/UniqueFd.hpp"

namespace spacehound {

// A journal in the data folder: one JSON object a line, appended while a run of moves goes on, so that a
// run cut short (the program killed, the machine down) still leaves word of what it did. Each line
// reaches the file at once, so a killed program loses nothing; lines are flushed to the disk in short
// batches. The file is held locked (flock) for the run's life, which tells a later start that it is not
// abandoned. Room may be set aside on the disk for the lines a run will write, so that a disk that fills
// during the run cannot cut its record short.
//
// Used by one thread at a time: the one that runs the moves.
class JournalFile {
public:
    // Creates `name` in `folder` (made when missing) exclusively, locks it, and flushes `header` as its
    // first line and the folder to the disk. Fails with the file system's reason when that cannot be
    // done, and then the run must not begin.
    [[nodiscard]] static Result<std::unique_ptr<JournalFile>> create(
        const std::string& folder, const std::string& name, const JSON& header);

    // Flushes what was written; the file stays.
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    [[nodiscard]] const std::string& path() const { return m_path; }

    // Sets aside `bytes` on the disk after what is written, so that lines up to that much reach the file
    // even once the disk is full (fallocate, keeping the file's length). Fails with ENOSPC when the disk
    // has no such room; a file system that cannot set room aside goes without, and succeeds.
    [[nodiscard]] Result<void> reserve(std::uint64_t bytes);
    // Gives the room set aside and not written into back to the disk.
    void releaseReserve();

    // Appends one line; a line that cannot be written whole leaves the file at its last whole line.
    [[nodiscard]] Result<void> append(const JSON& line);
    [[nodiscard]] Result<void> flush();

    // Removes the file, once what it records is kept elsewhere.
    [[nodiscard]] Result<void> discard();

    // A journal no run holds, held locked until the object goes, with its lines as far as they can be read
    // (a line cut short by a crash is passed over).
    struct Abandoned {
        std::string path;
        std::vector<JSON> lines;
        UniqueFd lock;
    };
    // The journals in `folder` named `prefix`…".journal" that no run holds, by name.
    [[nodiscard]] static std::vector<Abandoned> findAbandoned(
        const std::string& folder, std::string_view prefix);

    static constexpr std::string_view suffix = ".journal";

private:
    struct Key {
        explicit Key() = default;
    };

public:
    JournalFile(Key, std::string path, UniqueFd file);

private:
    std::string m_path;
    UniqueFd m_file;
    std::uint64_t m_reservedEnd = 0; // the end of the room set aside, 0 for none
    std::size_t m_unflushed = 0;
    std::chrono::steady_clock::time_point m_lastFlush;
};

} // namespace spacehound
