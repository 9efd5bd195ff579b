import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One moved item of an expanded cleanup card: its category's dot, its name over where it came from, its
// size, and its state: "Put back" (with where it came back on hover), a "Put Back" button while it is
// still in the Trash, or "Not in Trash". Its menu shows the item where it came back, or in the Trash.
RowLayout {
    id: row

    required property string key
    required property string name
    required property string place
    required property string sizeText
    required property string category
    required property int status
    required property string tooltip
    required property var restoredPath
    required property var trashPath
    required property int menu
    property HistoryPresenter presenter
    property string cleanupID
    property FileMenu fileMenu
    property TrashItemMenu trashMenu

    objectName: "item-" + name
    spacing: 10
    Layout.fillWidth: true

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: {
            if (row.menu === CleanupItems.ItemMenu.restoredFile)
                row.fileMenu.openFor(row.restoredPath)
            else if (row.menu === CleanupItems.ItemMenu.trash)
                row.trashMenu.openFor(row.trashPath)
        }
    }

    CategoryDot {
        size: 9
        color: AppPalette.categoryFills[row.category] ?? AppPalette.kept
    }
    TwoLineLabel {
        title: row.name
        detail: row.place
    }
    Text {
        text: row.sizeText
        color: AppPalette.secondaryText
        font.family: Typography.tabularFamily
        font.pixelSize: Typography.callout
    }
    ButtonLabel {
        id: putBackLabel
        objectName: "putBackLabel"
        visible: row.status === CleanupItems.Status.putBack
        symbol: "checkmark"
        symbolSize: Typography.caption
        text: "Put back"
        font.pixelSize: Typography.caption
        color: AppPalette.good
        spacing: 3
        HoverHandler {
            id: labelHover
            enabled: row.tooltip.length > 0
        }
        ToolTip.visible: labelHover.hovered
        ToolTip.delay: 600
        ToolTip.text: row.tooltip
    }
    BorderedButtonStyle {
        objectName: "putBackButton"
        visible: row.status === CleanupItems.Status.inTrash
        text: "Put Back"
        font.pixelSize: Typography.callout
        topPadding: 2
        bottomPadding: 2
        leftPadding: 8
        rightPadding: 8
        onClicked: row.presenter.putBack(row.cleanupID, row.key)
    }
    Text {
        objectName: "notInTrash"
        visible: row.status === CleanupItems.Status.gone
        text: "Not in Trash"
        color: AppPalette.tertiaryText
        font.pixelSize: Typography.caption
    }
}
