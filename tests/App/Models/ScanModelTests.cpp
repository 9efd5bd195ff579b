/*
 * Runs ScanModel on small real folders and checks what it publishes: phase, progress, target,
 * volume, tree and overlay. Scans and detail computations run on a background pool and their
 * results come back through the main thread's event loop, so the tests either wait for a phase or
 * drain both with `settle`. Where timing matters, replacement functions passed through the model's
 * options count calls, hold one back or note its thread. Several tests start something new, cancel
 * or delete the model while work is under way, and check that the outdated result is not
 * published.
 */
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <mutex>
#include <semaphore>
#include <vector>

#include "App/Models/ScanModel.hpp"
#include "TrashService/CleanupTransaction.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

constexpr int generousMs = 30000;

// A folder with a subfolder holding two files, and a file beside it.
void layOut(const std::string& root)
{
    // The expected numbers come from this layout: three files in all, and two entries at the top
    // level, "sub" and "top".
    test::makeFolder(root + "/sub");
    test::writeFile(root + "/sub/one", std::string(5000, '1'));
    test::writeFile(root + "/sub/two", std::string(9000, '2'));
    test::writeFile(root + "/top", "top");
}

// Waits until every pool task has ended and their deliveries to the main thread have run.
void settle()
{
    // The order matters: a task queues its delivery before it ends, so once the pool is idle one
    // round of events can run what was queued. The other way round, deliveries could still be
    // pending on return. Work started by those deliveries is not waited for.
    backgroundPool().waitForDone();
    QCoreApplication::processEvents();
}

// Counts the calls of the details computation; while `gated`, each call waits for `release`.
struct DetailsProbe {
    // Atomic, like `gated`, because the computation runs on a pool thread while the test reads and
    // sets these from the main thread.
    std::atomic<int> calls = 0;
    std::atomic<bool> gated = false;
    std::counting_semaphore<> release { 0 };

    ScanModel::Options options()
    {
        ScanModel::Options options;
        // Captures the probe itself, so the probe must outlive every computation, even one that
        // goes on after its model is deleted.
        options.subtreeDetails = [this](const ScanTree& tree, std::int32_t node) {
            // Counted before the gate, so a call that is being held is already included.
            ++calls;
            // The gate is read once, on entry. Clearing `gated` later lets new calls through but
            // does not free one already waiting, which needs a `release`.
            if (gated)
                release.acquire();
            return tree.details(node);
        };
        return options;
    }
};

} // namespace

class ScanModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aScanPublishesProgressThenItsTree()
    {
        test::TemporaryFolder folder;
        layOut(folder.path());
        ScanModel model;
        QSignalSpy progress(&model, &ScanModel::progressChanged);
        int finished = 0;
        ScanModel::Tree finishedTree;
        model.start(ScanTarget::folder(folder.path()), {}, [&](ScanModel::Tree tree) {
            ++finished;
            finishedTree = std::move(tree);
        });

        // The phase changes inside `start`, before any background work has reported, and the
        // progress is still empty.
        QCOMPARE(model.phaseKind(), ScanModel::PhaseKind::scanning);
        QVERIFY(model.progress() == ScanProgress {});
        // The target is published later than the phase, so it has to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(model.target(), ScanTarget::folder(folder.path()), generousMs);
        const auto volume = VolumeInfo::forPath(folder.path());
        QVERIFY(volume.has_value());
        QVERIFY(model.volume().has_value());
        QCOMPARE(model.volume()->mountPath, volume->mountPath);
        QTRY_COMPARE_WITH_TIMEOUT(model.phaseKind(), ScanModel::PhaseKind::finished, generousMs);

        QCOMPARE(finished, 1);
        QVERIFY(model.tree() != nullptr);
        // The callback and the model hand out the same tree object, not two equal ones.
        QCOMPARE(model.tree(), finishedTree);
        QCOMPARE(model.tree()->rootPath(), folder.path());
        QCOMPARE(model.progress().filesScanned, 3);
        // The last progress agrees with the finished tree, so the number shown does not jump when
        // the scan ends.
        QCOMPARE(model.progress().bytesCounted, model.tree()->totalAllocated());
        QCOMPARE(model.progress().topLevel.size(), 2u);
        QCOMPARE(model.progress().topLevel[0].name, "sub");
        // How many updates a scan sends depends on timing, so only a lower bound is checked.
        QVERIFY(progress.count() >= 2);
        QCOMPARE(model.overlay(), TreeOverlay {});
    }

    void theSearchIndexIsBuiltOnlyOnceSearchesAreWanted()
    {
        test::TemporaryFolder folder;
        layOut(folder.path());
        std::atomic<int> warmUps = 0;
        ScanModel::Options options;
        // Replaces the warm-up but still builds the index, so that `hasSearchIndex` tells whether
        // it ran.
        options.warmUp = [&](const ScanTree& tree) {
            ++warmUps;
            (void)tree.searchIndex();
        };
        ScanModel model(options, nullptr);
        const auto scan = [&] {
            // The spy is connected before the scan starts, so the publication cannot be missed.
            // The `settle` at the end lets a warm-up that follows it finish before the count is
            // read.
            QSignalSpy published(&model, &ScanModel::treeChanged);
            model.start(ScanTarget::folder(folder.path()), {});
            QVERIFY(published.wait(generousMs));
            settle();
        };

        scan();
        QCOMPARE(warmUps.load(), 0);
        QVERIFY(!model.tree()->hasSearchIndex());

        model.keepSearchIndexWarm();
        // Asking twice for the same tree must not build the index twice.
        model.keepSearchIndexWarm();
        settle();
        QCOMPARE(warmUps.load(), 1);
        QVERIFY(model.tree()->hasSearchIndex());

        // The wish outlasts the tree: a later scan warms its own tree without being asked again,
        // which takes the count from 1 to 2.
        scan();
        QCOMPARE(warmUps.load(), 2);
        QVERIFY(model.tree()->hasSearchIndex());
    }

    void stoppingShowsThePreviousTreeOrCancelled()
    {
        test::TemporaryFolder folder;
        layOut(folder.path());
        ScanModel model;
        int finished = 0;
        const auto count = [&](ScanModel::Tree) { ++finished; };

        model.start(ScanTarget::folder(folder.path()), {}, count);
        // No events run between `start` and `cancel`, so the scan cannot have delivered its result
        // yet.
        model.cancel();
        QCOMPARE(model.phaseKind(), ScanModel::PhaseKind::cancelled);
        // Gives a late result the chance to arrive; without this, the checks below would pass
        // before it could do harm.
        settle();
        QCOMPARE(model.tree(), nullptr);
        QCOMPARE(finished, 0);

        model.start(ScanTarget::folder(folder.path()), {}, count);
        QTRY_COMPARE_WITH_TIMEOUT(model.phaseKind(), ScanModel::PhaseKind::finished, generousMs);
        const ScanModel::Tree first = model.tree();

        model.start(ScanTarget::folder(folder.path()), {}, count);
        model.cancel();
        // With an earlier tree to show, cancelling returns to `finished` instead of `cancelled`,
        // and that same tree stays in place.
        QCOMPARE(model.phaseKind(), ScanModel::PhaseKind::finished);
        settle();
        QCOMPARE(model.tree(), first);
        // Only the scan that ran to its end called back; the two cancelled ones did not.
        QCOMPARE(finished, 1);

        // Stopping when nothing runs changes nothing.
        QSignalSpy phase(&model, &ScanModel::phaseChanged);
        model.cancel();
        QCOMPARE(phase.count(), 0);
    }

    void aSecondStartSupersedesTheFirst()
    {
        test::TemporaryFolder first;
        test::TemporaryFolder second;
        layOut(first.path());
        layOut(second.path());
        ScanModel model;
        int firstFinished = 0;
        int secondFinished = 0;

        model.start(ScanTarget::folder(first.path()), {}, [&](ScanModel::Tree) { ++firstFinished; });
        // Started while the first scan is still pending, with no cancel in between. From here on
        // only this scan may publish or call back.
        model.start(ScanTarget::folder(second.path()), {}, [&](ScanModel::Tree) { ++secondFinished; });
        QCOMPARE(model.phaseKind(), ScanModel::PhaseKind::scanning);
        QVERIFY(model.progress() == ScanProgress {});
        QTRY_COMPARE_WITH_TIMEOUT(model.phaseKind(), ScanModel::PhaseKind::finished, generousMs);
        // Lets anything left over from the first scan arrive before its callback count is checked.
        settle();

        QCOMPARE(model.tree()->rootPath(), second.path());
        QCOMPARE(firstFinished, 0);
        QCOMPARE(secondFinished, 1);
    }

    void aRootThatCannotBeScannedFailsWithItsMessage_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("message");
        // %1 takes the full path of the root. Both rows are relative to the laid-out folder:
        // "gone" does not exist there, "top" is a file.
        QTest::newRow("missing") << "gone"
                                 << "\u201C%1\u201D doesn't exist.";
        QTest::newRow("a file") << "top"
                                << "\u201C%1\u201D isn't a folder.";
    }

    void aRootThatCannotBeScannedFailsWithItsMessage()
    {
        QFETCH(QString, relative);
        QFETCH(QString, message);
        test::TemporaryFolder folder;
        layOut(folder.path());
        ScanModel model;
        // A good scan comes first, because the test is also about what a failure must leave alone:
        // tree, target and volume.
        model.start(ScanTarget::folder(folder.path()), {});
        QTRY_COMPARE_WITH_TIMEOUT(model.phaseKind(), ScanModel::PhaseKind::finished, generousMs);
        const ScanModel::Tree tree = model.tree();
        const auto volume = model.volume();

        const std::string root = folder / relative.toStdString();
        // Created after the good scan, so the counts at the end cover the failed attempts only.
        QSignalSpy target(&model, &ScanModel::targetChanged);
        QSignalSpy volumeChanges(&model, &ScanModel::volumeChanged);
        // The second attempt starts from `failed` instead of `finished`, and must pass through
        // `scanning` again and end the same way.
        for (int attempt = 0; attempt < 2; ++attempt) {
            model.start(ScanTarget::folder(root), {});
            QCOMPARE(model.phaseKind(), ScanModel::PhaseKind::scanning);
            QTRY_COMPARE_WITH_TIMEOUT(model.phaseKind(), ScanModel::PhaseKind::failed, generousMs);
            QCOMPARE(model.failureMessage(), message.arg(QString::fromStdString(root)));
            QCOMPARE(model.target(), ScanTarget::folder(folder.path()));
            QVERIFY(model.volume() == volume);
            QCOMPARE(model.tree(), tree);
        }
        QCOMPARE(target.count(), 0);
        QCOMPARE(volumeChanges.count(), 0);
    }

    void detailsAreCachedForTheTreeTheyWereAskedOf()
    {
        test::TemporaryFolder folder;
        layOut(folder.path());
        DetailsProbe probe;
        ScanModel model(probe.options(), nullptr);
        model.start(ScanTarget::folder(folder.path()), {});
        QTRY_COMPARE_WITH_TIMEOUT(model.phaseKind(), ScanModel::PhaseKind::finished, generousMs);
        // Node numbers belong to one tree, so they are looked up after the scan has published it.
        const std::int32_t sub = *model.tree()->node(folder / "sub");
        const std::int32_t file = *model.tree()->node(folder / "top");

        // The outer optional tells whether the callback ran, the inner one whether it was given
        // details. "Not answered yet" and "answered with nothing" must stay apart.
        std::optional<std::optional<ScanModel::Details>> answer;
        const auto keep = [&](std::optional<ScanModel::Details> details) { answer = details; };
        model.details(sub, keep);
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), generousMs);
        QVERIFY(answer->has_value());
        QCOMPARE(probe.calls.load(), 1);

        // From the cache, at once; and nothing for what is not a folder of the tree.
        for (const std::int32_t node : { sub, file, -1, model.tree()->nodeCount() }) {
            // Tries the cached folder, a file, and the numbers just outside the valid range: -1
            // and `nodeCount()`, one past the last node.
            answer.reset();
            model.details(node, keep);
            // No event loop runs in between, so the callback must have been called inside
            // `details`.
            QVERIFY(answer.has_value());
            QCOMPARE(answer->has_value(), node == sub);
        }
        QCOMPARE(probe.calls.load(), 1);

        // A new tree published while the details are computed: nothing is answered or cached.
        probe.gated = true;
        answer.reset();
        // Asks for the root, which is not cached yet: only "sub" was computed before.
        model.details(0, keep);
        model.start(ScanTarget::folder(folder.path()), {});
        QTRY_COMPARE_WITH_TIMEOUT(model.phaseKind(), ScanModel::PhaseKind::finished, generousMs);
        // Opened before the held call is released, so that the request for the new tree below
        // passes without waiting.
        probe.gated = false;
        probe.release.release();
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), generousMs);
        // The caller still gets its callback, but without details, as they describe a tree that
        // has been replaced.
        QVERIFY(!answer->has_value());
        answer.reset();
        model.details(0, keep);
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), generousMs);
        QVERIFY(answer->has_value());
        // One call for "sub", one for the root of the old tree and one for the root of the new
        // tree; the old result was not reused.
        QCOMPARE(probe.calls.load(), 3);
    }

    void cleanupsHideAndUndoShowsAgain()
    {
        test::TemporaryFolder folder;
        layOut(folder.path());
        ScanModel model;
        QSignalSpy overlay(&model, &ScanModel::overlayChanged);
        CleanupTransaction transaction;
        transaction.items.resize(2);
        transaction.items[0].originalPath = folder / "sub";
        transaction.items[1].originalPath = folder / "top";
        // A restore date marks this item as already put back, so applying the cleanup must not
        // hide "top".
        transaction.items[1].restoredAt = Date { 1 };

        // Without a tree there are no nodes to hide, so neither call sends a signal.
        model.apply(transaction);
        model.restore({ folder / "sub" });
        QCOMPARE(overlay.count(), 0);

        model.start(ScanTarget::folder(folder.path()), {});
        QTRY_COMPARE_WITH_TIMEOUT(model.phaseKind(), ScanModel::PhaseKind::finished, generousMs);
        const ScanModel::Tree tree = model.tree();
        // Drops signals sent while the tree was published, so that the next count starts at zero.
        overlay.clear();
        model.apply(transaction);
        QCOMPARE(overlay.count(), 1);
        QCOMPARE(model.overlay().revision, 1);
        QVERIFY(model.overlay().hidden.contains(*tree->node(folder / "sub")));
        // What is left is "top" and the root folder's own blocks.
        QCOMPARE(model.overlay().effectiveSize(0, *tree),
            tree->totalAllocated() - tree->allocatedSize(*tree->node(folder / "sub")));

        // A path that is not in the tree may be passed along with a hidden one; "sub" is still
        // shown again.
        model.restore({ folder / "sub", folder / "elsewhere" });
        QCOMPARE(overlay.count(), 3);
        QCOMPARE(model.overlay().revision, 2);
        QVERIFY(model.overlay().hidden.empty());
    }

    // A hung network mount must never freeze the window: opening the root and reading the volume, at the
    // start and after a cleanup, happen off the main thread.
    void theMainThreadNeverTouchesTheDisk()
    {
        test::TemporaryFolder folder;
        layOut(folder.path());
        // The replaced functions may run on different pool threads at once, so the list needs a
        // lock.
        std::mutex mutex;
        std::vector<QThread*> threads;
        const auto noteThread = [&] {
            const std::lock_guard lock(mutex);
            threads.push_back(QThread::currentThread());
        };
        ScanModel::Options options;
        options.createSession = [&](const ScanOptions& scan) {
            // Notes the thread, then does the real work, so the scan behaves as it would without
            // the replacement.
            noteThread();
            return ScanSession::create(scan);
        };
        options.volumeForPath = [&](const std::string& path) {
            noteThread();
            return VolumeInfo::forPath(path);
        };
        ScanModel model(options, nullptr);
        QSignalSpy volume(&model, &ScanModel::volumeChanged);
        model.start(ScanTarget::folder(folder.path()), {});
        QTRY_COMPARE_WITH_TIMEOUT(model.phaseKind(), ScanModel::PhaseKind::finished, generousMs);
        QCOMPARE(volume.count(), 1);
        CleanupTransaction transaction;
        transaction.items.resize(1);
        transaction.items[0].originalPath = folder / "top";
        model.apply(transaction);
        // The volume is read again in the background after the cleanup; its entry has to be in the
        // list before the list is counted.
        settle();
        const std::lock_guard lock(mutex);
        // One for opening the session, one for the volume at the start and one for the volume
        // after the cleanup.
        QCOMPARE(threads.size(), 3u);
        for (QThread* thread : threads)
            QVERIFY(thread != QThread::currentThread());
    }

    void deletingTheModelWhileItWorksIsSafe()
    {
        test::TemporaryFolder folder;
        layOut(folder.path());
        int finished = 0;
        auto scanning = std::make_unique<ScanModel>();
        scanning->start(ScanTarget::folder(folder.path()), {}, [&](ScanModel::Tree) { ++finished; });
        // Destroys the model with its scan under way. The callback refers to a local of this test
        // and must not run afterwards.
        scanning.reset();

        DetailsProbe probe;
        auto detailing = std::make_unique<ScanModel>(probe.options(), nullptr);
        detailing->start(ScanTarget::folder(folder.path()), {});
        QTRY_COMPARE_WITH_TIMEOUT(detailing->phaseKind(), ScanModel::PhaseKind::finished, generousMs);
        // Closed only once the scan is done, so that the next details call is the one held back.
        probe.gated = true;
        int answered = 0;
        detailing->details(0, [&](std::optional<ScanModel::Details>) { ++answered; });
        detailing.reset();
        // The held computation outlives its model and is let go only now. Without this, `settle`
        // would wait for the pool forever.
        probe.release.release();
        settle();
        QCOMPARE(finished, 0);
        QCOMPARE(answered, 0);
    }
};

QTEST_GUILESS_MAIN(ScanModelTests)
#include "ScanModelTests.moc"
