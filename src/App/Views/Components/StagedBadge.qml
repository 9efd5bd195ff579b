import QtQuick
import Spacehound

// A small lime capsule with a figure, e.g. the tray's total beside the Suggestions row.
Rectangle {
    id: badge

    property string text

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 2
    radius: height / 2
    color: AppPalette.staged

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        color: AppPalette.onStaged
        font.family: Typography.tabularFamily
        font.pixelSize: Typography.caption
        font.weight: Font.DemiBold
    }
}
