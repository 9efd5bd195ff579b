/*
 * Runs DuplicatesModel against real files in temporary folders, from a scan through the background
 * search to the groups, the selection and the copies to keep. Each test builds its own files and
 * model, so nothing passes from one to the next. A search ends on another thread and its answer
 * arrives through the event loop, so tests wait for a signal or a condition before they read
 * results. Where the moment matters, a search held at a semaphore lets the test cancel or replace
 * it while it is running.
 */
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <semaphore>
#include <set>

#include "App/Models/DuplicatesModel.hpp"
#include "ScanEngine/ScanSession.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

// An upper limit only: the waits return as soon as their condition holds, so just a failing run
// takes this long.
constexpr int generousMs = 30000;

void setModified(const std::string& path, std::int64_t seconds)
{
    // The first entry is the access time, the second the modification time. Nanoseconds are zero,
    // so two files given the same seconds have exactly equal times.
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    QCOMPARE(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Three copies of one content (newest in a/, oldest in c/), two copies of another with equal times, and a
// file of its own.
struct Copies {
    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order they are declared.
    test::TemporaryFolder folder;
    std::string x1 = folder / "a/x", x2 = folder / "b/x", x3 = folder / "c/x";
    std::string y1 = folder / "a/y", y2 = folder / "b/y";

    Copies()
    {
        for (const char* sub : { "a", "b", "c" })
            test::makeFolder(folder / sub);
        const std::string x(30000, 'x');
        test::writeFile(x1, x);
        test::writeFile(x2, x);
        test::writeFile(x3, x);
        test::writeFile(y1, std::string(5000, 'y'));
        test::writeFile(y2, std::string(5000, 'y'));
        // As long as the two y files but with other bytes, so a search that went by size alone
        // would wrongly put it in their group.
        test::writeFile(folder / "c/own", std::string(5000, 'o'));
        setModified(x1, 1'700'000'300);
        setModified(x2, 1'700'000'200);
        setModified(x3, 1'700'000'100);
        setModified(y1, 1'700'000'000);
        setModified(y2, 1'700'000'000);
    }

    [[nodiscard]] SafetyGuard guard() const { return SafetyGuard(folder.path(), "/opt/Spacehound.app"); }
    // Starts a search of copies of at least one byte in a fresh scan of the folder.
    void searchWith(DuplicatesModel& model) const;
};

// Scans on the calling thread and returns the finished tree, or null when the session cannot be
// created or the run fails.
std::shared_ptr<const ScanTree> scanned(const std::string& root)
{
    auto session = ScanSession::create(ScanOptions(root, {}, 2));
    if (!session)
        return nullptr;
    auto tree = (*session)->run();
    return tree ? *tree : nullptr;
}

void Copies::searchWith(DuplicatesModel& model) const
{
    model.start(scanned(folder.path()), guard(), 1);
}

// Keeps the order of the group's files, so comparing the result with a vector also checks how the
// copies are listed.
std::vector<std::string> pathsOf(const DuplicateGroup& group)
{
    std::vector<std::string> paths;
    for (const DuplicateFile& file : group.files)
        paths.push_back(file.path);
    return paths;
}

// The real search, waiting at its start until released while `gated`.
struct GatedSearch {
    std::atomic<bool> gated = false;
    std::atomic<int> started = 0;
    // Permits are counted, so a release that comes before the matching acquire is not lost, and
    // two waiting searches need two permits.
    std::counting_semaphore<> release { 0 };

    // The returned function holds a pointer to this object, so the object must outlive each search
    // that uses it. Tests declare it before the model for that reason.
    DuplicatesModel::Options options()
    {
        return { [this](const DuplicateFinder& finder, const std::vector<DuplicateFile>& files,
                     const DuplicateProgressHandler& progress, std::stop_token stop) {
            // Counted before the wait, so a test that sees the number rise knows the search has
            // begun and is not still queued.
            ++started;
            if (gated)
                release.acquire();
            return finder.findDuplicates(files, progress, std::move(stop));
        } };
    }
};

// Looks at the phase first, because a search that has already ended sends no further signal to
// wait for. Otherwise the next phase change decides: if it leads to anything but finished, such as
// failed, the answer is false.
bool finished(DuplicatesModel& model)
{
    if (model.phaseKind() == DuplicatesModel::PhaseKind::finished)
        return true;
    QSignalSpy phase(&model, &DuplicatesModel::phaseChanged);
    return phase.wait(generousMs) && model.phaseKind() == DuplicatesModel::PhaseKind::finished;
}

// The order matters: first the pool's jobs end, then the events they posted to this thread are
// handled. After that a late answer has had its chance to change the model. A search still held at
// its gate would block this for good.
void settle()
{
    backgroundPool().waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

class DuplicatesModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aSearchFindsTheGroupsAndSelectsAllButTheNewestCopy()
    {
        Copies copies;
        const auto tree = scanned(copies.folder.path());
        QVERIFY(tree);
        DuplicatesModel model;
        QAbstractItemModelTester tester(model.groupList());
        QSignalSpy progress(&model, &DuplicatesModel::progressChanged);

        model.start(tree, copies.guard(), 1);
        // Read before the event loop runs again, so these values are set by start itself and not
        // by the search.
        QCOMPARE(model.phaseKind(), DuplicatesModel::PhaseKind::running);
        QCOMPARE(model.stageTitle(), "Collecting files");
        QCOMPARE(model.scannedRoot(), copies.folder.path());
        QVERIFY(finished(model));

        QCOMPARE(model.groups().size(), 2u);
        QCOMPARE(pathsOf(model.groups()[0]), (std::vector<std::string> { copies.x1, copies.x2, copies.x3 }));
        const std::vector<std::string> ys = pathsOf(model.groups()[1]);
        // The two y files have equal times, so the test does not assume which is listed first. It
        // compares them as a set and then uses the listed order to tell which one is ticked.
        QCOMPARE(std::set(ys.begin(), ys.end()), (std::set { copies.y1, copies.y2 }));
        // Of copies with equal times the one listed first stays.
        QCOMPARE(model.selection(), (PathSelection { copies.x2, copies.x3, ys[1] }));
        const std::uint64_t xBytes = model.groups()[0].files[0].allocatedSize;
        const std::uint64_t yBytes = model.groups()[1].files[0].allocatedSize;
        // Two of the three x copies and one of the two y copies can go, counted by allocated size,
        // not by file length.
        QCOMPARE(model.selectedBytes(), 2 * xBytes + yBytes);
        QCOMPARE(model.reclaimableBytes(), 2 * xBytes + yBytes);
        QTRY_COMPARE_WITH_TIMEOUT(model.stageTitle(), "Done", generousMs);
        QVERIFY(progress.count() >= 2);

        const QModelIndex row = model.groupList()->index(0, 0);
        // roleNames maps numbers to names, so key looks up the number for a name.
        const int filesRole = model.groupList()->roleNames().key("files");
        const QVariantList files = row.data(filesRole).toList();
        QCOMPARE(files.size(), 3);
        QCOMPARE(files[0].toMap()["selected"].toBool(), false);
        QCOMPARE(files[1].toMap()["selected"].toBool(), true);
        QCOMPARE(files[1].toMap()["path"].toByteArray(), QByteArray::fromStdString(copies.x2));
    }

    void theStrategyChoosesTheCopyThatStays()
    {
        Copies copies;
        DuplicatesModel model;
        copies.searchWith(model);
        QVERIFY(finished(model));
        QSignalSpy strategy(&model, &DuplicatesModel::strategyChanged);
        const std::string ySecond = model.groups()[1].files[1].path; // of equal times, listed second

        model.keepOldest();
        QCOMPARE(model.strategyTitle(), "Keep oldest");
        // x3 is the oldest and stays. The y copies tie on time, so the first listed stays and the
        // second is ticked, just as with the newest.
        QCOMPARE(model.selection(), (PathSelection { copies.x1, copies.x2, ySecond }));
        // Inside the folder counts; the folder itself, or no copy inside it, falls back to the newest.
        model.keepInFolder(QByteArray::fromStdString(copies.folder / "b"));
        QCOMPARE(model.strategyTitle(), "Keep in \u201Cb\u201D");
        QCOMPARE(model.selection(), (PathSelection { copies.x1, copies.x3, copies.y1 }));
        model.keepInFolder(QByteArray::fromStdString(copies.x3));
        // x3 is the path of a file, so no copy lies inside it and both groups fall back. x1 stays
        // as the newest x.
        QCOMPARE(model.selection(), (PathSelection { copies.x2, copies.x3, ySecond }));

        // Hand-made ticks: the last copy of a group cannot be ticked; choosing again drops the edits.
        QVERIFY(model.toggleSelected(QByteArray::fromStdString(copies.x2)));
        QVERIFY(model.toggleSelected(QByteArray::fromStdString(copies.x1)));
        // The ticks among the x copies went from x2 and x3 to x3 alone, then to x1 and x3. Ticking
        // x2 would leave no copy, so it is refused and the selection stays as it was.
        QVERIFY(!model.toggleSelected(QByteArray::fromStdString(copies.x2)));
        QCOMPARE(model.selection(), (PathSelection { copies.x1, copies.x3, ySecond }));
        QVERIFY(model.isSelected(QByteArray::fromStdString(copies.x1)));
        model.keepInFolder(QByteArray::fromStdString(copies.x3));
        QCOMPARE(model.selection(), (PathSelection { copies.x2, copies.x3, ySecond }));
        // Four choices were made but three are told: the last repeated the folder already chosen,
        // which resets the ticks without changing the strategy. Ticking by hand does not count
        // either.
        QCOMPARE(strategy.count(), 3);
    }

    void stoppingASearchWritesNothingOfIt()
    {
        Copies copies;
        GatedSearch search;
        DuplicatesModel model(search.options(), nullptr);
        copies.searchWith(model);
        QVERIFY(finished(model));
        // Stopping a finished search keeps its groups.
        model.cancel();
        QCOMPARE(model.phaseKind(), DuplicatesModel::PhaseKind::finished);
        QCOMPARE(model.groups().size(), 2u);

        search.gated = true;
        copies.searchWith(model);
        QCOMPARE(model.groups().size(), 0u);
        QVERIFY(model.selection().empty());
        // The first search made the count 1. Waiting for 2 makes sure that cancel meets a search
        // already at the gate.
        QTRY_COMPARE_WITH_TIMEOUT(search.started.load(), 2, generousMs);
        QSignalSpy phase(&model, &DuplicatesModel::phaseChanged);
        model.cancel();
        QCOMPARE(model.phaseKind(), DuplicatesModel::PhaseKind::idle);
        // Lets the cancelled search run on to its end; without this permit settle would never
        // return.
        search.release.release();
        settle();

        // The one change is the step to idle made by cancel. The late answer adds no other.
        QCOMPARE(phase.count(), 1);
        QCOMPARE(model.phaseKind(), DuplicatesModel::PhaseKind::idle);
        QCOMPARE(model.groups().size(), 0u);
    }

    void aNewSearchReplacesTheRunningOne()
    {
        Copies copies;
        test::TemporaryFolder other;
        test::writeFile(other / "p", "same");
        test::writeFile(other / "q", "same");
        GatedSearch search;
        search.gated = true;
        DuplicatesModel model(search.options(), nullptr);
        QSignalSpy groups(&model, &DuplicatesModel::groupsChanged);

        copies.searchWith(model);
        QTRY_COMPARE_WITH_TIMEOUT(search.started.load(), 1, generousMs);
        model.start(scanned(other.path()), SafetyGuard(other.path(), "/opt/Spacehound.app"), 1);
        QCOMPARE(model.scannedRoot(), other.path());
        QTRY_COMPARE_WITH_TIMEOUT(search.started.load(), 2, generousMs);
        // One permit for the replaced search and one for the new, in whichever order they wake.
        search.release.release(2);
        QVERIFY(finished(model));
        settle();

        QCOMPARE(model.groups().size(), 1u);
        std::vector<std::string> found = pathsOf(model.groups()[0]);
        std::ranges::sort(found);
        QCOMPARE(found, (std::vector<std::string> { other / "p", other / "q" }));
        // Neither start had groups to clear, so the single signal is the new search's answer. The
        // replaced search tells nothing.
        QCOMPARE(groups.count(), 1);
    }

    // A group staged whole keeps the copy the page marks "Keep": by default the newest.
    void fullyStagedGroupsKeepTheCopyThePageKeeps()
    {
        Copies copies;
        GatedSearch search;
        DuplicatesModel model(search.options(), nullptr);
        copies.searchWith(model);
        QVERIFY(finished(model));
        const std::string yFirst = model.groups()[1].files[0].path;

        // All three x copies are staged, so one must stay. Only one y copy is staged, so y2
        // survives anyway and that group asks for nothing.
        QCOMPARE(
            model.copiesToKeep({ copies.x1, copies.x2, copies.x3, copies.y1 }), PathSelection { copies.x1 });
        QCOMPARE(model.copiesToKeep({ copies.x2, copies.x3, copies.y2 }), PathSelection {});
        // A copy inside a staged folder is staged too: the folder must stay to keep that copy.
        const std::string folderA = copies.folder / "a";
        // The answer names the staged path that covers the copy, here the folder, and not x1
        // inside it.
        QCOMPARE(model.copiesToKeep({ folderA, copies.x2, copies.x3 }), PathSelection { folderA });
        // Ticked on the page, the oldest copy goes; unticked, it is the one that stays.
        model.keepOldest();
        QVERIFY(!model.selection().contains(copies.x3));
        QCOMPARE(
            model.copiesToKeep({ copies.x1, copies.x2, copies.x3, copies.y1 }), PathSelection { copies.x3 });

        // While a newer search runs the page shows no groups, yet the staged copies still keep one.
        search.gated = true;
        copies.searchWith(model);
        QCOMPARE(model.groups().size(), 0u);
        // Asked while the newer search is held at its gate, so the answer comes from the groups of
        // the search before it.
        QCOMPARE(model.copiesToKeep({ copies.y1, copies.y2 }), PathSelection { yFirst });
        model.cancel();
        search.release.release();
        settle();
    }

    // Which copies are still on disk is looked at off the main thread, when asked: a copy deleted by hand
    // since the search stops counting as one that can stay once a check has seen it gone.
    void aCopyDeletedByHandStopsBeingKeptOnceACheckSeesIt()
    {
        Copies copies;
        DuplicatesModel model;
        copies.searchWith(model);
        QVERIFY(finished(model));
        const PathSelection staged { copies.x1, copies.x2, copies.x3 };
        QCOMPARE(model.copiesToKeep(staged), PathSelection { copies.x1 });
        // Turns the callback into a value. Empty means that no check was begun or no answer came
        // in time, and it equals neither true nor false, so the comparisons below fail in both
        // cases.
        const auto check = [&](const PathSelection& paths) -> std::optional<bool> {
            std::optional<bool> changed;
            if (!model.checkCopies(paths, [&](bool answer) { changed = answer; }))
                return std::nullopt;
            if (!QTest::qWaitFor([&] { return changed.has_value(); }, generousMs))
                return std::nullopt;
            return changed;
        };
        QCOMPARE(check(staged), std::optional<bool>(false));

        QVERIFY(::unlink(copies.x1.c_str()) == 0);
        // copiesToKeep does not look at the disk itself, so the deleted x1 is still named until a
        // check has run.
        QCOMPARE(model.copiesToKeep(staged), PathSelection { copies.x1 });
        QCOMPARE(check(staged), std::optional<bool>(true));
        const PathSelection kept = model.copiesToKeep(staged);
        QCOMPARE(kept.size(), 1u);
        QVERIFY(kept.contains(copies.x2) || kept.contains(copies.x3));
        // Nothing staged touches a group: there is nothing to look at.
        QVERIFY(!model.checkCopies({ copies.folder / "c/own" }, [](bool) { QFAIL("no check was due"); }));
    }

    void movedCopiesLeaveTheirGroups()
    {
        Copies copies;
        DuplicatesModel model;
        copies.searchWith(model);
        QVERIFY(finished(model));
        model.setSelection({ copies.x3, copies.y2, copies.folder / "c/own" });
        // Both spies start after setSelection, so its own signals are not counted.
        QSignalSpy groups(&model, &DuplicatesModel::groupsChanged);
        QSignalSpy selection(&model, &DuplicatesModel::selectionChanged);

        model.removeTrashed({});
        QCOMPARE(groups.count(), 0);
        QCOMPARE(selection.count(), 0);

        model.removeTrashed({ copies.x3, copies.y2, copies.folder / "c/own" });
        // With y2 gone a single y file is left, which is no longer a group. Both groups changed,
        // yet each signal is sent once.
        QCOMPARE(model.groups().size(), 1u);
        QCOMPARE(pathsOf(model.groups()[0]), (std::vector<std::string> { copies.x1, copies.x2 }));
        QVERIFY(model.selection().empty());
        QCOMPARE(groups.count(), 1);
        QCOMPARE(selection.count(), 1);
        // What is left of a group after the move is what keeps a copy now.
        QCOMPARE(model.copiesToKeep({ copies.x1, copies.x2 }), PathSelection { copies.x1 });
        QCOMPARE(model.copiesToKeep({ copies.y1 }), PathSelection {});
    }

    void vanishedFilesLeaveTheSearchAndAVanishedTreeFindsNothing()
    {
        Copies copies;
        const auto tree = scanned(copies.folder.path());
        // Deleted after the scan, so the tree handed to the search still lists x3.
        test::removeTree(copies.x3);
        DuplicatesModel model;
        model.start(tree, copies.guard(), 1);
        QVERIFY(finished(model));
        QCOMPARE(pathsOf(model.groups()[0]), (std::vector<std::string> { copies.x1, copies.x2 }));

        test::removeTree(copies.folder.path());
        model.start(tree, copies.guard(), 1);
        QVERIFY(finished(model));
        // With the whole folder gone the search still ends as finished, with no groups and no
        // message, and not as failed.
        QCOMPARE(model.groups().size(), 0u);
        QCOMPARE(model.failureMessage(), QString());
    }

    // A copy whose path is too long for the system's calls cannot be compared: the search says it left it
    // out, and a new search starts without the word.
    void aCopyWhosePathIsTooLongIsToldAsLeftOut()
    {
        Copies copies;
        std::string deep = copies.folder / "deep";
        test::makeFolder(deep);
        const int folder = ::open(deep.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(folder >= 0);
        int current = folder;
        const std::string component(200, 'd');
        // Each round adds 201 bytes, a slash and 200 letters, until the path is longer than
        // PATH_MAX, which is 4096 on Linux and 1024 on macOS.
        while (deep.size() < 4428) {
            // Works from the open parent folder with a short name, because a call given the whole
            // path would fail once it grew too long.
            QCOMPARE(::mkdirat(current, component.c_str(), 0755), 0);
            const int next = ::openat(current, component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            QVERIFY(next >= 0);
            ::close(current);
            // The parent is closed only after its child is open, so one descriptor is held from
            // round to round.
            current = next;
            deep += "/" + component;
        }
        const int file = ::openat(current, "x", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ::close(current);
        QVERIFY(file >= 0);
        // The same bytes as the x copies, so this file would be a fourth member of their group if
        // it could be read by its path.
        QCOMPARE(::write(file, std::string(30000, 'x').data(), 30000), ssize_t { 30000 });
        ::close(file);

        DuplicatesModel model;
        copies.searchWith(model);
        QVERIFY(finished(model));
        QCOMPARE(pathsOf(model.groups()[0]), (std::vector<std::string> { copies.x1, copies.x2, copies.x3 }));
        QCOMPARE(model.leftOutCount(), 1);
        QCOMPARE(model.leftOut()[0].path, deep + "/x");
        QSignalSpy groups(&model, &DuplicatesModel::groupsChanged);
        model.start(
            scanned(copies.folder.path()), SafetyGuard(copies.folder.path(), "/opt/Spacehound.app"), 40000);
        // Read straight after start, so it is the start that empties the list. At a minimum of
        // 40000 bytes none of the files, at most 30000 long, would qualify anyway.
        QCOMPARE(model.leftOutCount(), 0);
        QVERIFY(!groups.isEmpty());
    }

    void aFailedSearchShowsItsMessage()
    {
        Copies copies;
        DuplicatesModel model(
            { [](const DuplicateFinder&, const std::vector<DuplicateFile>&, const DuplicateProgressHandler&,
                  std::stop_token) -> Result<std::vector<DuplicateGroup>> {
                return tl::unexpected(Error::invalidData("The digest failed."));
            } },
            nullptr);
        QSignalSpy phase(&model, &DuplicatesModel::phaseChanged);
        copies.searchWith(model);
        // start reports the running phase before this wait begins, and wait counts only signals
        // that arrive during it, so this one is the failure.
        QVERIFY(phase.wait(generousMs));
        QCOMPARE(model.phaseKind(), DuplicatesModel::PhaseKind::failed);
        QVERIFY(model.failureMessage().contains("The digest failed."));
        QCOMPARE(model.groups().size(), 0u);
    }
};

// A core application is enough: the tests need an event loop to deliver signals, but no window.
QTEST_GUILESS_MAIN(DuplicatesModelTests)
#include "DuplicatesModelTests.moc"
