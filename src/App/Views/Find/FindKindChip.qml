import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// One kind chip of the find page: the kind's symbol and title on a capsule, filled with the accent while
// the results are limited to it (among the kinds that are on).
AbstractButton {
    id: chip

    required property string kind
    required property string title
    required property string symbol
    required property bool on

    objectName: "chip-" + kind
    leftPadding: 10
    rightPadding: 10
    topPadding: 5
    bottomPadding: 5
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: on

    contentItem: ButtonLabel {
        symbol: chip.symbol
        text: chip.title
        font.pixelSize: Typography.callout
        color: chip.on ? AppPalette.onAccent : AppPalette.primaryText
        symbolSize: Typography.callout
    }
    background: Rectangle {
        radius: height / 2
        color: chip.on ? AppPalette.accent : AppPalette.tint(AppPalette.secondaryText, 0.12)

        FocusRing {
            visible: chip.visualFocus
        }
    }
}
