/*
 * Tests when AccessModel runs its access probe and when it signals a change. A counting probe with
 * a switchable answer stands in for the real one, so each check can tell a new probe from a
 * changed result.
 */
#include <QSignalSpy>
#include <QTest>

#include "App/Shell/AccessModel.hpp"

using namespace spacehound;

class AccessModelTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linuxAlwaysGrantsAccess()
    {
        QVERIFY(AccessModel::probeFullDiskAccess());
        const AccessModel model;
        QVERIFY(model.hasFullDiskAccess());
        QVERIFY(!model.isPolling());
    }

    void pollingJudgesAtOnceThenEveryTwoSecondsAndAnnouncesOnlyChanges()
    {
        bool granted = false;
        int probes = 0;
        // The probe captures both locals by reference, so they are declared first and outlive the
        // model.
        AccessModel model(
            [&] {
                ++probes;
                return granted;
            },
            nullptr);
        QCOMPARE(probes, 1);
        QVERIFY(!model.hasFullDiskAccess());
        QSignalSpy changed(&model, &AccessModel::hasFullDiskAccessChanged);

        model.startPolling();
        model.startPolling();
        QVERIFY(model.isPolling());
        // One probe from the constructor and one from the first start; the second start adds none.
        QCOMPARE(probes, 2);
        QCOMPARE(changed.count(), 0);

        // The user grants access while the sheet waits: the next poll sees it, the ones after say nothing.
        granted = true;
        // Waiting runs the event loop, which the poll timer needs to fire.
        QVERIFY(changed.wait(3 * AccessModel::pollIntervalMs));
        QVERIFY(model.hasFullDiskAccess());
        // The third probe saw the change; a fourth proves that an unchanged answer stays silent.
        QTRY_VERIFY_WITH_TIMEOUT(probes >= 4, 3 * AccessModel::pollIntervalMs);
        QCOMPARE(changed.count(), 1);

        model.stopPolling();
        QVERIFY(!model.isPolling());
        // Coming back to the program judges again at once.
        granted = false;
        model.applicationBecameActive();
        QVERIFY(!model.hasFullDiskAccess());
        QCOMPARE(changed.count(), 2);
    }
};

QTEST_GUILESS_MAIN(AccessModelTests)
#include "AccessModelTests.moc"
