#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Persistence/RegrowthRecord.hpp"
#include "Persistence/StoreFile.hpp"

namespace spacehound {

// The regrowth records, in the order added, in "lasting.json.lzfse" in the data folder. Read on the first
// operation and again whenever another process has written the file since (missing or damaged reads as
// empty, and a damaged file is kept aside at once by all()); every change is made under the file's lock
// to the records as stored and rewrites the whole file; nothing is ever removed. One mutex serialises the
// operations.
class RegrowthStore {
public:
    static constexpr const char* fileName = "lasting.json.lzfse";

    // `clock` dates the name of a damaged file set aside.
    explicit RegrowthStore(const std::string& dataFolder, Clock clock = systemClock());

    [[nodiscard]] const std::string& url() const { return m_records.path(); }

    [[nodiscard]] std::vector<RegrowthRecord> all();

    // The damaged file this store kept aside; nothing when the file read whole.
    [[nodiscard]] std::optional<SetAside> setAside();
    // Why the file cannot be used at all (something other than a regular file is in its place); nothing
    // when it can.
    [[nodiscard]] std::optional<Error> unusable();

    // Appends the records whose ids are not stored yet (the first of repeats within `records`); writes
    // only when one was kept. A failed write keeps them in memory for the next write.
    [[nodiscard]] Result<void> add(const std::vector<RegrowthRecord>& records);

    // Appends `check` to the first record with id `recordID`; without one nothing is written.
    [[nodiscard]] Result<void> addCheck(const RegrowthRecord::Check& check, const UUID& recordID);

    // A check for the record with `recordID`.
    struct NewCheck {
        UUID recordID;
        RegrowthRecord::Check check;
    };
    // Appends each check, in order, to the first record with its id, in one write of the file (a pass that
    // measured thousands of records rewrites it once, not once per record); checks whose record is not
    // stored are dropped, and when none is left nothing is written.
    [[nodiscard]] Result<void> addChecks(const std::vector<NewCheck>& checks);

private:
    std::mutex m_mutex;
    StoredList<RegrowthRecord> m_records;
};

} // namespace spacehound
