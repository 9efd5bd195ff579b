#include "ScanEngine/ScanSession.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <thread>

#include "Platform/Threads.hpp"
#include "SpacehoundCore/BlockingIO.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Time.hpp"

namespace spacehound {
namespace {

constexpr std::int64_t currentPathInterval = 32; // folders per worker between updates of the current path
constexpr std::size_t topLevelLimit = 12;
// Queued folders that may hold a descriptor, opened from their parent; the others are opened by path. Low
// enough to leave a process with the common limit of 1,024 descriptors plenty.
constexpr int heldFolderLimit = 256;
// Entries a worker examines at a time when a folder is shared out: a millisecond or so of statx calls.
constexpr std::size_t pieceSize = 256;

} // namespace

// A listed folder whose entries are examined a piece at a time by the worker that listed it and by any
// worker that comes free, so that one very large folder does not keep a single worker busy long after the
// others ran out of folders. Pieces are claimed from a counter, so every piece is examined once whoever
// takes it; the listing worker claims what is left itself and then waits only for pieces already running.
struct FolderPieces {
    FolderPieces(int directoryFd, EntryBatch& batch, WorkerNameTableBuilder& names)
        : directoryFd(directoryFd)
        , batch(batch)
        , names(names)
        , count((batch.listedCount() + pieceSize - 1) / pieceSize)
    {
    }

    // Examines pieces until none is left to claim, adding their names for worker `worker`.
    void examine(int worker)
    {
        for (;;) {
            const std::size_t piece = next.fetch_add(1, std::memory_order_relaxed);
            if (piece >= count)
                return;
            const std::size_t last = std::min((piece + 1) * pieceSize, batch.listedCount());
            batch.examine(directoryFd, piece * pieceSize, last, names, worker);
            if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == count)
                done.notify_all();
        }
    }

    void waitUntilExamined()
    {
        for (std::size_t finished = done.load(std::memory_order_acquire); finished < count;
             finished = done.load(std::memory_order_acquire))
            done.wait(finished, std::memory_order_acquire);
    }

    const int directoryFd;
    EntryBatch& batch; // the listing worker's; it stays put until every claimed piece is done
    WorkerNameTableBuilder& names;
    const std::size_t count;
    std::atomic<std::size_t> next = 0;
    std::atomic<std::size_t> done = 0;
};

// What each worker thread owns and reuses for every folder it reads.
struct ScanSession::Worker {
    int number = 0;
    BulkDirectoryReader reader;
    EntryBatch batch;
    std::int64_t foldersStarted = 0;
    std::vector<WorkItem> subfolders;
    std::vector<std::size_t> subfolderEntries; // the batch entry of each subfolder
    std::vector<WorkItem> helpers; // calls for help with a large folder, pushed at once
};

ScanSession::ScanSession(ConstructionKey, ScanOptions options, VolumeSources sources)
    : m_options(std::move(options))
    , m_sources(std::move(sources))
    , m_names(m_options.workerCount)
{
}

ScanSession::~ScanSession() = default;

Result<std::unique_ptr<ScanSession>, ScanError> ScanSession::create(
    ScanOptions options, VolumeSources sources)
{
    auto session = std::make_unique<ScanSession>(ConstructionKey(), std::move(options), std::move(sources));
    const std::string& root = session->m_options.root;
    session->m_rootPath = Paths::realPath(root).value_or(root);
    struct stat status { };
    if (::lstat(session->m_rootPath.c_str(), &status) != 0)
        return failure(ScanError::rootNotFound(root));
    if (!S_ISDIR(status.st_mode))
        return failure(ScanError::rootNotDirectory(root));
    if (!BulkDirectoryReader::openDirectory(session->m_rootPath))
        return failure(ScanError::rootUnreadable(root));
    for (const std::string& excluded : session->m_options.excludedPaths)
        session->m_excluded.insert(Paths::realPath(excluded).value_or(excluded));
    session->m_boundary = ScanBoundary::forRoot(session->m_rootPath, status.st_dev,
        session->m_sources.mountTablePath, session->m_sources.blockDevices);
    session->m_storage.addRoot(session->m_names.add(0, session->m_rootPath),
        static_cast<std::uint64_t>(std::max<blkcnt_t>(status.st_blocks, 0)) * 512,
        nanoseconds(status.st_mtim), nanoseconds(status.st_atim));
    return session;
}

