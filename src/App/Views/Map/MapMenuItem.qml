import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A menu item with a symbol before its title; hidden items take no room.
MenuItem {
    id: item

    property string symbol

    height: visible ? implicitHeight : 0

    contentItem: Row {
        spacing: 8
        SymbolIcon {
            symbol: item.symbol
            size: Typography.body
            width: 18
            color: item.highlighted ? "white" : AppPalette.secondaryText
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: item.text
            font: item.font
            color: item.highlighted ? "white" : AppPalette.primaryText
            opacity: item.enabled ? 1 : 0.6
            elide: Text.ElideMiddle
            width: Math.min(implicitWidth, 320)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
