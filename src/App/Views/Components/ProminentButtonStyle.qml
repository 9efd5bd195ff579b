import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The main action of a page or sheet: a large capsule filled with `tint`, its title semibold in white,
// after its `symbol` when one is given. Disabled, the whole button fades, title included, so that on a
// dark page it does not read as enabled.
Button {
    id: button

    property color tint: AppPalette.prominent
    property string symbol

    font.pixelSize: Typography.body
    font.weight: Font.DemiBold
    leftPadding: 16
    rightPadding: 16
    topPadding: 7
    bottomPadding: 7
    opacity: enabled ? 1 : 0.4

    contentItem: ButtonLabel {
        symbol: button.symbol
        text: button.text
        font: button.font
        color: AppPalette.onAccent
        spacing: 6
        centered: true
    }
    background: Rectangle {
        implicitHeight: 30
        radius: height / 2
        color: button.down ? AppPalette.pressed(button.tint) : button.tint

        FocusRing {
            visible: button.visualFocus
        }
    }
}