Result<std::shared_ptr<const ScanTree>, ScanError> ScanSession::run(std::stop_token stop)
{
    {
        const std::lock_guard lock(m_startMutex);
        m_startDate = Date::now();
        m_startInstant = std::chrono::steady_clock::now();
    }
    std::vector<WorkItem> root(1);
    root[0].path = m_rootPath;
    m_queue.push(root);
    const std::stop_callback onStop(stop, [this] { cancel(); });
    std::optional<VolumeInfo> volume;
    {
        std::vector<std::jthread> workers;
        for (int number = 0; number < m_options.workerCount; ++number)
            workers.emplace_back([this, number] { workerLoop(number); });
        // While the workers read, this thread readies what the tree needs besides their nodes, and the pool
        // that builds the tree after the walk.
        volume = VolumeInfo::forPath(m_rootPath, m_sources);
        (void)BlockingIO::threadCount();
    }
    if (m_cancelled.load())
        return failure(ScanError::cancelled());
    return buildTree(std::move(volume));
}

void ScanSession::cancel()
{
    m_cancelled.store(true);
    m_queue.cancel();
}

void ScanSession::workerLoop(int number)
{
    Platform::setCurrentThreadName("SH scan " + std::to_string(number));
    Worker worker;
    worker.number = number;
    while (std::optional<WorkItem> item = m_queue.pop()) {
        if (item->pieces)
            item->pieces->examine(number);
        else
            processDirectory(*item, worker);
        m_queue.finishItem();
    }
}

void ScanSession::processDirectory(WorkItem& item, Worker& worker)
{
    if (worker.foldersStarted++ % currentPathInterval == 0) {
        const std::lock_guard lock(m_currentPathMutex);
        m_currentPath = item.path;
    }
    EntryBatch& batch = worker.batch;
    batch.reset();
    UniqueFd directory = std::move(item.directory);
    if (directory)
        m_heldFolders.fetch_sub(1, std::memory_order_relaxed);
    else if (auto opened = BulkDirectoryReader::openDirectory(item.path))
        directory = std::move(*opened);
    const bool read = directory
        && worker.reader
               .forEachName(directory.get(),
                   [&](std::string_view name, unsigned char type) { batch.list(name, type); })
               .has_value();
    if (!read) {
        // The entries listed before the failure are dropped: the folder counts as unreadable as a whole.
        m_storage.markUnreadable(item.node, item.path);
        return;
    }
    examineEntries(directory.get(), worker);
    batch.settle();
    m_directoriesScanned.fetch_add(1, std::memory_order_relaxed);
    sortSubfolders(item, directory.get(), worker);
    directory.reset();
    m_storage.append(batch, item.node, item.rootChild, item.insidePackage);
    if (batch.failedCount != 0)
        markFailedEntries(item, batch);
    const bool isPackage = (m_storage.flags(item.node) & NodeFlags::package.rawValue) != 0;
    m_filesScanned.fetch_add(batch.fileCount, std::memory_order_relaxed);
    for (std::size_t i = 0; i < worker.subfolders.size(); ++i) {
        const std::size_t entry = worker.subfolderEntries[i];
        WorkItem& subfolder = worker.subfolders[i];
        subfolder.node = batch.nodeIndexes[entry];
        subfolder.insidePackage = isPackage || item.insidePackage;
        subfolder.rootChild = item.node == 0 ? static_cast<std::int32_t>(entry) : item.rootChild;
    }
    m_queue.push(worker.subfolders);
}

void ScanSession::examineEntries(int directoryFd, Worker& worker)
{
    EntryBatch& batch = worker.batch;
    if (batch.listedCount() <= pieceSize || m_options.workerCount < 2) {
        batch.examine(directoryFd, 0, batch.listedCount(), m_names, worker.number);
        return;
    }
    auto pieces = std::make_shared<FolderPieces>(directoryFd, batch, m_names);
    // Each helper claims pieces until none is left, so one per other worker is enough.
    const std::size_t helperCount
        = std::min(pieces->count, static_cast<std::size_t>(m_options.workerCount)) - 1;
    worker.helpers.resize(helperCount);
    for (WorkItem& helper : worker.helpers)
        helper.pieces = pieces;
    m_queue.push(worker.helpers);
    pieces->examine(worker.number);
    pieces->waitUntilExamined();
}

