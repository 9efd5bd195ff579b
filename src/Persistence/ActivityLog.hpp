#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Persistence/StoreFile.hpp"
#include "TrashService/CleanupTransaction.hpp"

namespace spacehound {

// The cleanup history: every CleanupTransaction, newest first, in "activity.json.lzfse" in the data folder.
// The file is read on the first operation and again whenever another process has written it since
// (missing reads as empty); every change is made under the file's lock to the list as stored and rewrites
// the whole file. A damaged file gives every cleanup that can still be read, each with the items and
// skipped entries that can be read; the file as it was is kept aside at once and the readable history
// written in its place, and setAside() tells where it went. Operations take one mutex, so they run one at
// a time from any thread.
class ActivityLog {
public:
    static constexpr const char* fileName = "activity.json.lzfse";

    // `clock` dates the name of a damaged file set aside.
    explicit ActivityLog(const std::string& dataFolder, Clock clock = systemClock());

    [[nodiscard]] const std::string& url() const { return m_transactions.path(); }

    // What can be read of a history file's bytes: every cleanup whose own fields read, each with the items
    // and skipped entries that read; the cleanups and entries that do not; and whether the rest is lost.
    [[nodiscard]] static SalvagedRecords<CleanupTransaction> salvage(std::string_view bytes);

    [[nodiscard]] std::vector<CleanupTransaction> all();

    // The damaged history file this log kept aside, with how many cleanups it kept and what could not be
    // read; nothing when the history read whole. A read fills it in.
    [[nodiscard]] std::optional<SetAside> setAside();
    // Why the history file cannot be used at all (something other than a regular file is in its place): it
    // is then neither read nor written, and every record and update fails. Nothing when it can be used.
    [[nodiscard]] std::optional<Error> unusable();

    // Adds a cleanup at the front. A failed write keeps it in memory for the next write.
    [[nodiscard]] Result<void> record(const CleanupTransaction& transaction);

    // Replaces the newest stored transaction with the same id in place; without one nothing is written.
    // Restore marks are never taken away: an item the stored copy has as put back stays put back, so two
    // put-backs saved from copies of one transaction do not undo each other.
    [[nodiscard]] Result<void> update(const CleanupTransaction& transaction);

private:
    std::mutex m_mutex;
    StoredList<CleanupTransaction> m_transactions;
};

} // namespace spacehound
