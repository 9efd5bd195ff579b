import QtQuick
import QtQuick.Layouts
import Spacehound

// The history page's snapshots: save one of the current scan, see how the scanned folder grew over the
// snapshots of it, pick two to compare, forget one; and the comparison once made.
ColumnLayout {
    id: panel

    property HistoryPresenter presenter

    spacing: 14

    Card {
        objectName: "saveCard"
        padding: 14
        Layout.fillWidth: true
        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text {
                    text: "Snapshot the current scan"
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.headline
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Text {
                    text: "Stores folder sizes only (no file contents), on this computer."
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            ProminentButtonStyle {
                objectName: "saveSnapshot"
                text: "Save Snapshot"
                symbol: "camera"
                enabled: panel.presenter.canSaveSnapshot
                onClicked: panel.presenter.saveSnapshot()
            }
        }
    }

    GrowthChart {
        objectName: "growthChart"
        visible: panel.presenter.showsGrowth
        presenter: panel.presenter
        Layout.fillWidth: true
    }

    Card {
        objectName: "savedSnapshots"
        visible: panel.presenter.hasSnapshots
        padding: 14
        Layout.fillWidth: true
        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                Text {
                    text: "Saved snapshots"
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.headline
                    font.weight: Font.DemiBold
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "pickHint"
                    text: panel.presenter.pickHint
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption
                }
                BorderedButtonStyle {
                    objectName: "compare"
                    text: "Compare"
                    enabled: panel.presenter.canCompare
                    onClicked: panel.presenter.compare()
                }
            }
            Repeater {
                objectName: "snapshotRows"
                model: panel.presenter.snapshots
                // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
                // qmllint disable unqualified
                SnapshotRow {
                    presenter: panel.presenter
                }
                // qmllint enable unqualified
            }
        }
    }

    EmptyState {
        objectName: "noSnapshots"
        visible: !panel.presenter.hasSnapshots
        symbol: "camera.metering.matrix"
        title: "No snapshots"
        message: "Save one now and another in a week to see which folders grew."
        Layout.fillWidth: true
        Layout.preferredHeight: 260
    }

    ComparisonCard {
        objectName: "comparison"
        visible: panel.presenter.hasComparison
        presenter: panel.presenter
        Layout.fillWidth: true
    }
}
