#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/ScanValues.hpp"
#include "ScanEngine/ScanProgress.hpp"
#include "ScanEngine/ScanSession.hpp"
#include "ScanEngine/ScanTarget.hpp"
#include "ScanEngine/ScanTree.hpp"
#include "ScanEngine/TreeOverlay.hpp"
#include "ScanEngine/VolumeInfo.hpp"

namespace spacehound {

struct CleanupTransaction;

// The model behind every page that shows the scan: it starts and stops the one running scan, publishes
// its live progress, holds the tree of the last successful scan with the overlay that hides what later
// went to the Trash, knows the volume of the target, and answers folder details with a cache per tree.
// Lives on the main thread and never touches the disk there: opening the root, reading the volume, the
// scan and the details all run off it (the scan on the session's workers, the rest on Qt's pool).
class ScanModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(PhaseKind phase READ phaseKind NOTIFY phaseChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged)
    Q_PROPERTY(qint64 filesScanned READ filesScanned NOTIFY progressChanged)
    Q_PROPERTY(qint64 directoriesScanned READ directoriesScanned NOTIFY progressChanged)
    // A number for QML, which has no 64-bit integers.
    Q_PROPERTY(double bytesCounted READ bytesCountedFigure NOTIFY progressChanged)
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY progressChanged)
    Q_PROPERTY(double elapsed READ elapsed NOTIFY progressChanged)
    Q_PROPERTY(qint64 inaccessibleCount READ inaccessibleCount NOTIFY progressChanged)
    Q_PROPERTY(QList<spacehound::ScanTopLevelItem> topLevel READ topLevel NOTIFY progressChanged)
    Q_PROPERTY(bool hasTree READ hasTree NOTIFY treeChanged)
    Q_PROPERTY(spacehound::ScanTargetDetails target READ targetDetails NOTIFY targetChanged)
    Q_PROPERTY(spacehound::VolumeDetails volume READ volumeDetails NOTIFY volumeChanged)
    Q_PROPERTY(qint64 overlayRevision READ overlayRevision NOTIFY overlayChanged)

