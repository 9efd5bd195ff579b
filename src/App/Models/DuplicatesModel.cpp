/*
 * Runs a duplicate search on a worker and turns its answer into groups, a default selection and
 * the data for a cleanup's keep-one-copy rule. A start empties the page and counts up the search
 * number, progress comes back through a relay that merges reports, and the finish step fills
 * groups, selection and phase in that order. Two sets of groups are held: those shown, which a
 * start clears, and those the keep rule weighs, which stay until another search succeeds. Ticks,
 * lookups and byte sums go by a copy's first name, while the keep rule looks at all its names.
 */
#include "App/Models/DuplicatesModel.hpp"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <optional>
#include <utility>

#include "App/Models/ChangedValue.hpp"
#include "App/Models/ModelText.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// Fills an empty search function here once, so that start can hand it to the worker without
// testing it.
DuplicatesModel::Options withDefaults(DuplicatesModel::Options options)
{
    if (!options.search) {
        options.search = [](const DuplicateFinder& finder, const std::vector<DuplicateFile>& files,
                             const DuplicateProgressHandler& progress, std::stop_token stop) {
            return finder.findDuplicates(files, progress, std::move(stop));
        };
    }
    return options;
}

QVariantMap fileMap(const DuplicateFile& file, bool selected)
{
    // The exact bytes under "path" are what toggleSelected and isSelected take back; the display
    // texts are only for reading.
    return {
        { "path", ModelText::exactBytes(file.path) },
        { "displayPath", ModelText::display(file.path) },
        { "name", ModelText::display(Paths::lastComponent(file.path)) },
        { "folder", ModelText::display(file.folder()) },
        { "size", QVariant::fromValue(file.size) },
        { "allocatedSize", QVariant::fromValue(file.allocatedSize) },
        { "modified", file.modified.secondsSince1970 },
        { "selected", selected },
    };
}

// The copies of a group come with their ticks, as one role: a change of the selection changes them all.
using GroupField = RowField<DuplicatesModel, DuplicateGroup>;
constexpr GroupField groupFields[] = {
    { DuplicatesModel::GroupHashRole, "hash",
        [](const DuplicatesModel&, const DuplicateGroup& group) {
            return QVariant(QString::fromStdString(group.hash));
        } },
    { DuplicatesModel::GroupSizeRole, "size",
        [](const DuplicatesModel&, const DuplicateGroup& group) { return QVariant::fromValue(group.size); } },
    { DuplicatesModel::GroupReclaimableBytesRole, "reclaimableBytes",
        [](const DuplicatesModel&, const DuplicateGroup& group) {
            return QVariant::fromValue(group.reclaimableBytes());
        } },
    { DuplicatesModel::GroupFilesRole, "files",
        [](const DuplicatesModel& model, const DuplicateGroup& group) {
            QVariantList files;
            // A tick is looked up by the copy's first name, the same key that toggling and the
            // byte sums use.
            for (const DuplicateFile& file : group.files)
                files.append(fileMap(file, model.selection().contains(file.path)));
            return QVariant(files);
        } },
};

// The staged paths that cover `name`: itself and the folders above it, as far as they are staged.
std::vector<std::string> coveringPaths(const std::string& name, const PathSelection& staged)
{
    std::vector<std::string> covering;
    // Climbs until a path is its own parent. With "/a" and "/a/b/c" staged, the name "/a/b/c"
    // gives both of them, the deeper one first, because moving either takes the name away.
    for (std::string path = name;; path = Paths::parent(path)) {
        if (staged.contains(path))
            covering.push_back(path);
        if (Paths::parent(path) == path)
            return covering;
    }
}

