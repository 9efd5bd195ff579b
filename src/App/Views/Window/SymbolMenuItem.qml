import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// A menu item with a symbol before its title and, when its action has a keyboard shortcut, the shortcut at
// its trailing edge; hidden items take no room. A disabled item is drawn faded, title, symbol and shortcut
// alike (the menu gives it no highlight). A highlighted item keeps its colours: its highlight is the card colour, on
// which the accent's text colour would not show. The menus of the menu bar make their items with it.
MenuItem {
    id: item

    property string symbol
    readonly property string shortcutText: item.action ? ViewText.shortcutText(item.action.shortcut) : ""

    height: visible ? implicitHeight : 0
    Accessible.name: shortcutText.length > 0 ? text + ", " + shortcutText : text

    contentItem: RowLayout {
        spacing: 8
        opacity: item.enabled ? 1 : 0.4

        Item {
            visible: item.checkable
            implicitWidth: item.indicator ? item.indicator.width : 0
        }
        SymbolIcon {
            visible: item.symbol.length > 0
            symbol: item.symbol
            size: Typography.body
            width: 18
            color: AppPalette.secondaryText
            Layout.alignment: Qt.AlignVCenter
        }
        Text {
            text: item.text
            font: item.font
            color: AppPalette.primaryText
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }
        Text {
            objectName: "shortcut"
            visible: item.shortcutText.length > 0
            text: item.shortcutText
            font.pixelSize: item.font.pixelSize
            color: AppPalette.secondaryText
            Layout.leftMargin: 24
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