void ScanSession::sortSubfolders(const WorkItem& item, int directoryFd, Worker& worker)
{
    EntryBatch& batch = worker.batch;
    worker.subfolders.clear();
    worker.subfolderEntries.clear();
    for (std::size_t entry = 0; entry < batch.size(); ++entry) {
        if (batch.infos[entry].kind != EntryKind::directory || batch.infos[entry].errorCode != 0)
            continue;
        std::string path = Paths::appending(batch.name(entry), item.path);
        if (m_excluded.contains(path)) {
            batch.extraFlags[entry] = NodeFlags::excluded.rawValue;
        } else if (!m_boundary.enters(path, batch.infos[entry])) {
            batch.extraFlags[entry] = NodeFlags::otherVolume.rawValue;
        } else {
            WorkItem subfolder;
            if (m_heldFolders.load(std::memory_order_relaxed) < heldFolderLimit) {
                // The name is the end of the path, NUL-ended there.
                const char* name = path.c_str() + path.size() - batch.name(entry).size();
                if (auto opened
                    = BulkDirectoryReader::openDirectory(directoryFd, name, batch.infos[entry].owner)) {
                    subfolder.directory = std::move(*opened);
                    m_heldFolders.fetch_add(1, std::memory_order_relaxed);
                }
            }
            subfolder.path = std::move(path);
            worker.subfolders.push_back(std::move(subfolder));
            worker.subfolderEntries.push_back(entry);
        }
    }
}

void ScanSession::markFailedEntries(const WorkItem& item, const EntryBatch& batch)
{
    for (std::size_t entry = 0; entry < batch.size(); ++entry) {
        if (batch.infos[entry].errorCode != 0)
            m_storage.markUnreadable(
                batch.nodeIndexes[entry], Paths::appending(batch.name(entry), item.path));
    }
}

ScanProgress ScanSession::progress() const
{
    ScanProgress progress;
    progress.filesScanned = m_filesScanned.load(std::memory_order_relaxed);
    progress.directoriesScanned = m_directoriesScanned.load(std::memory_order_relaxed);
    {
        const std::lock_guard lock(m_currentPathMutex);
        progress.currentPath = m_currentPath;
    }
    {
        const std::lock_guard lock(m_startMutex);
        if (m_startDate)
            progress.elapsed
                = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_startInstant).count();
    }
    progress.bytesCounted = m_storage.rootAllocated();
    progress.inaccessibleCount = m_storage.inaccessibleCount();
    progress.topLevel = m_storage.largestRootChildren(topLevelLimit);
    return progress;
}

std::shared_ptr<const ScanTree> ScanSession::buildTree(std::optional<VolumeInfo> volume)
{
    Date scanDate = Date::now();
    {
        const std::lock_guard lock(m_startMutex);
        if (m_startDate)
            scanDate = *m_startDate;
    }
    const double duration = Date::now().secondsSince(scanDate);
    const int threadCount = std::max(1, m_options.workerCount);
    // The names are joined while the nodes are gathered; only their renumbering needs both. A scan may run
    // on a thread of the blocking-work pool (the storage breakdown's do), so this thread never waits for a
    // pool job that might not start: it takes whichever half no pool thread came free for.
    std::optional<WorkerNameTableBuilder::Joined> joined;
    std::optional<TreeStorage::Finished> finished;
    boundedConcurrentFor(2, 2, [&](std::size_t half) {
        if (half == 0)
            joined = std::move(m_names).join(threadCount);
        else
            finished = m_storage.finish(threadCount);
    });
    TreeStorage::Finished& storage = *finished;
    ScanTree::Contents contents;
    contents.rootPath = m_rootPath;
    contents.options = m_options;
    contents.scanDate = scanDate;
    contents.duration = duration;
    contents.volume = std::move(volume);
    NodeColumns& columns = storage.columns;
    joined->renumber(columns.names, threadCount);
    contents.names = std::move(joined->table);
    contents.inaccessiblePaths = std::move(storage.inaccessible);
    contents.inaccessibleCount = storage.inaccessibleCount;
    contents.parents = std::move(columns.parents);
    contents.nameIDs = std::move(columns.names);
    contents.allocated = std::move(columns.allocated);
    contents.logical = std::move(columns.logical);
    contents.modified = std::move(columns.modified);
    contents.accessed = std::move(columns.accessed);
    contents.flagBits = std::move(columns.flags);
    contents.fileCounts = std::move(columns.fileCounts);
    contents.directoryCounts = std::move(columns.directoryCounts);
    return std::make_shared<const ScanTree>(std::move(contents));
}

} // namespace spacehound
