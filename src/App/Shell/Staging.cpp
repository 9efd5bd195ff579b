/*
 * Brings items into the cleanup tray by two routes. Paths enter through stage, which creates a
 * Run; stageNext then examines them one at a time, with the guard check and the measuring done in
 * a task and the result recorded before the next path begins, until finishStaging hands the
 * collected items to the tray together. Suggestions already carry their sizes, so toggleStaged and
 * setStaged change the tray directly, with no guard check or measuring. Each call of stage has its
 * own Run, so overlapping calls keep their results apart and meet in the tray.
 */
#include "App/Shell/Staging.hpp"

#include <QPointer>

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/DuplicatesModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/WindowState.hpp"
#include "SpacehoundCore/ItemInspector.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

namespace {

// The name people know an item by: its last component, or the whole path for "/".
std::string displayName(const std::string& path)
{
    const std::string name = Paths::lastComponent(path);
    return name.empty() ? path : name;
}

// True when nothing is at `path` any more (not when it merely cannot be looked at).
bool isGone(const std::string& path)
{
    struct stat status { };
    // lstat looks at a link itself, so a link whose target is missing still counts as present.
    // ENOTDIR means that a folder on the way has been replaced by something else; another error,
    // such as EACCES, proves nothing and gives false.
    return ::lstat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// A path from a view: the exact bytes it was given, or text.
std::string pathOf(const QVariant& value)
{
    // A file name on Linux need not be valid text, so bytes are taken as they are; going through
    // QString could change such a name into one that matches no file.
    if (value.typeId() == QMetaType::QByteArray)
        return ModelText::path(value.toByteArray());
    return value.toString().toStdString();
}

std::vector<std::string> pathsOf(const QVariantList& values)
{
    std::vector<std::string> paths;
    for (const QVariant& value : values)
        paths.push_back(pathOf(value));
    return paths;
}

} // namespace

// One call of stage while it measures its paths one after the other.
struct Staging::Run {
    std::vector<std::string> paths;
    // Index of the next path to examine. It moves on before a task starts, so the continuation can
    // simply call stageNext again.
    std::size_t next = 0;
    std::string source;
    // When unset, each path gets its own category from stagingCategory.
    std::optional<ReclaimCategory> category;
    std::optional<std::string> note;
    // One guard serves the whole run, so a change to the excluded folders midway doesn't judge
    // later paths by other rules. It is shared because the tasks hold it too.
    std::shared_ptr<const SafetyGuard> guard;
    std::vector<StagedItem> items;
    // Kept in the order of examination: the alert explains the first one's reason.
    std::vector<std::pair<std::string, DenialReason>> refusals;
    // Refused paths with nothing left at them.
    std::vector<std::string> vanished;
    std::function<void(int)> done;
};

Staging::Staging(Context context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
}

Staging::~Staging() = default;

StagedItem Staging::suggestionItem(const CleanupCandidate& candidate)
{
    // The sizes are those the analysis measured; nothing is measured again here.
    return { candidate.path, candidate.category, candidate.stats, suggestionsSource, candidate.detail };
}

SafetyGuard Staging::makeGuard() const
{
    return SafetyGuard(
        Paths::home(), m_context.appBundlePath, std::nullopt, m_context.settings->excludedFolders());
}

void Staging::checkSafety(const std::string& path, std::function<void(SafetyGuard::Verdict)> done)
{
    // The guard is built before the task starts and captured by value, so the task reads neither
    // the settings nor this object.
    runThenApply(
        m_context.poster, [guard = makeGuard(), path] { return guard.check(path); }, std::move(done));
}

void Staging::stage(const std::vector<std::string>& paths, const std::string& source,
    std::optional<ReclaimCategory> category, std::optional<std::string> note, std::function<void(int)> done)
{
    auto run = std::make_shared<Run>();
    run->paths = paths;
    run->source = source;
    run->category = category;
    run->note = std::move(note);
    run->guard = std::make_shared<const SafetyGuard>(makeGuard());
    run->done = std::move(done);
    stageNext(run);
}

void Staging::stageNext(const std::shared_ptr<Run>& run)
{
    // The tray may have changed while the previous path was measured.
    while (run->next < run->paths.size() && m_context.tray->isStaged(run->paths[run->next]))
        ++run->next;
    // An empty list, or one whose paths are all staged already, gets here on the first call, so
    // `done` can run before stage returns.
    if (run->next == run->paths.size()) {
        finishStaging(*run);
        return;
    }
    const std::string path = run->paths[run->next++];
    // Three outcomes: a refusal, with `vanished` telling whether the item is gone; the sizes of an
    // allowed item; or neither, when an allowed item could not be measured.
    struct Examined {
        std::optional<DenialReason> refusal;
        std::optional<ItemStats> stats;
        bool vanished = false;
    };
    // The task uses just the guard and its own copy of the path. The run, the tray and the
    // analysis are touched in the second function, back on the main thread, so they need no lock.
    runThenApply(
        m_context.poster,
        [guard = run->guard, path]() -> Examined {
            // The guard's doesNotExist is confirmed with isGone before the path counts as
            // vanished, because finishStaging drops vanished paths from the duplicates list.
            const SafetyGuard::Verdict verdict = guard->check(path);
            if (!verdict.isAllowed())
                return { verdict.reason, std::nullopt,
                    verdict.reason == DenialReason::doesNotExist && isGone(path) };
            return { std::nullopt, ItemInspector::stats(path), false };
        },
        [this, run, path](Examined examined) {
            if (examined.refusal) {
                run->refusals.emplace_back(path, *examined.refusal);
                if (examined.vanished)
                    run->vanished.push_back(path);
            } else if (examined.stats) {
                // A path that vanished before it could be measured is dropped without a word.
                const ReclaimCategory category = run->category.value_or(stagingCategory(path));
                run->items.push_back({ path, category, *examined.stats, run->source, run->note });
            }
            // Continues only after this result is recorded, so items and refusals keep the order
            // of the paths and one call never examines two at once.
            stageNext(run);
        });
}

void Staging::finishStaging(const Run& run)
{
    m_context.tray->add(run.items);
    // A duplicate deleted since the search leaves its group, as one moved to the Trash does, instead of
    // staying listed and picked.
    m_context.duplicates->removeTrashed(PathSelection(run.vanished.begin(), run.vanished.end()));
    // One refusal names the item; three read "3 items can't be cleaned up", followed by the reason
    // of the first alone.
    if (!run.refusals.empty()) {
        const std::string title = run.refusals.size() == 1
            ? "\u201C" + Text::displayString(displayName(run.refusals.front().first))
                + "\u201D can't be cleaned up"
            : std::to_string(run.refusals.size()) + " items can't be cleaned up";
        m_context.window->raiseAlert(title, std::string(explanation(run.refusals.front().second)));
    }
    // Comes last, because stageDuplicatesAndReview looks in this callback for an alert raised just
    // above. The count leaves out refused paths and those already staged.
    if (run.done)
        run.done(static_cast<int>(run.items.size()));
}

ReclaimCategory Staging::stagingCategory(const std::string& path) const
{
    // The first matching candidate decides, in the order the analysis lists them. Report-only
    // candidates lend no category, and without an analysis or a match the item counts as the
    // user's own pick.
    if (const std::optional<CleanupAnalysis>& analysis = m_context.cleanup->analysis()) {
        for (const CleanupCandidate& candidate : analysis->allCandidates()) {
            if (!candidate.reportOnly && Paths::isSameOrDescendant(path, candidate.path))
                return candidate.category;
        }
    }
    return ReclaimCategory::userSelected;
}

void Staging::stagePaths(const QVariantList& paths, const QString& source)
{
    stage(pathsOf(paths), source.toStdString());
}

void Staging::stageDuplicates(const std::vector<std::string>& paths, std::function<void(int)> done)
{
    // A copy with several names goes with all of them: moving one name alone would free nothing.
    std::vector<std::string> names;
    // One picked copy with two names adds two paths, so `done` may report 2 for a single pick.
    for (const std::string& path : paths) {
        for (std::string& name : m_context.duplicates->namesOf(path))
            names.push_back(std::move(name));
    }
    stage(names, duplicatesSource, ReclaimCategory::duplicates, std::nullopt, std::move(done));
}

void Staging::stageDuplicatesAndReview(const std::vector<std::string>& paths, std::function<void()> done)
{
    // The callback may run long after this call returns, so it holds a guarded pointer and does
    // nothing, not even `done`, once this object is gone.
    stageDuplicates(paths, [self = QPointer(this), done = std::move(done)](int) {
        if (!self)
            return;
        // Any alert still up holds the review back, including one raised before this call; `done`
        // runs either way.
        if (!self->m_context.window->alert())
            self->requestCleanup();
        if (done)
            done();
    });
}

void Staging::stageDuplicatePaths(const QVariantList& paths, bool thenReview)
{
    if (thenReview)
        stageDuplicatesAndReview(pathsOf(paths));
    else
        stageDuplicates(pathsOf(paths));
}

void Staging::toggleStaged(const CleanupCandidate& candidate)
{
    if (candidate.reportOnly)
        return;
    if (m_context.tray->isStaged(candidate.path))
        m_context.tray->unstage({ candidate.path });
    else
        m_context.tray->add({ suggestionItem(candidate) });
}

void Staging::setStaged(const std::vector<CleanupCandidate>& candidates, bool staged)
{
    // Changes are gathered first and given to the tray in one call. When staging, candidates
    // already in the tray are skipped, so their present items stay as they are.
    std::vector<StagedItem> added;
    std::vector<std::string> removed;
    for (const CleanupCandidate& candidate : candidates) {
        if (candidate.reportOnly)
            continue;
        if (!staged)
            removed.push_back(candidate.path);
        else if (!m_context.tray->isStaged(candidate.path))
            added.push_back(suggestionItem(candidate));
    }
    if (staged)
        m_context.tray->add(added);
    else
        m_context.tray->unstage(removed);
}

std::optional<CleanupCandidate> Staging::candidateAt(const std::string& path) const
{
    const std::optional<CleanupAnalysis>& analysis = m_context.cleanup->analysis();
    return analysis ? analysis->candidate(path) : std::nullopt;
}

void Staging::toggleStagedPath(const QByteArray& path)
{
    // A path that the current analysis doesn't hold, perhaps from an older list, is ignored.
    if (const std::optional<CleanupCandidate> candidate = candidateAt(ModelText::path(path)))
        toggleStaged(*candidate);
}

void Staging::setStagedPaths(const QVariantList& paths, bool staged)
{
    std::vector<CleanupCandidate> candidates;
    for (const std::string& path : pathsOf(paths)) {
        if (std::optional<CleanupCandidate> candidate = candidateAt(path))
            candidates.push_back(*std::move(candidate));
    }
    setStaged(candidates, staged);
}

void Staging::requestCleanup()
{
    if (m_context.tray->count() > 0)
        m_context.window->setIsConfirmingCleanup(true);
    else
        m_context.window->setSection(WindowState::AppSection::suggestions);
}

} // namespace spacehound
