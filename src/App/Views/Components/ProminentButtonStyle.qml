import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The main action of a page or sheet: a large capsule filled with `tint`, its title semibold in white,
// after its `symbol` when one is given.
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

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon {
                visible: button.symbol.length > 0
                symbol: button.symbol
                size: Typography.body
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: button.text
                font: button.font
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
        }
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
