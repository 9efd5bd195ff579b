import QtQuick
import QtQuick.Layouts
import Spacehound

// The breakdown: what uses the startup disk, in plain words. A summary of the disk with a bar of the
// groups, one section per group with its items, and at the foot either the request to scan the home
// folder or what the program cannot see. The page measures by itself when it comes into view without a
// report; its presenter is the window's and outlives the page.
Item {
    id: breakdownPage

    required property BreakdownPresenter presenter
    readonly property int section: WindowState.AppSection.breakdown
    readonly property alias flickable: scroller

    // Set once the page is made: groups repeated while the page is still being made are left where they
    // were made, on top of one another, by the layout.
    property bool made: false

    Component.onCompleted: {
        breakdownPage.made = true
        breakdownPage.presenter.pageShown()
    }

    ScrollPage {
        id: scroller
        anchors.fill: parent
        spacing: 20

        PageHeader {
            title: "Breakdown"
            subtitle: "What's using your startup disk, in plain words. It starts from the numbers the system reports."
            Layout.fillWidth: true

            BorderedButtonStyle {
                objectName: "measureAgain"
                text: "Measure Again"
                symbol: "arrow.clockwise"
                enabled: breakdownPage.presenter.canMeasureAgain
                onClicked: breakdownPage.presenter.measure()
            }
        }

        Card {
            objectName: "measuring"
            visible: breakdownPage.presenter.isMeasuring
            padding: 18
            Layout.fillWidth: true

            RowLayout {
                spacing: 10

                Spinner {
                    running: breakdownPage.presenter.isMeasuring
                }
                Text {
                    objectName: "step"
                    text: breakdownPage.presenter.stepText
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.body
                }
            }
        }

        SummaryCard {
            visible: breakdownPage.presenter.hasReport
            presenter: breakdownPage.presenter
            Layout.fillWidth: true
        }
        HomeScanCard {
            visible: breakdownPage.presenter.hasReport && breakdownPage.presenter.showsHomeScanCard
            presenter: breakdownPage.presenter
            Layout.fillWidth: true
        }
        // The linter cannot follow this file's ids into the delegate (the page's presenter).
        // qmllint disable unqualified
        Repeater {
            model: breakdownPage.made ? breakdownPage.presenter.groups : null

            GroupSection {
                presenter: breakdownPage.presenter
                Layout.fillWidth: true
            }
        }
        // qmllint enable unqualified
        UnseenCard {
            visible: breakdownPage.presenter.hasReport && breakdownPage.presenter.showsUnseenCard
            presenter: breakdownPage.presenter
            Layout.fillWidth: true
        }

        EmptyState {
            visible: !breakdownPage.presenter.hasReport && !breakdownPage.presenter.isMeasuring
            symbol: "chart.bar.doc.horizontal"
            title: "See what's using your disk"
            message: "Spacehound reads how the system divides the disk and measures the big folders. It only looks; nothing is changed."
            Layout.fillWidth: true
            Layout.preferredHeight: 320

            ProminentButtonStyle {
                objectName: "measure"
                text: "Measure"
                onClicked: breakdownPage.presenter.measure()
            }
        }
    }
}