// For a group with copies whose names paths of `staged` cover: the copy that stays (the first in group order
// with a name none covers, checked at that name) as the kept copy of each of those paths.
void addKeptCopy(const DuplicateGroup& group, const PathSelection& staged,
    std::unordered_map<std::string, std::vector<KeptCopy>>& keptCopies)
{
    std::optional<KeptCopy> stays;
    std::vector<std::string> moving;
    for (const DuplicateFile& file : group.files) {
        // Names are judged one by one, so a copy with one covered and one free name adds to the
        // moving paths and can still be the copy that stays.
        for (const std::string& name : file.names()) {
            std::vector<std::string> covering = coveringPaths(name, staged);
            if (!covering.empty()) {
                moving.insert(moving.end(), covering.begin(), covering.end());
                continue;
            }
            // Only the first free name is taken; device, inode, size and modification time go
            // along so that the move can tell whether the file there is still the same one.
            if (!stays)
                stays = KeptCopy { .path = name,
                    .device = file.onDisk.device,
                    .inode = file.onDisk.inode,
                    .size = file.size,
                    .modifiedNS = file.onDisk.modifiedNS };
        }
    }
    // The rule that released copies leaves every group one copy with a name no staged path covers.
    if (!stays)
        return;
    // A staged folder is collected once for every name inside it. With "/a" staged and copies
    // "/a/x" and "/a/y", the list holds "/a" twice, and without this step the same kept copy would
    // be entered twice for that path.
    std::ranges::sort(moving);
    const auto [end, last] = std::ranges::unique(moving);
    moving.erase(end, last);
    for (const std::string& path : moving)
        keptCopies[path].push_back(*stays);
}

// The copy without the names `gone` tells; the next name stands for it when its own went. False when none
// is left.
template <class Gone> bool withoutNames(DuplicateFile& file, Gone gone)
{
    // The other names are filtered first, so the front one is sure to be a name that is left. With
    // path A, other names B and C, and A and B gone, the list shrinks to C, which then becomes the
    // path.
    std::erase_if(file.otherNames, gone);
    if (!gone(file.path))
        return true;
    if (file.otherNames.empty())
        return false;
    file.path = file.otherNames.front();
    file.otherNames.erase(file.otherNames.begin());
    return true;
}

// Whether any name of a copy of `group` is `staged` or inside a staged folder.
bool isTouched(const DuplicateGroup& group, const PathSelection& staged)
{
    // One covered name is enough, also when it is not the copy's first name, since a file with
    // several names can be staged under any of them.
    return std::ranges::any_of(group.files, [&](const DuplicateFile& file) {
        return std::ranges::any_of(file.names(),
            [&](const std::string& name) { return DuplicateSelection::isCovered(name, staged); });
    });
}

// The finder's reports come from several threads, up to one per file digested; only the latest one waiting
// is shown, and at most one delivery to the main thread is queued at a time.
struct ProgressRelay {
    // Guards `pending`, which worker threads fill and the main thread empties. A filled `pending`
    // also means that a delivery is already queued.
    std::mutex mutex;
    std::optional<DuplicateProgress> pending;
};

} // namespace

DuplicatesModel::DuplicatesModel(QObject* parent)
    : DuplicatesModel(Options {}, parent)
{
}

DuplicatesModel::DuplicatesModel(Options options, QObject* parent)
    : QObject(parent)
    , m_options(withDefaults(std::move(options)))
    , m_groups(*this, groupFields)
{
}

