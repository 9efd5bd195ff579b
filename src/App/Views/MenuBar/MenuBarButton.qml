import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A borderless row of the tray panel: its symbol and title at the leading edge, the whole width clickable,
// tinted under the pointer. With the keyboard focus, Return presses it as Space does.
AbstractButton {
    id: row

    property string symbol

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 26
    leftPadding: 6
    rightPadding: 6
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    font.pixelSize: Typography.body
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: ButtonLabel {
        symbol: row.symbol
        text: row.text
        font: row.font
        spacing: 8
        opacity: row.enabled ? 1 : 0.4
    }
    background: Rectangle {
        radius: 5
        color: row.hovered && row.enabled ? AppPalette.tint(AppPalette.accent, 0.14) : AppPalette.clear
        FocusRing {
            visible: row.visualFocus
            radius: 7
        }
    }
}
