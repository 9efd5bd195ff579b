import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One child in the children list: icon, name, the tray mark when staged, size, and its share of the
// folder as a thin bar in its category's colour.
MouseArea {
    id: row

    required property int node
    required property string name
    required property var path
    required property string sizeText
    required property real fraction
    required property string category
    required property bool isStaged
    required property string accessibleValue

    implicitHeight: column.implicitHeight + 4
    acceptedButtons: Qt.LeftButton | Qt.RightButton
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.description: accessibleValue

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 4

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            FileIcon {
                path: row.path
                size: 18
            }
            Text {
                text: row.name
                font.pixelSize: Typography.body
                color: AppPalette.primaryText
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
            SymbolIcon {
                visible: row.isStaged
                symbol: "tray.full.fill"
                size: Typography.caption
                color: AppPalette.stagedText
                ToolTip.visible: trayHover.hovered
                ToolTip.text: "In the Cleanup tray"
                HoverHandler { id: trayHover }
            }
            Text {
                text: row.sizeText
                font.family: Typography.tabularFamily
                font.pixelSize: Typography.body
                color: AppPalette.secondaryText
                Layout.leftMargin: 4
            }
        }
        SizeBar {
            Layout.fillWidth: true
            fraction: row.fraction
            color: AppPalette.categoryFills[row.category] ?? AppPalette.kept
            barHeight: 3
        }
    }
}
