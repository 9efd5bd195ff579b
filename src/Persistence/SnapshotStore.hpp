#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Persistence/ScanSnapshot.hpp"
#include "Persistence/StoreFile.hpp"
#include "Platform/FreedesktopTrash.hpp"

namespace spacehound {

// The saved folder-size snapshots: an index of their summaries, newest first, in "index.json.lzfse", and
// one file per snapshot named after its id, all in `directory` (the data folder's "Snapshots"). The
// index is read on the first operation that needs it and again whenever another process has written it
// since (missing or damaged reads as empty); every change is made under the index's lock to the rows as
// stored and rewrites it whole. One mutex serialises the operations.
class SnapshotStore {
public:
    static constexpr const char* indexName = "index.json.lzfse";
    static constexpr const char* folderName = "Snapshots"; // the store's folder in the data folder

    // Discarded snapshot files go to `trash`; `clock` dates them there and names a damaged index set aside.
    explicit SnapshotStore(std::string directory, FreedesktopTrash trash = FreedesktopTrash::forCurrentUser(),
        Clock clock = systemClock());

    [[nodiscard]] const std::string& directory() const { return m_directory; }

    [[nodiscard]] std::vector<SnapshotSummary> list();

    // Writes the snapshot's file, then adds its summary to the index (newest scan first; before others of
    // the same date). When the index cannot be written the snapshot stays listed in memory.
    [[nodiscard]] Result<SnapshotSummary> save(const ScanSnapshot& snapshot);

    // Reads one snapshot's file; the index is not consulted.
    [[nodiscard]] Result<ScanSnapshot> load(const UUID& id);

    // Removes every index row of `id`, rewrites the index (also when none was removed) and moves the
    // snapshot's file, if any, to the Trash.
    [[nodiscard]] Result<void> discard(const UUID& id);

    // Gives the first index row of `id` a new label (nothing clears it); the snapshot's own file keeps
    // the label it was saved with. Without such a row nothing is written.
    [[nodiscard]] Result<void> relabel(const UUID& id, std::optional<std::string> label);

    // The snapshots of exactly `rootPath`, oldest first.
    [[nodiscard]] std::vector<SnapshotSummary> history(const std::string& rootPath);

private:
    [[nodiscard]] std::string snapshotPath(const UUID& id) const;
    [[nodiscard]] Result<void> moveToTrash(const UUID& id) const;

    std::mutex m_mutex;
    std::string m_directory;
    FreedesktopTrash m_trash;
    Clock m_clock;
    StoredList<SnapshotSummary> m_index;
};

} // namespace spacehound
