import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One queued file: its icon, name (cut in the middle) and detail line, then what its state offers: a
// ready file "Compress" and a remove button, a running estimate a spinner, a running copy its progress, a
// done copy "Show in Files" (the copy, in the file manager) and "Stage Original" (or "Original staged"),
// a failure "Failed" with its message. A done copy that holds less of the video than its original says so
// under its detail line.
// A right click opens the page's file menu for the queued file. The delegate of the queue card's list.
ColumnLayout {
    id: row

    required property CompressPresenter presenter
    required property FileMenu fileMenu
    required property var path
    required property string name
    required property string detail
    required property int rowState
    required property real progress
    required property var output
    required property string message
    required property bool originalStaged
    required property bool isLast
    required property string shortNote

    spacing: 10
    Layout.fillWidth: true

    RowLayout {
        spacing: 12
        Layout.fillWidth: true

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: row.fileMenu.openFor(row.path)
        }

        FileIcon {
            path: row.path
            size: 32
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Text {
                objectName: "rowName"
                text: row.name
                color: AppPalette.primaryText
                font.pixelSize: Typography.callout
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
            Text {
                objectName: "rowDetail"
                text: row.detail
                color: AppPalette.secondaryText
                font.pixelSize: Typography.caption
                font.family: Typography.tabularFamily
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            // A copy that holds less of the video than its original.
            Text {
                objectName: "shortNote"
                visible: text.length > 0
                text: row.shortNote
                color: AppPalette.warning
                font.pixelSize: Typography.caption
                font.family: Typography.tabularFamily
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        // Ready.
        BorderedButtonStyle {
            objectName: "compressButton"
            visible: row.rowState === CompressQueueModel.RowState.ready
            text: "Compress"
            onClicked: row.presenter.compress(row.path)
        }
        AbstractButton {
            id: removeButton
            objectName: "removeButton"
            visible: row.rowState === CompressQueueModel.RowState.ready
            implicitWidth: 22
            implicitHeight: 22
            hoverEnabled: true
            focusPolicy: Qt.TabFocus
            Accessible.name: "Remove from the queue"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Remove from the queue"
            onClicked: row.presenter.remove(row.path)
            contentItem: SymbolIcon {
                symbol: "xmark.circle.fill"
                size: Typography.title3
                color: AppPalette.secondaryText
            }
            background: FocusRing {
                visible: removeButton.visualFocus
                anchors.margins: -2
            }
        }

        // Estimating.
        Spinner {
            objectName: "estimating"
            visible: row.rowState === CompressQueueModel.RowState.estimating
        }

        // Compressing.
        ProgressLine {
            objectName: "progress"
            visible: row.rowState === CompressQueueModel.RowState.compressing
            value: row.progress
            implicitWidth: 120
        }

        // Done.
        BorderedButtonStyle {
            objectName: "showCopy"
            visible: row.rowState === CompressQueueModel.RowState.done
            text: "Show in Files"
            onClicked: FileActions.reveal(row.output)
        }
        Text {
            objectName: "originalStaged"
            visible: row.rowState === CompressQueueModel.RowState.done && row.originalStaged
            text: "Original staged"
            color: AppPalette.stagedText
            font.pixelSize: Typography.caption
            font.weight: Font.DemiBold
        }
        BorderedButtonStyle {
            objectName: "stageOriginal"
            visible: row.rowState === CompressQueueModel.RowState.done && !row.originalStaged
            text: "Stage Original"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Add the original to the Cleanup tray. You'll still review it before anything moves."
            onClicked: row.presenter.stageOriginal(row.path)
        }

        // Failed.
        Row {
            id: failedLabel
            objectName: "failed"
            visible: row.rowState === CompressQueueModel.RowState.failed
            spacing: 4
            HoverHandler {
                id: failedHover
            }
            ToolTip.visible: failedHover.hovered
            ToolTip.delay: 600
            ToolTip.text: row.message
            Accessible.role: Accessible.StaticText
            Accessible.name: "Failed"
            Accessible.description: row.message
            SymbolIcon {
                symbol: "exclamationmark.triangle"
                size: Typography.callout
                color: AppPalette.warning
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: "Failed"
                color: AppPalette.warning
                font.pixelSize: Typography.callout
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Rectangle {
        visible: !row.isLast
        height: 1
        color: AppPalette.cardStroke
        Layout.fillWidth: true
    }
}
