#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "App/Models/BackgroundTask.hpp"
#include "App/Models/RowListModel.hpp"
#include "Duplicates/DuplicateFinder.hpp"
#include "Duplicates/DuplicateSelection.hpp"
#include "Duplicates/KeepStrategy.hpp"
#include "TrashService/TrashRequest.hpp"

namespace spacehound {

// The model behind the duplicates page: one duplicate search over the current scan tree at a time, off
// the main thread, with its progress; the groups it found; the copies chosen for removal and the keep
// strategy that chose them by default. It keeps groups and selection in step with what a cleanup moved,
// and tells the cleanup which staged copies must stay so that one copy of every file survives. Owned by
// the app model, on the main thread.
class DuplicatesModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(PhaseKind phase READ phaseKind NOTIFY phaseChanged)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged)
    // The running step's title ("Collecting files", "Comparing sizes", …) and its counts.
    Q_PROPERTY(QString stage READ stageTitle NOTIFY progressChanged)
    Q_PROPERTY(qint64 completed READ completed NOTIFY progressChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY progressChanged)
    Q_PROPERTY(QAbstractItemModel* groups READ groupList CONSTANT)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY groupsChanged)
    Q_PROPERTY(quint64 reclaimableBytes READ reclaimableBytes NOTIFY groupsChanged)
    Q_PROPERTY(quint64 selectedBytes READ selectedBytes NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QString strategyTitle READ strategyTitle NOTIFY strategyChanged)
    Q_PROPERTY(QString scannedRoot READ scannedRootText NOTIFY scannedRootChanged)
    // Files the last search left out that might have been copies: their paths are too long for the
    // system's calls (DuplicateFinder::leftOutForPathLength).
    Q_PROPERTY(int leftOutCount READ leftOutCount NOTIFY groupsChanged)

public:
    // The roles of its list, named by its table of fields.
    enum GroupRole {
        GroupHashRole = Qt::UserRole + 1,
        GroupSizeRole,
        GroupReclaimableBytesRole,
        GroupFilesRole,
    };

    enum class PhaseKind { idle, running, finished, failed };
    Q_ENUM(PhaseKind)

    // Where the search stands; a failure carries the message shown to people.
    struct Phase {
        PhaseKind kind = PhaseKind::idle;
        std::string message; // `failed` only

        friend bool operator==(const Phase&, const Phase&) = default;
    };

    // Runs the finder's search; off the main thread. A test may replace it to hold a search at a point.
    using Search = std::function<Result<std::vector<DuplicateGroup>>(const DuplicateFinder&,
        const std::vector<DuplicateFile>&, const DuplicateProgressHandler&, std::stop_token)>;

    struct Options {
        Search search; // DuplicateFinder::findDuplicates when left empty
    };

    explicit DuplicatesModel(QObject* parent = nullptr);
    DuplicatesModel(Options options, QObject* parent);

    // Searches the whole tree for copies of at least `minimumSize` bytes, hidden items and the Library
    // folders left out, after cancelling the running search. Groups and selection are emptied at once.
    // Nothing happens without a tree.
    void start(std::shared_ptr<const ScanTree> tree, const SafetyGuard& safety, std::uint64_t minimumSize);
    // Stops the running search; the phase becomes finished when groups are shown, else idle.
    Q_INVOKABLE void cancel();

    // What the keep-one-copy rule makes of the staged paths for a cleanup.
    struct KeepPlan {
        // The staged paths that leave the tray so that one copy of each group survives.
        PathSelection released;
        // For each staged path whose move takes copies of a group away: per such group, the copy that then
        // stays, which the move checks right before it goes.
        std::unordered_map<std::string, std::vector<KeptCopy>> keptCopies;
    };
    // `released` is copiesToKeep; a copy that stays is one with a name no path left staged covers.
    [[nodiscard]] KeepPlan keepPlan(const PathSelection& staged) const;
    // The staged copies that must leave the tray so that one copy of each group survives: the newest copy
    // of every group whose copies still on disk are all staged, a copy inside a staged folder counting as
    // staged (then the staged folder is answered). Empty when no group is staged in full. "Still on disk"
    // is what the last checkCopies found; names it never looked at count as there.
    [[nodiscard]] PathSelection copiesToKeep(const PathSelection& staged) const;
    // Looks off the main thread (the copies may lie on a slow or hung disk) at which names of the groups
    // with staged copies are still on disk, for keepPlan to weigh; then `done` on the main thread, told
    // whether that changed what keepPlan answers. An answer older than one already taken is dropped. False,
    // and `done` is not called, when no staged path touches a group: there is nothing to look at.
    bool checkCopies(const PathSelection& staged, std::function<void(bool changed)> done);
    // Every name of the copy at `path` (itself first), or `path` alone when it is no copy of a group.
    [[nodiscard]] std::vector<std::string> namesOf(const std::string& path) const;
    // Takes the moved paths out of the groups, where a copy goes with its last name and a group left with
    // one copy goes, and out of the selection.
    void removeTrashed(const PathSelection& paths);

    // The page's strategy menu: stores the strategy and replaces the selection with its default one, also
    // when the same strategy is chosen again.
    void chooseStrategy(const KeepStrategy& strategy);
    Q_INVOKABLE void keepNewest() { chooseStrategy(KeepStrategy::newest()); }
    Q_INVOKABLE void keepOldest() { chooseStrategy(KeepStrategy::oldest()); }
    Q_INVOKABLE void keepInFolder(const QByteArray& folder);
    // Only stores the strategy.
    void setStrategy(const KeepStrategy& strategy);
    void setSelection(PathSelection selection);
    // Ticks or unticks one copy; ticking the last unticked copy of its group is refused (false).
    Q_INVOKABLE bool toggleSelected(const QByteArray& path);
    Q_INVOKABLE bool isSelected(const QByteArray& path) const;

    // Every path of each group but its keeper's under `strategy`.
    [[nodiscard]] static PathSelection defaultSelection(
        const std::vector<DuplicateGroup>& groups, const KeepStrategy& strategy);

    [[nodiscard]] const Phase& phase() const { return m_phase; }
    [[nodiscard]] const DuplicateProgress& progress() const { return m_progress; }
    [[nodiscard]] const std::vector<DuplicateGroup>& groups() const { return m_groups.rows(); }
    [[nodiscard]] const PathSelection& selection() const { return m_selection; }
    [[nodiscard]] const KeepStrategy& strategy() const { return m_strategy; }
    [[nodiscard]] const std::optional<std::string>& scannedRoot() const { return m_scannedRoot; }
    // The allocated bytes freed when one copy of every group stays.
    [[nodiscard]] std::uint64_t reclaimableBytes() const;
    // What moving the selected copies frees: their allocated bytes, but nothing for a copy with a name
    // outside the groups.
    [[nodiscard]] std::uint64_t selectedBytes() const;

    [[nodiscard]] PhaseKind phaseKind() const { return m_phase.kind; }
    [[nodiscard]] QString failureMessage() const { return QString::fromStdString(m_phase.message); }
    [[nodiscard]] QString stageTitle() const;
    [[nodiscard]] qint64 completed() const { return m_progress.completed; }
    [[nodiscard]] qint64 total() const { return m_progress.total; }
    [[nodiscard]] QAbstractItemModel* groupList() { return &m_groups; }
    [[nodiscard]] int groupCount() const { return m_groups.rowCount(); }
    [[nodiscard]] int leftOutCount() const { return static_cast<int>(m_leftOut.size()); }
    [[nodiscard]] const std::vector<DuplicateFile>& leftOut() const { return m_leftOut; }
    [[nodiscard]] int selectedCount() const { return static_cast<int>(m_selection.size()); }
    [[nodiscard]] QString strategyTitle() const { return QString::fromStdString(m_strategy.title()); }
    [[nodiscard]] QString scannedRootText() const;

