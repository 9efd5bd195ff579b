#include "App/Models/ScanModel.hpp"

#include <utility>

#include "App/Models/ModelText.hpp"
#include "TrashService/CleanupTransaction.hpp"

namespace spacehound {

namespace {

// Progress is pulled from the session this often instead of being pushed by its workers.
constexpr int progressPollMs = 120;
// The largest children of the root that progress lists.
constexpr std::size_t topLevelLimit = 12;
// Pool priority of work nobody waits for, behind the work people do wait for.
constexpr int backgroundPriority = -1;

ScanModel::Options withDefaults(ScanModel::Options options)
{
    if (!options.subtreeDetails)
        options.subtreeDetails = [](const ScanTree& tree, std::int32_t node) { return tree.details(node); };
    if (!options.warmUp)
        options.warmUp = [](const ScanTree& tree) { (void)tree.searchIndex(); };
    if (!options.createSession)
        options.createSession = [](const ScanOptions& scan) { return ScanSession::create(scan); };
    if (!options.volumeForPath)
        options.volumeForPath = [](const std::string& path) { return VolumeInfo::forPath(path); };
    return options;
}

// Big trees are freed on a pool thread, never on the main thread.
void releaseOffMainThread(ScanModel::Tree tree)
{
    if (tree)
        backgroundPool().start([tree = std::move(tree)]() mutable { tree.reset(); });
}

// The session's figures once its run has ended. The session hands its storage over to the tree at the
// end, after which its own progress no longer knows the bytes, the unreadable folders or the top level,
// so those come from the finished tree.
ScanProgress finalProgress(const ScanSession& session, const ScanTree& tree)
{
    ScanProgress progress = session.progress();
    progress.bytesCounted = tree.totalAllocated();
    progress.inaccessibleCount = tree.inaccessibleCount();
    progress.elapsed = tree.duration();
    progress.topLevel.clear();
    for (const std::int32_t child : tree.children(0)) {
        if (progress.topLevel.size() == topLevelLimit)
            break;
        progress.topLevel.push_back({ tree.name(child), tree.allocatedSize(child), tree.isDirectory(child) });
    }
    return progress;
}

} // namespace

ScanModel::ScanModel(QObject* parent)
    : ScanModel(Options {}, parent)
{
}

ScanModel::ScanModel(Options options, QObject* parent)
    : QObject(parent)
    , m_options(withDefaults(std::move(options)))
{
    m_progressPoll.setInterval(progressPollMs);
    m_progressPoll.setTimerType(Qt::PreciseTimer);
    connect(&m_progressPoll, &QTimer::timeout, this, &ScanModel::pollProgress);
}

ScanModel::~ScanModel()
{
    if (m_session)
        m_session->cancel();
    releaseOffMainThread(std::move(m_tree));
}

void ScanModel::start(
    const ScanTarget& target, const std::vector<std::string>& excluded, std::function<void(Tree)> onFinished)
{
    cancel();
    setProgress({});
    setPhase({ PhaseKind::scanning, {} });
    const std::uint64_t scan = ++m_scanNumber;
    // One worker opens the root (realpath, lstat, open) and reads its volume (statvfs, the mount table),
    // which can hang on a network mount, then runs the scan without waiting for the main thread, which may
    // be busy drawing the window. The main thread learns of the session meanwhile, for progress and stops.
    m_runTask.start(
        [this, options = m_options, target, excluded, scan, poster = m_poster.handle()](
            std::stop_token stop) -> Outcome {
            const std::string root = target.rootPath();
            auto created = options.createSession(ScanOptions(root, excluded));
            if (!created)
                return { nullptr, failure(created.error()) };
            std::shared_ptr<ScanSession> session = *std::move(created);
            poster.post([this, scan, target, session, volume = options.volumeForPath(root)]() mutable {
                began(scan, target, std::move(session), std::move(volume));
            });
            return { session, session->run(std::move(stop)) };
        },
        [this, onFinished = std::move(onFinished)](
            Outcome outcome) { finishRun(std::move(outcome), onFinished); });
}

void ScanModel::began(std::uint64_t scan, const ScanTarget& target, std::shared_ptr<ScanSession> session,
    std::optional<VolumeInfo> volume)
{
    // A stop or a newer start came first.
    if (scan != m_scanNumber || !m_runTask.isRunning())
        return;
    m_session = std::move(session);
    setTarget(target);
    m_volumeTask.cancel(); // a reading of the previous target's volume
    setVolume(std::move(volume));
    // The first figures appear at once, then every poll interval.
    m_progressPoll.start();
    pollProgress();
}

void ScanModel::finishRun(Outcome outcome, const std::function<void(Tree)>& onFinished)
{
    if (!outcome.session) {
        setPhase({ PhaseKind::failed, outcome.result.error().description() });
        return;
    }
    if (m_session != outcome.session)
        return;
    m_progressPoll.stop();
    if (!outcome.result) {
        const ScanError& error = outcome.result.error();
        setPhase(error.kind == ScanError::Case::cancelled ? Phase { PhaseKind::cancelled, {} }
                                                          : Phase { PhaseKind::failed, error.description() });
        return;
    }
    Tree tree = *std::move(outcome.result);
    setProgress(finalProgress(*outcome.session, *tree));
    publishTree(tree);
    setPhase({ PhaseKind::finished, {} });
    if (m_keepsSearchIndexWarm)
        warmUp(tree);
    if (onFinished)
        onFinished(std::move(tree));
}

void ScanModel::publishTree(Tree tree)
{
    releaseOffMainThread(std::exchange(m_tree, std::move(tree)));
    m_detailsCache.clear();
    m_overlay = TreeOverlay {};
    Q_EMIT treeChanged();
    Q_EMIT overlayChanged();
}

void ScanModel::keepSearchIndexWarm()
{
    if (m_keepsSearchIndexWarm)
        return;
    m_keepsSearchIndexWarm = true;
    if (m_tree)
        warmUp(m_tree);
}

void ScanModel::warmUp(const Tree& tree) const
{
    backgroundPool().start([tree, warmUp = m_options.warmUp] { warmUp(*tree); }, backgroundPriority);
}

void ScanModel::cancel()
{
    if (m_session)
        m_session->cancel();
    m_runTask.cancel();
    // A stopped scan publishes no more figures, not even until its workers have wound down.
    m_progressPoll.stop();
    if (m_phase.kind == PhaseKind::scanning)
        setPhase({ m_tree ? PhaseKind::finished : PhaseKind::cancelled, {} });
    m_session.reset();
}

void ScanModel::pollProgress()
{
    if (m_session && m_progressPoll.isActive())
        setProgress(m_session->progress());
}

void ScanModel::details(std::int32_t node, std::function<void(std::optional<Details>)> answer)
{
    if (!m_tree || node < 0 || node >= m_tree->nodeCount() || !m_tree->isDirectory(node)) {
        answer(std::nullopt);
        return;
    }
    if (const auto cached = m_detailsCache.find(node); cached != m_detailsCache.end()) {
        answer(cached->second);
        return;
    }
    backgroundPool().start([this, tree = m_tree, node, compute = m_options.subtreeDetails,
                               poster = m_poster.handle(), answer = std::move(answer)]() mutable {
        const Details details = compute(*tree, node);
        poster.post([this, tree = std::move(tree), node, details, answer = std::move(answer)] {
            if (m_tree != tree) {
                answer(std::nullopt);
                return;
            }
            m_detailsCache[node] = details;
            answer(details);
        });
    });
}

void ScanModel::apply(const CleanupTransaction& transaction)
{
    if (!m_tree)
        return;
    for (const TrashedItem& item : transaction.items) {
        if (item.isRestored())
            continue;
        m_overlay.hide(item.originalPath, *m_tree);
        Q_EMIT overlayChanged();
    }
    refreshVolume();
}

void ScanModel::restore(const std::vector<std::string>& paths)
{
    if (!m_tree)
        return;
    for (const std::string& path : paths) {
        m_overlay.unhide(path, *m_tree);
        Q_EMIT overlayChanged();
    }
    refreshVolume();
}

void ScanModel::refreshVolume()
{
    if (!m_target)
        return;
    m_volumeTask.start([volumeForPath = m_options.volumeForPath, root = m_target->rootPath()](
                           std::stop_token) { return volumeForPath(root); },
        [this](std::optional<VolumeInfo> volume) { setVolume(std::move(volume)); });
}

void ScanModel::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = std::move(phase);
    Q_EMIT phaseChanged();
}

void ScanModel::setTarget(std::optional<ScanTarget> target)
{
    if (target == m_target)
        return;
    m_target = std::move(target);
    Q_EMIT targetChanged();
}

void ScanModel::setVolume(std::optional<VolumeInfo> volume)
{
    if (volume == m_volume)
        return;
    m_volume = std::move(volume);
    Q_EMIT volumeChanged();
}

void ScanModel::setProgress(ScanProgress progress)
{
    m_progress = std::move(progress);
    Q_EMIT progressChanged();
}

QString ScanModel::failureMessage() const
{
    return QString::fromStdString(m_phase.message);
}

QString ScanModel::currentPath() const
{
    return ModelText::display(m_progress.currentPath);
}

QList<ScanTopLevelItem> ScanModel::topLevel() const
{
    QList<ScanTopLevelItem> items;
    for (const ScanProgress::TopLevelItem& item : m_progress.topLevel)
        items.append({ ModelText::display(item.name), static_cast<double>(item.bytes), item.isDirectory });
    return items;
}

} // namespace spacehound
