import QtQuick
import Spacehound

// One excluded folder: its icon and its path with "~" for the home folder; a click selects it.
Item {
    id: row

    required property var path
    required property string text
    property bool selected: false

    signal picked()

    implicitHeight: 28
    Accessible.role: Accessible.ListItem
    Accessible.name: text
    Accessible.selected: selected

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        radius: 5
        color: row.selected ? AppPalette.tint(AppPalette.accent, 0.18) : AppPalette.clear
    }
    Row {
        x: 12
        spacing: 8
        anchors.verticalCenter: parent.verticalCenter

        FileIcon {
            path: row.path
            size: 18
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: row.text
            color: AppPalette.primaryText
            font.pixelSize: Typography.body
            elide: Text.ElideMiddle
            width: row.width - 50
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    TapHandler {
        onTapped: row.picked()
    }
}
