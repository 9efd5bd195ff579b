#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_set>

#include "ScanEngine/NameTable.hpp"
#include "ScanEngine/ScanBoundary.hpp"
#include "ScanEngine/ScanOptions.hpp"
#include "ScanEngine/ScanProgress.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "ScanEngine/TreeStorage.hpp"
#include "ScanEngine/VolumeInfo.hpp"
#include "ScanEngine/WorkQueue.hpp"
#include "SpacehoundCore/Result.hpp"

namespace spacehound {

// Measures one folder tree with several worker threads and hands back a finished ScanTree. Workers read
// folders with their own directory reader, record each whole folder at once (so the totals progress shows
// grow live) without a lock they all wait for, never follow links, stay inside the scan's boundary and
// count each multiply-linked file once. One session runs once; progress() and cancel() may be called from
// any thread while run() works.
class ScanSession {
public:
    // Checks the root: it must exist, be a folder and open. The errors name the root as typed.
    [[nodiscard]] static Result<std::unique_ptr<ScanSession>, ScanError> create(
        ScanOptions options, VolumeSources sources = {});
    // Only create() makes sessions; the key keeps the constructor out of other hands.
    class ConstructionKey {
        friend class ScanSession;
        ConstructionKey() = default;
    };
    ScanSession(ConstructionKey, ScanOptions options, VolumeSources sources);
    ~ScanSession();
    ScanSession(const ScanSession&) = delete;
    ScanSession& operator=(const ScanSession&) = delete;

    // Scans to the end on `options().workerCount` threads (none: the tree holds the root only) and waits
    // for them. Fails with `cancelled` when cancel() was called or `stop` was requested, before or during.
    [[nodiscard]] Result<std::shared_ptr<const ScanTree>, ScanError> run(std::stop_token stop = {});
    void cancel();
    [[nodiscard]] ScanProgress progress() const;

    [[nodiscard]] const ScanOptions& options() const { return m_options; }
    [[nodiscard]] const std::string& rootPath() const { return m_rootPath; }

private:
    struct Worker;

    void workerLoop(int number);
    void processDirectory(WorkItem& item, Worker& worker);
    // Examines the listed entries of the batch, a large folder's together with any workers that come free.
    void examineEntries(int directoryFd, Worker& worker);
    // Marks the batch's subfolders that stay out and lists the others for queueing, opened from their
    // parent while few folders are held open.
    void sortSubfolders(const WorkItem& item, int directoryFd, Worker& worker);
    // Entries that were listed but could not be examined (in a folder that can be listed but not searched)
    // are unreadable items, recorded as unreadable folders are; a folder among them is not entered.
    void markFailedEntries(const WorkItem& item, const EntryBatch& batch);
    [[nodiscard]] std::shared_ptr<const ScanTree> buildTree(std::optional<VolumeInfo> volume);

    ScanOptions m_options;
    VolumeSources m_sources;
    std::string m_rootPath;
    std::unordered_set<std::string> m_excluded;
    ScanBoundary m_boundary;

    WorkerNameTableBuilder m_names; // each worker adds to a list of its own
    TreeStorage m_storage;
    WorkQueue m_queue;
    std::atomic<std::int64_t> m_filesScanned = 0;
    std::atomic<std::int64_t> m_directoriesScanned = 0;
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_heldFolders = 0; // queued folders holding an open descriptor

    mutable std::mutex m_currentPathMutex;
    std::string m_currentPath;

    mutable std::mutex m_startMutex;
    std::optional<Date> m_startDate;
    std::chrono::steady_clock::time_point m_startInstant;
};

} // namespace spacehound
