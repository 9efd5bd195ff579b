// The history page's presenter without a window: how it titles snapshots of the whole disk.
#include <QSignalSpy>
#include <QTest>

#include "App/Models/ActivityModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppModelOptions.hpp"
#include "App/Views/History/HistoryPresenter.hpp"
#include "support/ListRows.hpp"
#include "support/TemporaryFolder.hpp"
#include "support/TreeFixture.hpp"

using namespace spacehound;

class HistoryPresenterTests : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A snapshot of "/" goes by the root volume's name, as the sidebar and the breakdown call it; here the
    // volume's label in a mount table and a label folder of the test's own.
    void aSnapshotOfTheWholeDiskIsTitledWithTheRootVolumesName()
    {
        test::TemporaryHome home;
        const std::string machine = home.home() + "/machine";
        test::makeFolder(machine + "/dev/disk/by-label");
        test::writeFile(machine + "/dev/vda", "");
        test::makeSymlink("../../vda", machine + "/dev/disk/by-label/Workstation");
        test::writeFile(machine + "/mountinfo", "28 1 254:0 / / rw - ext4 " + machine + "/dev/vda rw\n");
        AppModel::Options options;
        options.dataFolder = home.home() + "/data";
        options.settingsFile = QString::fromStdString(home.home() + "/settings.ini");
        options.volumes = VolumeSources { machine + "/mountinfo",
            Platform::BlockDevices(machine + "/sys", machine + "/dev/disk/by-label") };
        AppModel app(std::move(options), nullptr);
        // The history and its snapshots load first: what that load read is not applied over the saves.
        QSignalSpy loaded(app.activity(), &ActivityModel::setAsideChanged);
        QVERIFY(loaded.wait(30000));
        QCOMPARE(app.startupDiskName(), std::string("Workstation"));

        HistoryPresenter presenter;
        presenter.setApp(&app);
        app.activity()->saveSnapshot(test::makeTree("/", 5'000'000, 1, {}));
        app.activity()->saveSnapshot(test::makeTree(home.home() + "/Documents", 1'000'000, 1, {}));
        QTRY_COMPARE_WITH_TIMEOUT(presenter.snapshots()->count(), 2, 30000);
        QStringList names;
        for (int row = 0; row < presenter.snapshots()->count(); ++row)
            names.append(test::rowValues(*presenter.snapshots(), row).value("name").toString());
        names.sort();
        QCOMPARE(names, QStringList({ "Documents", "Workstation" }));
    }
};

QTEST_GUILESS_MAIN(HistoryPresenterTests)
#include "HistoryPresenterTests.moc"
