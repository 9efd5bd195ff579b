import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A button of the main toolbar in its standard look: a symbol and, when given, a title on a quiet
// rounded fill; `tip` shows on hover.
Button {
    id: button

    property string symbol
    property string tip

    font.pixelSize: Typography.body
    leftPadding: text.length > 0 ? 10 : 7
    rightPadding: text.length > 0 ? 11 : 7
    topPadding: 5
    bottomPadding: 5
    hoverEnabled: true
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.text: tip
    ToolTip.delay: 600
    Accessible.name: text.length > 0 ? text : tip

    contentItem: ButtonLabel {
        symbol: button.symbol
        text: button.text
        font: button.font
        opacity: button.enabled ? 1 : 0.4
    }
    background: Rectangle {
        implicitHeight: 28
        radius: 7
        color: button.down ? AppPalette.tertiaryText
                           : button.hovered ? AppPalette.quaternaryText : AppPalette.clear
        border.width: 1
        border.color: button.hovered || button.down ? AppPalette.clear : AppPalette.cardStroke

        FocusRing {
            visible: button.visualFocus
            radius: 10
        }
    }
}
