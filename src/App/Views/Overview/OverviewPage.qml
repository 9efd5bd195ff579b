import QtQuick
import QtQuick.Layouts
import Spacehound

// The overview: how full the disk is and how much of it could be freed safely. The header names the
// volume, the hero card draws it as a ring with its legend, the stat row gives four figures, then the
// card that starts or follows a scan, and the biggest items beside the latest cleanups. Everything shown
// comes from its presenter, which the window keeps for the run.
Item {
    id: overviewPage

    required property OverviewPresenter presenter
    readonly property int section: WindowState.AppSection.overview
    readonly property alias flickable: scroller

    Component.onCompleted: overviewPage.presenter.pageShown()

    ScrollPage {
        id: scroller
        anchors.fill: parent
        spacing: 20

        PageHeader {
            title: "Overview"
            subtitle: overviewPage.presenter.subtitle
            Layout.fillWidth: true
        }
        HeroCard {
            presenter: overviewPage.presenter
            Layout.fillWidth: true
        }
        // The figures stand level and equally tall, also where a narrow window wraps one tile's detail.
        RowLayout {
            objectName: "statRow"
            spacing: 12
            Layout.fillWidth: true

            StatTile {
                objectName: "freeTile"
                title: "Free"
                value: overviewPage.presenter.freeValue
                detail: overviewPage.presenter.freeDetail
                symbol: "internaldrive"
                tint: AppPalette.secondaryText
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
            }
            StatTile {
                objectName: "scannedTile"
                title: "Scanned"
                value: overviewPage.presenter.scannedValue
                detail: overviewPage.presenter.scannedDetail
                symbol: "chart.pie"
                tint: AppPalette.secondaryText
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
            }
            StatTile {
                objectName: "trayTile"
                title: "In Cleanup tray"
                value: overviewPage.presenter.trayValue
                detail: overviewPage.presenter.trayDetail
                symbol: "tray.full"
                tint: AppPalette.stagedText
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
            }
            StatTile {
                objectName: "stayedFreeTile"
                title: "Stayed free"
                value: overviewPage.presenter.stayedFreeValue
                detail: overviewPage.presenter.stayedFreeDetail
                symbol: "clock.badge.checkmark"
                tint: AppPalette.good
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
            }
        }
        ScanProgressCard {
            visible: overviewPage.presenter.scanCard === OverviewPresenter.ScanCard.progress
            presenter: overviewPage.presenter
            Layout.fillWidth: true
        }
        StartScanCard {
            visible: overviewPage.presenter.scanCard === OverviewPresenter.ScanCard.startScan
            presenter: overviewPage.presenter
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 16
            Layout.fillWidth: true

            BiggestFoldersCard {
                presenter: overviewPage.presenter
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
            }
            RecentActivityCard {
                presenter: overviewPage.presenter
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
            }
        }
    }
}
