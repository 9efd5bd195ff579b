#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Persistence/JournalFile.hpp"
#include "SpacehoundCore/Result.hpp"
#include "SpacehoundCore/Time.hpp"
#include "SpacehoundCore/UniqueFd.hpp"
#include "TrashService/CleanupTransaction.hpp"
#include "TrashService/TrashService.hpp"

namespace spacehound {

class ActivityLog;

// The record of one cleanup while it moves items to the Trash: a journal in the data folder
// ("cleanup-ID.journal", JournalFile), begun before the first item moves and extended with each item right
// before it moves and with each item skipped, and closed with a line once the run has ended, so that a run
// cut short (the program killed, the machine down) still leaves word of every item it moved, and a run
// that ended but whose history could not be written is told from one cut short. Room for all of the run's
// lines is set aside when it begins, so that a disk that fills during the run cannot cut its record short.
// The journal is discarded once the run is in the history; a later start folds a journal that no run holds
// into the history (recover).
//
// Used by one thread at a time: the one that runs the cleanup.
class CleanupJournal : public TrashService::Journal {
public:
    // Begins the journal of a run in `dataFolder` (made when missing), flushes its first line to the disk
    // and sets aside room for a line on each of `planned` (its move or its skip, or both) and for the
    // closing line. Fails with the file system's reason when that cannot be done, and then nothing may
    // move.
    [[nodiscard]] static Result<std::unique_ptr<CleanupJournal>> begin(const std::string& dataFolder,
        const std::string& source, Date started, const std::vector<TrashRequest>& planned = {});

    CleanupJournal(const CleanupJournal&) = delete;
    CleanupJournal& operator=(const CleanupJournal&) = delete;
    ~CleanupJournal() override = default;

    [[nodiscard]] UUID runID() const override { return m_id; }
    [[nodiscard]] const std::string& path() const { return m_file->path(); }

    [[nodiscard]] Result<void> willMove(const TrashedItem& item) override;
    void skipped(const SkippedItem& item) override;

    // The run has ended, at `ended`: says so (into the room set aside), flushes, and gives the rest of
    // that room back, so that the history write that follows has it.
    [[nodiscard]] Result<void> finish(Date ended);

    // Removes the file, once the run's transaction is in the history.
    [[nodiscard]] Result<void> discard();

    // What the journals in `dataFolder` that no run holds say: for each, the cleanup it records, with the
    // items that are in the Trash as it planned them, in the order planned (an item planned but not in the
    // Trash never moved, or has left the Trash since), and every item skipped; cut short unless its run
    // ended (then only its history could not be written).
    struct Abandoned {
        std::string path;
        CleanupTransaction transaction;
        UniqueFd lock; // the journal, held locked until the object goes
    };
    [[nodiscard]] static std::vector<Abandoned> findAbandoned(const std::string& dataFolder);

    // Folds every abandoned journal of `dataFolder` into `log`: a cleanup the log lacks is recorded when
    // its run ended or it moved something, and the journal is removed once the log holds its cleanup (or
    // when it was cut short having moved nothing). A journal whose cleanup could not be written stays for the
    // next start. Returns the cleanups recorded now, newest first as the log keeps them.
    static std::vector<CleanupTransaction> recover(const std::string& dataFolder, ActivityLog& log);

    // The room a line on `request` takes at most, by its path's length.
    [[nodiscard]] static std::uint64_t roomFor(const TrashRequest& request);

private:
    struct Key {
        explicit Key() = default;
    };

public:
    CleanupJournal(Key, std::unique_ptr<JournalFile> file, UUID id);

private:
    std::unique_ptr<JournalFile> m_file;
    UUID m_id;
};

} // namespace spacehound
