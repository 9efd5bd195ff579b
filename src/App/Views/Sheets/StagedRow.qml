import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One staged item in the review: icon, name, note (or where it is, or why it frees nothing) and what
// moving it frees, and the button that keeps it out of the cleanup; an item that stays anyway, so that one
// copy of a duplicate does, shows "Keep" in that button's place. `disabled` turns off the button only;
// the context menu stays.
Item {
    id: row

    required property var path
    required property string name
    required property string detail
    required property string sizeText
    required property string keepLabel
    required property bool kept
    property bool disabled: false
    // The list's one menu of files, opened here for this row.
    property FileMenu fileMenu

    signal keep()

    implicitHeight: line.implicitHeight + 12

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.fileMenu.openFor(row.path)
    }

    RowLayout {
        id: line
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        FileLabel {
            path: row.path
            title: row.name
            detail: row.detail
            iconSize: 22
            titleSize: Typography.body
        }
        Text {
            text: row.sizeText
            color: AppPalette.secondaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.body
        }
        Rectangle {
            objectName: "keptBadge"
            visible: row.kept
            implicitWidth: keptText.implicitWidth + 16
            implicitHeight: keptText.implicitHeight + 4
            radius: height / 2
            color: AppPalette.tint(AppPalette.good, 0.12)
            Text {
                id: keptText
                anchors.centerIn: parent
                text: "Keep"
                color: AppPalette.good
                font.pixelSize: Typography.caption
                font.weight: Font.DemiBold
            }
        }
        AbstractButton {
            objectName: "keepButton"
            visible: !row.kept
            enabled: !row.disabled
            padding: 0
            hoverEnabled: true
            Accessible.name: row.keepLabel
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Keep this \u2014 remove it from the list"
            onClicked: row.keep()
            contentItem: SymbolIcon {
                symbol: "minus.circle.fill"
                size: 15
                color: AppPalette.secondaryText
                opacity: parent.enabled ? 1 : 0.4
            }
            background: null
        }
    }
}