public:
    enum class PhaseKind { idle, scanning, finished, cancelled, failed };
    Q_ENUM(PhaseKind)

    // Where the scan stands; a failure carries the message shown to people.
    struct Phase {
        PhaseKind kind = PhaseKind::idle;
        std::string message; // `failed` only

        friend bool operator==(const Phase&, const Phase&) = default;
    };

    using Details = ScanTree::SubtreeDetails;
    using Tree = std::shared_ptr<const ScanTree>;

    // Engine calls a test may replace, all run off the main thread. `warmUp` builds a tree's search index
    // at low priority, once searches are wanted (keepSearchIndexWarm), so that the first search does not
    // wait for it.
    struct Options {
        std::function<Details(const ScanTree&, std::int32_t)> subtreeDetails;
        std::function<void(const ScanTree&)> warmUp;
        std::function<Result<std::unique_ptr<ScanSession>, ScanError>(const ScanOptions&)> createSession;
        std::function<std::optional<VolumeInfo>(const std::string& path)> volumeForPath;
    };

    explicit ScanModel(QObject* parent = nullptr);
    ScanModel(Options options, QObject* parent);
    ~ScanModel() override;

    // Starts a scan of `target` without entering `excluded`, after stopping the running one: the phase is
    // `scanning` at once; the target and its volume follow once the root is open, or the phase becomes
    // `failed` when it cannot be. `onFinished` gets the new tree on the main thread when this scan succeeds
    // and no stop or newer start came first; never for a stopped, superseded or failed scan.
    void start(const ScanTarget& target, const std::vector<std::string>& excluded,
        std::function<void(Tree)> onFinished = {});
    // Stops the running scan, if any: the previous tree shows as finished, or without one the scan shows
    // as cancelled.
    Q_INVOKABLE void cancel();

    // The details of a folder of the current tree, handed to `answer` on the main thread: at once from the
    // cache, else after computing them off the main thread. Nothing (std::nullopt) for a node that is not a
    // folder of the tree, and when another tree was published meanwhile. Not called if the model goes away.
    void details(std::int32_t node, std::function<void(std::optional<Details>)> answer);

    // From now on builds the search index of the current tree and of every new one in the background,
    // for a page that searches. Until then no index is built after a scan: it takes time and memory that
    // only finding by name needs.
    void keepSearchIndexWarm();

    // After a cleanup: hides every moved item of the transaction that was not put back, then reads the
    // volume again (off the main thread). Does nothing without a tree.
    void apply(const CleanupTransaction& transaction);
    // After an undo or a put back: shows the given paths again, then reads the volume again. Does nothing
    // without a tree.
    void restore(const std::vector<std::string>& paths);

    [[nodiscard]] const Phase& phase() const { return m_phase; }
    [[nodiscard]] const ScanProgress& progress() const { return m_progress; }
    [[nodiscard]] const Tree& tree() const { return m_tree; }
    [[nodiscard]] const std::optional<ScanTarget>& target() const { return m_target; }
    [[nodiscard]] const std::optional<VolumeInfo>& volume() const { return m_volume; }
    [[nodiscard]] const TreeOverlay& overlay() const { return m_overlay; }

    [[nodiscard]] PhaseKind phaseKind() const { return m_phase.kind; }
    [[nodiscard]] QString failureMessage() const;
    [[nodiscard]] qint64 filesScanned() const { return m_progress.filesScanned; }
    [[nodiscard]] qint64 directoriesScanned() const { return m_progress.directoriesScanned; }
    [[nodiscard]] quint64 bytesCounted() const { return m_progress.bytesCounted; }
    [[nodiscard]] double bytesCountedFigure() const { return static_cast<double>(m_progress.bytesCounted); }
    [[nodiscard]] QString currentPath() const;
    [[nodiscard]] double elapsed() const { return m_progress.elapsed; }
    [[nodiscard]] qint64 inaccessibleCount() const { return m_progress.inaccessibleCount; }
    [[nodiscard]] QList<ScanTopLevelItem> topLevel() const;
    [[nodiscard]] bool hasTree() const { return m_tree != nullptr; }
    [[nodiscard]] ScanTargetDetails targetDetails() const { return ScanTargetDetails(m_target); }
    [[nodiscard]] VolumeDetails volumeDetails() const { return VolumeDetails(m_volume); }
    [[nodiscard]] qint64 overlayRevision() const { return m_overlay.revision; }

Q_SIGNALS:
    void phaseChanged();
    void progressChanged();
    void treeChanged();
    void targetChanged();
    void volumeChanged();
    void overlayChanged();

private:
    using RunResult = Result<Tree, ScanError>;
    // How a scan's worker ended: the session it ran and its result, or no session and why the root could
    // not be opened.
    struct Outcome {
        std::shared_ptr<ScanSession> session;
        RunResult result;
    };

    void began(std::uint64_t scan, const ScanTarget& target, std::shared_ptr<ScanSession> session,
        std::optional<VolumeInfo> volume);
    void finishRun(Outcome outcome, const std::function<void(Tree)>& onFinished);
    void publishTree(Tree tree);
    void warmUp(const Tree& tree) const;
    void pollProgress();
    void refreshVolume();
    void setPhase(Phase phase);
    void setTarget(std::optional<ScanTarget> target);
    void setVolume(std::optional<VolumeInfo> volume);
    void setProgress(ScanProgress progress);

    Options m_options;
    Phase m_phase;
    ScanProgress m_progress;
    Tree m_tree;
    std::optional<ScanTarget> m_target;
    std::optional<VolumeInfo> m_volume;
    TreeOverlay m_overlay;
    std::shared_ptr<ScanSession> m_session;
    std::uint64_t m_scanNumber = 0; // of the latest start
    std::unordered_map<std::int32_t, Details> m_detailsCache;
    bool m_keepsSearchIndexWarm = false;
    QTimer m_progressPoll;
    MainThreadPoster m_poster;
    BackgroundTask m_runTask; // opens the root and reads its volume, then runs the scan
    BackgroundTask m_volumeTask;
};

} // namespace spacehound
