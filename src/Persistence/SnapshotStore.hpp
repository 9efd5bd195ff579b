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
// since (missing reads as empty); every change is made under the index's lock to the rows as stored and
// rewrites it whole. A damaged index is made again from the snapshot files in the folder, each of which
// holds its own summary: the index as it was is kept aside and the rows found take its place, so no
// snapshot that can still be read drops off the list. One mutex serialises the operations.
class SnapshotStore {
public:
    static constexpr const char* indexName = "index.json.lzfse";
    static constexpr const char* folderName = "Snapshots"; // the store's folder in the data folder

    // Discarded snapshot files go to `trash`; `clock` dates them there and names a damaged index set aside.
    explicit SnapshotStore(std::string directory, FreedesktopTrash trash = FreedesktopTrash::forCurrentUser(),
        Clock clock = systemClock());

    [[nodiscard]] const std::string& directory() const { return m_directory; }

    [[nodiscard]] std::vector<SnapshotSummary> list();

    // What the store did when it found its index damaged: how many snapshots it listed again from their
    // files, how many snapshot files could not be read, and where the index as it was went (nothing when
    // it could not be moved; the store tries again at its next change).
    struct RebuiltIndex {
        std::size_t found = 0;
        std::size_t unreadable = 0;
        std::optional<SetAside> setAside;

        friend bool operator==(const RebuiltIndex&, const RebuiltIndex&) = default;
    };
    // Nothing when the index read whole (or was missing). A list fills it in.
    [[nodiscard]] std::optional<RebuiltIndex> rebuiltIndex();
    // Why the index cannot be used at all (something other than a regular file is in its place); nothing
    // when it can.
    [[nodiscard]] std::optional<Error> unusable();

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
    // Makes the index again from the snapshot files when the one read was damaged.
    void rebuildIfDamaged();
    [[nodiscard]] Result<void> moveToTrash(const UUID& id) const;

    std::mutex m_mutex;
    std::string m_directory;
    FreedesktopTrash m_trash;
    Clock m_clock;
    StoredList<SnapshotSummary> m_index;
    std::optional<RebuiltIndex> m_rebuilt;
};

} // namespace spacehound
