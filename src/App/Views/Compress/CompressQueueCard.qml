import QtQuick
import QtQuick.Layouts
import Spacehound

// The queue: a header with the count, the sources' total and what the copies would save, "Clear Finished"
// and "Compress All", then one row per queued file in queue order, each but the last with a divider under
// it. Shown only while the queue holds a file.
Card {
    id: queueCard

    required property CompressPresenter presenter
    required property FileMenu fileMenu

    padding: 14

    ColumnLayout {
        spacing: 10
        Layout.fillWidth: true

        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Text {
                objectName: "summary"
                text: queueCard.presenter.summaryText
                color: AppPalette.primaryText
                font.pixelSize: Typography.headline
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "savings"
                visible: text.length > 0
                text: queueCard.presenter.savingsText
                color: AppPalette.good
                font.pixelSize: Typography.callout
            }
            Item { Layout.fillWidth: true }
            BorderedButtonStyle {
                objectName: "clearFinished"
                text: "Clear Finished"
                enabled: queueCard.presenter.canClearFinished
                onClicked: queueCard.presenter.clearFinished()
            }
            ProminentButtonStyle {
                objectName: "compressAll"
                text: "Compress All"
                symbol: "arrow.down.right.and.arrow.up.left"
                enabled: queueCard.presenter.canCompressAll
                onClicked: queueCard.presenter.compressAll()
            }
        }

        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // The rows come and go with the model, so they stand in a positioner: a layout holds on to a removed
        // row until its own next polish, and a resize of the card that comes first would reach the deleted row.
        // qmllint disable unqualified
        Column {
            id: queueColumn
            visible: queueRows.count > 0
            spacing: 10
            Layout.fillWidth: true

            Repeater {
                id: queueRows
                objectName: "rows"
                model: queueCard.presenter.queue
                CompressRow {
                    width: queueColumn.width
                    presenter: queueCard.presenter
                    fileMenu: queueCard.fileMenu
                }
            }
        }
        // qmllint enable unqualified
    }
}