void DuplicatesModel::start(
    std::shared_ptr<const ScanTree> tree, const SafetyGuard& safety, std::uint64_t minimumSize)
{
    if (!tree)
        return;
    // Counted up before anything else, so a delivery still queued from the search before finds
    // another number and shows nothing.
    const std::uint64_t number = ++m_searchNumber;
    m_task.cancel();
    setPhase({ PhaseKind::running, {} });
    // Only the shown groups are emptied; m_keepGroups stays as it is, so the keep rule goes on
    // answering for copies staged earlier.
    setGroups({}, {});
    setSelection({});
    setScannedRoot(tree->rootPath());
    setProgress({});

    // Shared so that the finder lives as long as the task that uses it, independent of this call.
    auto finder = std::make_shared<const DuplicateFinder>(safety,
        DuplicateOptions { .minimumSize = minimumSize, .includeHidden = false, .includeLibrary = false });
    auto relay = std::make_shared<ProgressRelay>();
    auto show = [this, number, relay] {
        std::optional<DuplicateProgress> latest;
        {
            std::lock_guard lock(relay->mutex);
            // Taking the report leaves `pending` empty, which makes the next report queue a new
            // delivery.
            latest = std::exchange(relay->pending, std::nullopt);
        }
        // Runs on the main thread, where m_searchNumber is also changed, so the number needs no
        // lock.
        if (latest && number == m_searchNumber)
            setProgress(*latest);
    };
    DuplicateProgressHandler progress
        = [relay, poster = m_poster.handle(), show](const DuplicateProgress& report) {
              bool queued = false;
              {
                  std::lock_guard lock(relay->mutex);
                  // Read before the new report overwrites it. If three reports come before the
                  // main thread gets to run, the first posts a delivery, the other two only
                  // replace the value, and the third is the one shown.
                  queued = relay->pending.has_value();
                  relay->pending = report;
              }
              if (!queued)
                  poster.post(show);
          };
    // The worker gets its own hold on the tree and finder and a copy of the search function, so it
    // reads nothing from the model while the main thread changes it.
    m_task.start(
        [tree = std::move(tree), finder, progress, search = m_options.search](std::stop_token stop) {
            const std::vector<DuplicateFile> files = finder->collectFiles(*tree);
            return Found { search(*finder, files, progress, std::move(stop)),
                DuplicateFinder::leftOutForPathLength(files) };
        },
        [this](Found found) { finish(std::move(found)); });
}

void DuplicatesModel::finish(Found found)
{
    // A failed search leaves the page as start emptied it and keeps the keep rule's earlier
    // groups.
    if (!found.groups) {
        // A stopped search leaves the phase that stopping it set.
        if (found.groups.error().code != ErrorCode::cancelled)
            setPhase({ PhaseKind::failed, found.groups.error().message() });
        return;
    }
    setGroups(*std::move(found.groups), std::move(found.leftOut));
    // Copied from the model because the search's own groups were moved into it just above.
    m_keepGroups = groups();
    // The gone names belonged to the groups just replaced; from here every name counts as present
    // until a check says otherwise.
    m_goneNames.clear();
    setSelection(defaultSelection(groups(), m_strategy));
    // Set last, so whoever reacts to the finished phase finds the groups and the default selection
    // in place.
    setPhase({ PhaseKind::finished, {} });
}

void DuplicatesModel::cancel()
{
    // Makes progress that is already queued for the main thread count as outdated.
    ++m_searchNumber;
    m_task.cancel();
    // The groups are empty while a search runs, so stopping one ends in idle, as does a call after
    // a failure. Finished comes out when no search is running and its groups are still shown.
    setPhase({ groups().empty() ? PhaseKind::idle : PhaseKind::finished, {} });
}

// Works in three steps: rebuild the touched groups from what is still on disk, let the selection
// rule take one copy per group out of the staged paths, then find for every path left staged the
// copy that stays.
DuplicatesModel::KeepPlan DuplicatesModel::keepPlan(const PathSelection& staged) const
{
    // A copy that is no longer there (deleted by hand since the search) cannot be the one that stays: of
    // a group with staged copies, only the copies still on disk are weighed, each in the names it still
    // has.
    const auto gone = [this](const std::string& name) { return m_goneNames.contains(name); };
    std::vector<DuplicateGroup> present;
    for (const DuplicateGroup& group : m_keepGroups) {
        if (!isTouched(group, staged))
            continue;
        DuplicateGroup still { .hash = group.hash, .size = group.size, .files = {} };
        // Taken by value because withoutNames edits the copy, and m_keepGroups must keep the gone
        // names in case a later check finds them again.
        for (DuplicateFile file : group.files) {
            if (withoutNames(file, gone))
                still.files.push_back(std::move(file));
        }
        // The group may now hold a single copy, and that matters: with copies A and B, B deleted
        // by hand and A staged, only A is left, so A counts as fully staged and is released.
        present.push_back(std::move(still));
    }
    KeepPlan plan;
    // The copy the page marks "Keep" is the one that stays.
    const PathSelection left = DuplicateSelection::keepOneCopy(staged, present, m_selection);
    for (const std::string& path : staged) {
        if (!left.contains(path))
            plan.released.insert(path);
    }
    // Uses the paths left after the release, not the staged ones; otherwise a released copy would
    // still count as covered and could not be named as the one that stays.
    for (const DuplicateGroup& group : present)
        addKeptCopy(group, left, plan.keptCopies);
    return plan;
}

