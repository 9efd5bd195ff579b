#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Platform/FreedesktopTrash.hpp"
#include "SafetyGuard/OpenFilesSnapshot.hpp"
#include "SafetyGuard/SafetyGuard.hpp"
#include "SpacehoundCore/Result.hpp"
#include "SpacehoundCore/Time.hpp"
#include "TrashService/CleanupTransaction.hpp"
#include "TrashService/RestoreFailure.hpp"
#include "TrashService/TrashRequest.hpp"
#include "TrashService/TrashServiceError.hpp"

namespace spacehound {

// The only component that moves the user's items: into the Trash after a last check of each one, and
// back again. Nothing is ever deleted; an item either reaches the Trash or is reported as skipped with
// its reason. One service is made per cleanup, undo or put back; its public operations run one at a time
// (an internal mutex), block on the file system and belong on a worker thread.
//
// Every move acts relative to the item's opened parent folder, reached from "/" without following a
// symbolic link, so a folder swapped for a link after staging is never followed. Putting back checks that
// the entry in the Trash is the very item that was moved, and never replaces anything: a taken original
// place gives " (restored)", " (restored 2)" … beside it. Only one put back or undo runs at a time in the
// process.
class TrashService {
public:
    // Takes the open-files snapshot, once per run; callable from any thread. Without one, no item can be
    // told free.
    using OpenFiles = std::function<OpenFilesSnapshot()>;
    using Progress = std::function<void(int done, int total)>;

    struct UndoResult {
        CleanupTransaction transaction;
        std::vector<RestoreFailure> failures;
    };

    // Keeps the record of a run while it goes, so that a run cut short can still be told and undone. Its
    // calls come from the thread that runs `trash`, one item after another.
    class Journal {
    public:
        virtual ~Journal() = default;
        // The identifier the run's transaction takes.
        [[nodiscard]] virtual UUID runID() const = 0;
        // `item` is about to arrive at its trash path: its name there is reserved and its record made.
        // A failure keeps the item where it is, skipped with the failure's message. Told again, with the
        // same id, should a different item than planned have arrived and stayed.
        [[nodiscard]] virtual Result<void> willMove(const TrashedItem& item) = 0;
        virtual void skipped(const SkippedItem& item) = 0;
    };

    // Keeps the record of a put back or an undo while it goes, so that an item brought back before the
    // program was cut short is still known to be back. Its calls come from the thread that runs `restore`
    // or `undo`, one item after another.
    class RestoreJournal {
    public:
        virtual ~RestoreJournal() = default;
        // `item` is about to be moved back to `destination`, the path it tries now (its original path or a
        // " (restored N)" name beside it). A failure keeps the item in the Trash, failing with the failure's
        // message.
        [[nodiscard]] virtual Result<void> willRestore(
            const TrashedItem& item, const std::string& destination)
            = 0;
    };

    // `trash` is where moved items go; the current user's by default.
    TrashService(SafetyGuard safety, OpenFiles openFiles,
        FreedesktopTrash trash = FreedesktopTrash::forCurrentUser(), Clock clock = systemClock());

    // Moves the requests to the Trash, shortest path first (a folder before anything in it). A request
    // inside a folder this run already moved is dropped without a record. `progress` is called after
    // each request with (position, count), without the service's lock held. Each move is told to
    // `journal`, when given, before it happens. Never fails as a whole. Each moved item records the space
    // its move frees (FreedSpace): the names of one file count once, and not at all while one stays.
    [[nodiscard]] CleanupTransaction trash(const std::vector<TrashRequest>& requests,
        const std::string& source, const Progress& progress = {}, Journal* journal = nullptr);

    // Puts one item back; the returned copy carries where it went and when. Each move is told to `journal`,
    // when given, before it happens.
    [[nodiscard]] Result<TrashedItem, TrashServiceError> restore(
        const TrashedItem& item, RestoreJournal* journal = nullptr);

    // Puts back every item not yet restored, folders before their contents; the other items are still
    // tried when one fails. The transaction keeps its identity, order and skipped items. `progress` is
    // called after each item tried with (position, count of items not yet restored). Each move is told to
    // `journal`, when given, before it happens.
    [[nodiscard]] UndoResult undo(const CleanupTransaction& transaction, const Progress& progress = {},
        RestoreJournal* journal = nullptr);

    // Not restored, and the entry at its trash path is the item that was moved.
    [[nodiscard]] static bool isInTrash(const TrashedItem& item);

    // "report.pdf" → {"report", ".pdf"}: an extension of 2 to 12 characters (dot included) without a space
    // after a last dot that is not the first character; otherwise the whole name and "".
    [[nodiscard]] static std::pair<std::string, std::string> splitExtension(const std::string& name);
    // The name on the k-th try (k ≥ 1) when the original place is taken: "report (restored).pdf",
    // then "report (restored 2).pdf" …; the part before the suffix is shortened so the whole name stays
    // within 255 bytes.
    [[nodiscard]] static std::string restoredName(const std::string& name, int attempt);

private:
    // A moved item, with the fingerprint it had right before the move.
    struct Moved {
        TrashedItem item;
        ItemStats measured;
    };
    [[nodiscard]] Result<Moved, SkipReason> trashOne(
        const TrashRequest& request, const OpenFilesSnapshot& openFiles, Journal* journal) const;
    [[nodiscard]] Result<TrashedItem, TrashServiceError> performRestore(
        const TrashedItem& item, RestoreJournal* journal) const;

    SafetyGuard m_safety;
    OpenFiles m_openFiles;
    Clock m_clock;
    FreedesktopTrash m_trash;
    std::mutex m_mutex;
};

} // namespace spacehound
