#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UniqueFd.hpp"
#include "SpacehoundCore/Result.hpp"
#include "SpacehoundCore/Time.hpp"
#include "TrashService/CleanupTransaction.hpp"
#include "TrashService/TrashService.hpp"

namespace spacehound {

class ActivityLog;

// The record of one cleanup while it moves items to the Trash: a small file in the data folder
// ("cleanup-ID.journal", one JSON object a line), begun before the first item moves and extended with
// each item right before it moves and with each item skipped, so that a run cut short (the program
// killed, the machine down) still leaves word of every item it moved. Each line reaches the file at
// once, so a killed program loses nothing; lines are flushed to the disk in short batches. The file is
// held locked while its run goes on, and discarded once the run is in the history. A later start folds
// a journal that no run holds into the history as a cleanup cut short (recover).
//
// Used by one thread at a time: the one that runs the cleanup.
class CleanupJournal : public TrashService::Journal {
public:
    // Begins the journal of a run in `dataFolder` (made when missing) and flushes its first line to the
    // disk. Fails with the file system's reason when that cannot be done, and then nothing may move.
    [[nodiscard]] static Result<std::unique_ptr<CleanupJournal>> begin(
        const std::string& dataFolder, const std::string& source, Date started);

    // Flushes what was written; the file stays.
    ~CleanupJournal() override;
    CleanupJournal(const CleanupJournal&) = delete;
    CleanupJournal& operator=(const CleanupJournal&) = delete;

    [[nodiscard]] UUID runID() const override { return m_id; }
    [[nodiscard]] const std::string& path() const { return m_path; }

    [[nodiscard]] Result<void> willMove(const TrashedItem& item) override;
    void skipped(const SkippedItem& item) override;

    // Removes the file, once the run's transaction is in the history.
    [[nodiscard]] Result<void> discard();

    // What the journals in `dataFolder` that no run holds say: for each, the cleanup it records, cut
    // short, with the items that are in the Trash as it planned them, in the order planned (an item
    // planned but not in the Trash never moved, or has left the Trash since), and every item skipped.
    struct Abandoned {
        std::string path;
        CleanupTransaction transaction;
        UniqueFd lock; // the journal, held locked until the object goes
    };
    [[nodiscard]] static std::vector<Abandoned> findAbandoned(const std::string& dataFolder);

    // Folds every abandoned journal of `dataFolder` into `log`: a cleanup that moved something and that
    // the log lacks is recorded, and the journal is removed once the log holds its cleanup (or when it
    // moved nothing). A journal whose cleanup could not be written stays for the next start. Returns the
    // cleanups recorded now, newest first as the log keeps them.
    static std::vector<CleanupTransaction> recover(const std::string& dataFolder, ActivityLog& log);

private:
    struct Key {
        explicit Key() = default;
    };

public:
    CleanupJournal(Key, std::string path, UniqueFd file, UUID id);

private:
    [[nodiscard]] Result<void> append(const JSON& line);
    [[nodiscard]] Result<void> flush();

    std::string m_path;
    UniqueFd m_file;
    UUID m_id;
    std::size_t m_unflushed = 0;
    std::chrono::steady_clock::time_point m_lastFlush;
};

} // namespace spacehound
