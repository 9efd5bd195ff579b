import QtQuick
import QtQuick.Layouts
import Spacehound

// The comparison of two snapshots: their dates, how much the folder changed in all, and the folders that
// grew and that shrank the most, side by side; "Close" takes it away.
Card {
    id: card

    property HistoryPresenter presenter

    padding: 14

    ColumnLayout {
        spacing: 10
        Layout.fillWidth: true

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 2
                Layout.fillWidth: true
                Text {
                    objectName: "comparisonDates"
                    text: card.presenter.comparisonDates
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.headline
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "comparisonChange"
                    text: card.presenter.comparisonChange
                    color: card.presenter.comparisonGrew ? AppPalette.warning : AppPalette.good
                    font.pixelSize: Typography.callout
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            LinkButton {
                objectName: "closeComparison"
                text: "Close"
                onClicked: card.presenter.closeComparison()
            }
        }

        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            ChangeColumn {
                objectName: "grewColumn"
                title: "Grew"
                rows: card.presenter.grew
                tone: AppPalette.warning
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
            }
            ChangeColumn {
                objectName: "shrankColumn"
                title: "Shrank"
                rows: card.presenter.shrank
                tone: AppPalette.good
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
            }
        }
    }
}
