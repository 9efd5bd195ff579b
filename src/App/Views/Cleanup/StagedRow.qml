import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One staged item in the review: icon, name, note (or where it is) and size, and the button that keeps
// it out of the cleanup. `disabled` turns off that button only; the context menu stays.
Item {
    id: row

    required property var path
    required property string name
    required property string detail
    required property string sizeText
    required property string keepLabel
    property bool disabled: false

    signal keep()

    implicitHeight: line.implicitHeight + 12

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    FileContextMenu {
        id: menu
        path: row.path
    }

    RowLayout {
        id: line
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        FileIcon {
            path: row.path
            size: 22
        }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Text {
                text: row.name
                color: AppPalette.primaryText
                font.pixelSize: Typography.body
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Text {
                text: row.detail
                color: AppPalette.secondaryText
                font.pixelSize: Typography.caption
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
        }
        Text {
            text: row.sizeText
            color: AppPalette.secondaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.body
        }
        AbstractButton {
            objectName: "keepButton"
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
