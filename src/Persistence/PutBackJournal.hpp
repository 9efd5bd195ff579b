#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Persistence/JournalFile.hpp"
#include "SpacehoundCore/Result.hpp"
#include "TrashService/CleanupTransaction.hpp"
#include "TrashService/TrashService.hpp"

namespace spacehound {

class ActivityLog;

// The record of one put back or undo of a cleanup while it moves items back out of the Trash: a journal in
// the data folder ("putback-ID.journal", JournalFile), begun before the first item moves, with room set
// aside for its lines, and extended with each place an item is about to be moved to. The history learns
// what came back only once the whole put back is over, so a program killed part way would leave the items
// it brought back recorded as still in the Trash; a later start reads the journal and records each item it
// finds back in its place as restored (recover). Discarded once the history holds the put back.
//
// Used by one thread at a time: the one that runs the put back.
class PutBackJournal : public TrashService::RestoreJournal {
public:
    // Begins the journal of a put back of `cleanup`'s items in `dataFolder`, with room for the lines of
    // every item not yet restored. Fails with the file system's reason when that cannot be done, and then
    // nothing may move.
    [[nodiscard]] static Result<std::unique_ptr<PutBackJournal>> begin(
        const std::string& dataFolder, const CleanupTransaction& cleanup);

    PutBackJournal(const PutBackJournal&) = delete;
    PutBackJournal& operator=(const PutBackJournal&) = delete;
    ~PutBackJournal() override = default;

    [[nodiscard]] const std::string& path() const { return m_file->path(); }

    [[nodiscard]] Result<void> willRestore(const TrashedItem& item, const std::string& destination) override;

    // Removes the file, once the history holds what the put back did.
    [[nodiscard]] Result<void> discard();

    // Reads every journal of `dataFolder` that no put back holds and records in `log` each item that one
    // names and that is back at a place it was about to be moved to (the very item, by its identity, and
    // no longer in the Trash) as restored there, at the time the journal gives. A journal goes once the
    // log holds what it found; one whose findings could not be written stays for the next start. Returns
    // how many items it recorded as restored.
    static std::size_t recover(const std::string& dataFolder, ActivityLog& log);
    // `history` as recover would leave it, without changing anything.
    [[nodiscard]] static std::vector<CleanupTransaction> withWhatCameBack(
        const std::string& dataFolder, std::vector<CleanupTransaction> history);

private:
    struct Key {
        explicit Key() = default;
    };

public:
    PutBackJournal(Key, std::unique_ptr<JournalFile> file);

private:
    std::unique_ptr<JournalFile> m_file;
};

} // namespace spacehound
