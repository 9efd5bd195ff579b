import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A bordered button of the map page with a symbol before its title; `help` shows on hover. `checked`
// tints it for a switch that is on.
Button {
    id: button

    property string symbol
    property string help
    property bool large: false

    font.pixelSize: Typography.body
    leftPadding: 10
    rightPadding: 10
    topPadding: large ? 6 : 4
    bottomPadding: large ? 6 : 4
    hoverEnabled: true
    ToolTip.visible: help.length > 0 && hovered
    ToolTip.delay: 600
    ToolTip.text: help
    Accessible.name: text

    contentItem: ButtonLabel {
        symbol: button.symbol
        symbolColor: button.checked ? AppPalette.accent : AppPalette.primaryText
        text: button.text
        font: button.font
        spacing: 6
    }
    background: Rectangle {
        implicitHeight: button.large ? 30 : 24
        radius: 6
        color: button.down ? AppPalette.tint(AppPalette.primaryText, 0.10)
             : button.checked ? AppPalette.tint(AppPalette.accent, 0.12)
             : AppPalette.cardBackground
        border.width: 1
        border.color: AppPalette.cardStroke
        opacity: button.enabled ? 1 : 0.4

        FocusRing {
            visible: button.visualFocus
        }
    }
}