PathSelection DuplicatesModel::copiesToKeep(const PathSelection& staged) const
{
    return keepPlan(staged).released;
}

bool DuplicatesModel::checkCopies(const PathSelection& staged, std::function<void(bool changed)> done)
{
    std::vector<std::string> names;
    for (const DuplicateGroup& group : m_keepGroups) {
        if (!isTouched(group, staged))
            continue;
        // Collects the names of unstaged copies too, since one of those is what would have to
        // stay.
        for (const DuplicateFile& file : group.files)
            std::ranges::copy(file.names(), std::back_inserter(names));
    }
    if (names.empty())
        return false;
    // Numbers the request on the main thread, so that answers can be put in order however long
    // each disk takes.
    const std::uint64_t number = ++m_checksAsked;
    runThenApply(
        m_poster.handle(),
        [names = std::move(names)] {
            std::vector<std::pair<std::string, bool>> found;
            found.reserve(names.size());
            // The worker has its own list of names and touches neither the groups nor the gone
            // names.
            for (const std::string& name : names)
                found.emplace_back(name, !ItemInspector::exists(name));
            return found;
        },
        [this, number, done = std::move(done)](const std::vector<std::pair<std::string, bool>>& found) {
            // An older check that ends after a newer one was taken brings nothing newer.
            bool changed = false;
            // If checks 1 and 2 are under way and 2 answers first, 2 is taken and 1 then fails
            // this test; its `done` is still called, with false.
            if (number > m_checksTaken) {
                m_checksTaken = number;
                // Both branches tell whether the set really changed: a name newly gone, or one
                // that was gone and is back. The |= evaluates its right side every time, so no
                // name is skipped after the first change.
                for (const auto& [name, isGone] : found)
                    changed |= isGone ? m_goneNames.insert(name).second : m_goneNames.erase(name) > 0;
            }
            if (done)
                done(changed);
        });
    return true;
}

std::vector<std::string> DuplicatesModel::namesOf(const std::string& path) const
{
    // The map knows copies by their first name only, so another name of the same file is answered
    // with itself alone.
    const auto found = m_copyAt.find(path);
    if (found == m_copyAt.end())
        return { path };
    const auto [group, copy] = found->second;
    return groups()[group].files[copy].names();
}

void DuplicatesModel::removeTrashed(const PathSelection& paths)
{
    if (paths.empty())
        return;
    // Takes the groups by value, so one set can be moved through it and the other, which the model
    // still shows, copied.
    const auto without = [&](std::vector<DuplicateGroup> groups) {
        const auto moved = [&](const std::string& name) { return paths.contains(name); };
        for (DuplicateGroup& group : groups) {
            std::vector<DuplicateFile> left;
            for (DuplicateFile& file : group.files) {
                // A copy that goes on under its next name is unticked unless that name is selected
                // itself, because ticks belong to paths.
                if (withoutNames(file, moved))
                    left.push_back(std::move(file));
            }
            group.files = std::move(left);
        }
        std::erase_if(groups, [](const DuplicateGroup& group) { return group.files.size() < 2; });
        return groups;
    };
    // Both sets are filtered on their own, since they differ while a newer search runs and the
    // shown one is empty.
    m_keepGroups = without(std::move(m_keepGroups));
    setGroups(without(groups()), m_leftOut);
    for (const std::string& path : paths)
        m_selection.erase(path);
    selectionEdited();
}

void DuplicatesModel::chooseStrategy(const KeepStrategy& strategy)
{
    setStrategy(strategy);
    setSelection(defaultSelection(groups(), m_strategy));
}

void DuplicatesModel::keepInFolder(const QByteArray& folder)
{
    chooseStrategy(KeepStrategy::preferredFolder(ModelText::path(folder)));
}