Q_SIGNALS:
    void phaseChanged();
    void progressChanged();
    void groupsChanged();
    void selectionChanged();
    void strategyChanged();
    void scannedRootChanged();

private:
    // What a search found: its groups, and the files it left out for their path's length.
    struct Found {
        Result<std::vector<DuplicateGroup>> groups;
        std::vector<DuplicateFile> leftOut;
    };
    void finish(Found found);
    void setPhase(Phase phase);
    void setProgress(DuplicateProgress progress);
    // The groups with the files their search left out, and each copy's place among them.
    void setGroups(std::vector<DuplicateGroup> groups, std::vector<DuplicateFile> leftOut);
    void setScannedRoot(std::optional<std::string> root);
    // The selection changed in place: the rows' ticks and the sums read differently.
    void selectionEdited();

    Options m_options;
    Phase m_phase;
    DuplicateProgress m_progress;
    RowFieldListModel<DuplicatesModel, DuplicateGroup> m_groups;
    // The groups of the last finished search, less what went to the Trash since. They answer
    // copiesToKeep also while a newer search runs and the page shows no groups, so copies staged from the
    // earlier groups still keep one of each.
    std::vector<DuplicateGroup> m_keepGroups;
    // Names of m_keepGroups that the last checks found gone from disk (deleted by hand since the search).
    std::unordered_set<std::string> m_goneNames;
    // The number of the last check asked for and of the last one whose answer was taken.
    std::uint64_t m_checksAsked = 0;
    std::uint64_t m_checksTaken = 0;
    std::vector<DuplicateFile> m_leftOut;
    // Each copy's path to its group and its place there.
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> m_copyAt;
    PathSelection m_selection;
    KeepStrategy m_strategy;
    std::optional<std::string> m_scannedRoot;
    // Progress of a search that was replaced or stopped is not shown.
    std::uint64_t m_searchNumber = 0;
    MainThreadPoster m_poster;
    BackgroundTask m_task;
};

} // namespace spacehound
