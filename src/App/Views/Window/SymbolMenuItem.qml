import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A menu item with a symbol before its title; hidden items take no room. A highlighted item keeps its
// colours: its highlight is the card colour, on which the accent's text colour would not show.
MenuItem {
    id: item

    property string symbol

    height: visible ? implicitHeight : 0

    contentItem: Row {
        spacing: 8
        leftPadding: item.checkable ? item.indicator.width + item.spacing : 0

        SymbolIcon {
            visible: item.symbol.length > 0
            symbol: item.symbol
            size: Typography.body
            width: 18
            color: AppPalette.secondaryText
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: item.text
            font: item.font
            color: AppPalette.primaryText
            opacity: item.enabled ? 1 : 0.4
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
