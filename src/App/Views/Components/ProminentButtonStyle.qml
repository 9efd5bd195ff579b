import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The main action of a page or sheet: a large capsule filled with `tint`, its title semibold in white.
Button {
    id: button

    property color tint: AppPalette.prominent

    font.pixelSize: Typography.body
    font.weight: Font.DemiBold
    leftPadding: 16
    rightPadding: 16
    topPadding: 7
    bottomPadding: 7

    contentItem: Text {
        text: button.text
        font: button.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitHeight: 30
        radius: height / 2
        color: button.down ? Qt.darker(button.tint, 1.15) : button.tint
        opacity: button.enabled ? 1 : 0.4

        FocusRing {
            visible: button.visualFocus
        }
    }
}
