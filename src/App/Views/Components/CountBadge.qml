import QtQuick
import Spacehound

// A count in a small capsule (the sidebar's duplicates badge); `selected` draws it for a row on the accent
// fill.
Rectangle {
    id: badge

    property string text
    property bool selected: false

    implicitWidth: Math.max(label.implicitWidth + 12, height)
    implicitHeight: label.implicitHeight + 2
    radius: height / 2
    color: selected ? AppPalette.tint(AppPalette.onAccent, 0.25) : AppPalette.quaternaryText

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        color: badge.selected ? AppPalette.onAccent : AppPalette.secondaryText
        font.family: Typography.tabularFamily
        font.pixelSize: Typography.caption
        font.weight: Font.DemiBold
    }
}
