import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The lime toolbar button that shows what waits in the cleanup tray: its label semibold on a lime
// capsule, dimmed to 85 % while pressed, with the focus ring 3 points outside while it has keyboard focus.
Button {
    id: button

    property string symbol

    font.pixelSize: Typography.body
    font.weight: Font.DemiBold
    leftPadding: 12
    rightPadding: 12
    topPadding: 5
    bottomPadding: 5
    opacity: down ? 0.85 : 1

    contentItem: ButtonLabel {
        symbol: button.symbol
        text: button.text
        font: button.font
        color: AppPalette.onStaged
    }
    background: Rectangle {
        radius: height / 2
        color: AppPalette.staged

        FocusRing {
            visible: button.visualFocus
        }
    }
}
