import QtQuick
import QtQuick.Layouts
import Spacehound

// A figure on a card: a tinted title with its symbol, the value large on one line (shrinking to 70 %
// before it is cut), and an optional detail of at most two lines.
Card {
    id: tile

    property string title
    property string value
    property string detail
    property string symbol
    property color tint: AppPalette.accent

    padding: 14
    Accessible.role: Accessible.StaticText
    Accessible.name: title + (title.length > 0 && value.length > 0 ? ", " : "") + value
                     + ((title + value).length > 0 && detail.length > 0 ? ", " : "") + detail

    RowLayout {
        spacing: 5
        Layout.fillWidth: true
        SymbolIcon {
            symbol: tile.symbol
            size: Typography.caption
            color: tile.tint
        }
        Text {
            text: tile.title
            color: tile.tint
            font.pixelSize: Typography.caption
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }
    Text {
        text: tile.value
        color: AppPalette.primaryText
        font.family: Typography.tabularFamily
        font.pixelSize: Typography.title
        font.weight: Font.DemiBold
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.floor(22 * 0.7)
        elide: Text.ElideRight
        maximumLineCount: 1
        Layout.fillWidth: true
        Layout.topMargin: 6
    }
    Text {
        text: tile.detail
        visible: tile.detail.length > 0
        color: AppPalette.secondaryText
        font.pixelSize: Typography.caption
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        Layout.fillWidth: true
        Layout.topMargin: 6
    }
    // A tile made taller than its content, level with a neighbour whose detail wraps, keeps its content at
    // the top.
    Item {
        Layout.fillHeight: true
    }
}
