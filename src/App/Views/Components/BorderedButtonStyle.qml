import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A button in the standard look, for every action that is not a page's or sheet's main one: its title,
// after its `symbol` when one is given, on the card fill inside a hairline.
Button {
    id: button

    property string symbol

    font.pixelSize: Typography.body
    leftPadding: 12
    rightPadding: 12
    topPadding: 5
    bottomPadding: 5
    Accessible.name: text

    contentItem: ButtonLabel {
        symbol: button.symbol
        text: button.text
        font: button.font
        centered: true
        opacity: button.enabled ? 1 : 0.4
    }
    background: Rectangle {
        implicitHeight: 28
        radius: 7
        color: button.down ? AppPalette.quaternaryText : AppPalette.cardBackground
        border.width: 1
        border.color: AppPalette.cardStroke
        opacity: button.enabled ? 1 : 0.6

        FocusRing {
            visible: button.visualFocus
            radius: 10
        }
    }
}
