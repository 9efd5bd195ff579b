/*
 * Checks how the breakdown model turns a background measurement into a published report. A fixture
 * machine supplies folders, a scanned tree and a report step that can be made to block, so a test
 * can hold a run midway, replace it or destroy its model. Runs start through measure() or
 * scanFinished(), and the tests then wait in the event loop, where results reach the model. A
 * gated run ends only once a permit is released, so that must come before waiting for the pool.
 */
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <semaphore>

#include "App/Models/BreakdownModel.hpp"
#include "App/Models/ScanModel.hpp"
#include "ScanEngine/ScanSession.hpp"
#include "SpacehoundCore/Paths.hpp"
#include "support/TemporaryFolder.hpp"

using namespace spacehound;

namespace {

// Upper limit for waits on background work. A wait ends as soon as its condition holds, so only a
// failing test takes this long.
constexpr int generousMs = 30000;

// A fixture home with documents, a stand-in for the system's own places, no disk tools, and a step of
// the report that waits until released while `gated`.
struct Machine {
    test::TemporaryHome home;
    test::TemporaryFolder system;
    std::atomic<bool> gated = false;
    std::atomic<int> waiting = 0;
    std::counting_semaphore<> release { 0 };

    Machine()
    {
        test::makeFolder(home.home() + "/Documents");
        test::writeFile(home.home() + "/Documents/letter.txt", std::string(12000, 'l'));
        test::makeFolder(system / "Applications/Tool.app");
        test::writeFile(system / "Applications/Tool.app/binary", std::string(30000, 'b'));
    }

    BreakdownModel::Options options()
    {
        StorageBreakdown::Sources sources;
        sources.systemRoot = system.path();
        sources.diskutil = system / "no-diskutil";
        sources.tmutil = system / "no-tmutil";
        // Runs on the measurement's own thread, hence the atomics, and holds a pointer to this
        // object, so the machine must outlive the run. The counter rises before the acquire, which
        // tells a test that a run has reached the gate; it is not lowered again, so a second
        // blocked run shows as 2.
        sources.runtimes = [this] {
            if (gated) {
                ++waiting;
                release.acquire();
            }
            return std::vector<SimulatorRuntime> {};
        };
        return { sources };
    }

    // Scans Paths::home(), so it relies on `home` standing in for the user's home folder. Gives
    // null when the session can't be made or the run fails.
    [[nodiscard]] std::shared_ptr<const ScanTree> scannedHome() const
    {
        auto session = ScanSession::create(ScanOptions(Paths::home(), {}, 2));
        if (!session)
            return nullptr;
        auto tree = (*session)->run();
        return tree ? *tree : nullptr;
    }
};

// Looks at the state first, because QSignalSpy::wait() only notices signals sent from then on: a
// run already over would use up the whole timeout.
bool measured(BreakdownModel& model)
{
    if (!model.isMeasuring())
        return true;
    QSignalSpy done(&model, &BreakdownModel::isMeasuringChanged);
    return done.wait(generousMs) && !model.isMeasuring();
}

// The row of the group with that id in the published report; -1 when it has none.
int groupRow(const BreakdownModel& model, const std::string& id)
{
    const std::vector<StorageGroup>& groups = model.report()->groups;
    const auto found = std::ranges::find(groups, id, &StorageGroup::id);
    return found == groups.end() ? -1 : static_cast<int>(found - groups.begin());
}

// The jobs must finish first, as the results they post are only delivered by the events processed
// afterwards. Tests use it before checking that something did not happen.
void settle()
{
    backgroundPool().waitForDone();
    QCoreApplication::processEvents();
}

} // namespace

class BreakdownModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aMeasurementShowsItsStepsThenPublishesTheReport()
    {
        Machine machine;
        BreakdownModel model(machine.options(), nullptr);
        QAbstractItemModelTester tester(model.groupList());
        std::vector<std::string> steps;
        connect(&model, &BreakdownModel::stepChanged, [&] { steps.push_back(model.step()); });

        model.measure(machine.scannedHome(), true);
        QVERIFY(model.isWanted());
        QVERIFY(model.isMeasuring());
        QCOMPARE(model.step(), "Reading how the disk is divided");
        QVERIFY(!model.hasReport());
        QVERIFY(measured(model));

        QVERIFY(model.report()->homeMeasured);
        QVERIFY(groupRow(model, "your-files") >= 0);
        QCOMPARE(model.groupList()->rowCount(), static_cast<int>(model.report()->groups.size()));
        QVERIFY(std::ranges::find(steps, "Listing simulator runtimes") != steps.end());
        // The last step stays after the measurement.
        QVERIFY(steps.size() > 2);
        QCOMPARE(model.step(), steps.back());
        QCOMPARE(model.reportMap().homeMeasured, true);

        const QModelIndex apps = model.groupList()->index(groupRow(model, "apps"), 0);
        // QHash::key() gives 0 for a name it doesn't hold, which is Qt::DisplayRole, so a misspelt
        // name would read other data.
        const auto role = [&](const char* name) { return model.groupList()->roleNames().key(name); };
        QVERIFY(apps.data(role("total")).toULongLong() >= 30000u);
        QVERIFY(!apps.data(role("items")).toList().isEmpty());
    }

    void withoutATreeTheHomeIsLeftOut()
    {
        Machine machine;
        BreakdownModel model(machine.options(), nullptr);
        model.measure(nullptr, false);
        QVERIFY(measured(model));
        QVERIFY(!model.report()->homeMeasured);
        QCOMPARE(groupRow(model, "your-files"), -1);
        QCOMPARE(model.reportMap().hasUnaccounted, false);
    }

    void aSecondMeasurementReplacesTheFirst()
    {
        Machine machine;
        machine.gated = true;
        BreakdownModel model(machine.options(), nullptr);
        QSignalSpy reports(&model, &BreakdownModel::reportChanged);
        QSignalSpy busy(&model, &BreakdownModel::isMeasuringChanged);

        model.measure(nullptr, true);
        QTRY_COMPARE_WITH_TIMEOUT(machine.waiting.load(), 1, generousMs);
        model.measure(machine.scannedHome(), true);
        QCOMPARE(model.step(), "Reading how the disk is divided");
        QTRY_COMPARE_WITH_TIMEOUT(machine.waiting.load(), 2, generousMs);
        // Two permits, because the replaced run is still blocked too; with one, either run might
        // take it and the other would never end.
        machine.release.release(2);
        QVERIFY(measured(model));
        settle();

        QCOMPARE(reports.count(), 1);
        QVERIFY(model.report()->homeMeasured); // the second one's
        // On at the first measure(), off at the second's result: replacing a run doesn't pass
        // through idle.
        QCOMPARE(busy.count(), 2);
    }

    void aScanMeasuresAgainOnceABreakdownWasAskedFor()
    {
        Machine machine;
        BreakdownModel model(machine.options(), nullptr);
        QSignalSpy reports(&model, &BreakdownModel::reportChanged);
        const auto tree = machine.scannedHome();

        model.scanFinished(tree, true);
        QVERIFY(!model.isMeasuring());
        QVERIFY(!model.isWanted());

        model.measure(nullptr, true);
        QVERIFY(measured(model));
        // The measurement before this one had no tree, so homeMeasured below can only come from
        // this one.
        model.scanFinished(tree, true);
        QVERIFY(model.isMeasuring());
        QVERIFY(measured(model));
        QCOMPARE(reports.count(), 2);
        QVERIFY(model.report()->homeMeasured);
        QVERIFY(model.isWanted());
    }

    // As the app model wires them: a breakdown asked for while the first scan runs has no tree to read the
    // home folder from; when the scan ends the breakdown measures again with it, and its figures add up.
    void aBreakdownAskedForWhileAScanRunsMeasuresAgainWhenItEnds()
    {
        Machine machine;
        BreakdownModel model(machine.options(), nullptr);
        ScanModel scan;
        bool scanned = false;
        scan.start(ScanTarget::home(), {}, [&](ScanModel::Tree tree) {
            scanned = true;
            model.scanFinished(std::move(tree), true);
        });
        QCOMPARE(scan.phaseKind(), ScanModel::PhaseKind::scanning);
        model.measure(scan.tree(), true);
        // The scan's end is awaited first, since measured() alone could return after the first
        // measurement, the one without a tree.
        QTRY_VERIFY_WITH_TIMEOUT(scanned, generousMs);
        QVERIFY(measured(model));
        settle();

        const StorageReport& report = *model.report();
        QVERIFY(report.homeMeasured);
        QVERIFY(report.unaccounted && report.inUse);
        std::uint64_t onVolume = 0;
        for (const StorageGroup& group : report.groups) {
            for (const StorageItem& item : group.items)
                onVolume += item.bytes.value_or(0) - item.bytesOnOtherVolumes;
        }
        // Reckoned against the used figure of the headline, this machine's startup volume's.
        QCOMPARE(*report.inUse, report.used);
        // Unaccounted space fills the gap and the overlap is taken off: items of 70, 40
        // unaccounted and an overlap of 10 must make 100 used.
        QCOMPARE(onVolume + *report.unaccounted - report.overlap, report.used);
        QVERIFY(report.reserved <= *report.unaccounted);
        QCOMPARE(model.reportMap().inUse, *report.inUse);
    }

    void aVanishedHomeOrAModelGoneMidwayBreaksNothing()
    {
        Machine machine;
        const auto tree = machine.scannedHome();
        // The tree was taken before this, so it now names a folder that is gone.
        test::removeTree(machine.home.home() + "/Documents");
        {
            BreakdownModel model(machine.options(), nullptr);
            model.measure(tree, true);
            QVERIFY(measured(model));
            QVERIFY(model.hasReport());
        }
        // The gate closes only now, since nothing would have released the measurement above.
        machine.gated = true;
        auto model = std::make_unique<BreakdownModel>(machine.options(), nullptr);
        model->measure(tree, true);
        QTRY_COMPARE_WITH_TIMEOUT(machine.waiting.load(), 1, generousMs);
        model.reset();
        // Released after the model is destroyed, so the rest of the run happens without it.
        // settle() must follow, as the run still uses the machine, which goes at the end of the
        // test.
        machine.release.release();
        settle();
    }
};

QTEST_GUILESS_MAIN(BreakdownModelTests)
#include "BreakdownModelTests.moc"