void DuplicatesModel::setStrategy(const KeepStrategy& strategy)
{
    if (assignChanged(m_strategy, strategy))
        Q_EMIT strategyChanged();
}

void DuplicatesModel::setSelection(PathSelection selection)
{
    if (selection == m_selection)
        return;
    m_selection = std::move(selection);
    selectionEdited();
}

bool DuplicatesModel::toggleSelected(const QByteArray& path)
{
    const std::string copy = ModelText::path(path);
    for (const DuplicateGroup& group : groups()) {
        // Matches the first name only. A path that heads no copy falls through all groups and
        // gives false, the same answer as a refused tick.
        if (std::ranges::find(group.files, copy, &DuplicateFile::path) == group.files.end())
            continue;
        // The group is passed along because the refusal depends on how its other copies are
        // ticked.
        if (!DuplicateSelection::toggle(copy, group, m_selection))
            return false;
        selectionEdited();
        return true;
    }
    return false;
}

bool DuplicatesModel::isSelected(const QByteArray& path) const
{
    return m_selection.contains(ModelText::path(path));
}

PathSelection DuplicatesModel::defaultSelection(
    const std::vector<DuplicateGroup>& groups, const KeepStrategy& strategy)
{
    PathSelection selection;
    for (const DuplicateGroup& group : groups)
        selection.merge(DuplicateSelection::pathsToRemove(group, strategy));
    return selection;
}

std::uint64_t DuplicatesModel::reclaimableBytes() const
{
    std::uint64_t total = 0;
    for (const DuplicateGroup& group : groups())
        total += group.reclaimableBytes();
    return total;
}

std::uint64_t DuplicatesModel::selectedBytes() const
{
    std::uint64_t total = 0;
    for (const DuplicateGroup& group : groups()) {
        for (const DuplicateFile& file : group.files) {
            // Selected paths that head no copy in the shown groups add nothing here, though
            // selectedCount counts them.
            if (m_selection.contains(file.path))
                total += file.freedBytes();
        }
    }
    return total;
}

QString DuplicatesModel::stageTitle() const
{
    return QString::fromUtf8(rawValue(m_progress.stage));
}

QString DuplicatesModel::scannedRootText() const
{
    return m_scannedRoot ? ModelText::display(*m_scannedRoot) : QString();
}

void DuplicatesModel::setPhase(Phase phase)
{
    if (assignChanged(m_phase, std::move(phase)))
        Q_EMIT phaseChanged();
}

void DuplicatesModel::setProgress(DuplicateProgress progress)
{
    m_progress = progress;
    Q_EMIT progressChanged();
}

void DuplicatesModel::setGroups(std::vector<DuplicateGroup> groups, std::vector<DuplicateFile> leftOut)
{
    // Assigned in a statement of its own, so the files left out are stored whether or not the
    // groups differ.
    const bool leftOutChanged = assignChanged(m_leftOut, std::move(leftOut));
    if (!m_groups.assign(std::move(groups)) && !leftOutChanged)
        return;
    // The places are indexes into the rows, so they are rebuilt with every change and before the
    // signal, whose receivers may call namesOf.
    m_copyAt.clear();
    // The parameter hides the method of the same name and has been moved from, hence `this->` to
    // read the stored rows.
    for (std::size_t group = 0; group < this->groups().size(); ++group) {
        const std::vector<DuplicateFile>& files = this->groups()[group].files;
        for (std::size_t copy = 0; copy < files.size(); ++copy)
            m_copyAt.emplace(files[copy].path, std::pair { group, copy });
    }
    Q_EMIT groupsChanged();
}

void DuplicatesModel::setScannedRoot(std::optional<std::string> root)
{
    if (assignChanged(m_scannedRoot, std::move(root)))
        Q_EMIT scannedRootChanged();
}

void DuplicatesModel::selectionEdited()
{
    // The rows are refreshed before the signal because their "files" data carries the ticks.
    m_groups.refreshAll();
    Q_EMIT selectionChanged();
}

} // namespace spacehound
