#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Persistence/StoreFile.hpp"
#include "TrashService/CleanupTransaction.hpp"

namespace spacehound {

// The cleanup history: every CleanupTransaction, newest first, in "activity.json.lzfse" in the data folder.
// The file is read on the first operation and again whenever another process has written it since
// (missing or damaged reads as empty, and is not read again until it changes); every change is made under
// the file's lock to the list as stored and rewrites the whole file. Operations take one mutex, so they
// run one at a time from any thread.
class ActivityLog {
public:
    static constexpr const char* fileName = "activity.json.lzfse";

    // `clock` dates the name of a damaged file set aside.
    explicit ActivityLog(const std::string& dataFolder, Clock clock = systemClock());

    [[nodiscard]] const std::string& url() const { return m_transactions.path(); }

    [[nodiscard]] std::vector<CleanupTransaction> all();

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
