import QtQuick
import Spacehound

// The keyboard-focus ring around a capsule control: 3 points wide, 3 points outside the control's edge.
Rectangle {
    anchors.fill: parent
    anchors.margins: -6
    radius: height / 2
    color: AppPalette.clear
    border.width: 3
    border.color: AppPalette.focusRing
}
