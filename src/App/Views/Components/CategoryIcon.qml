import QtQuick
import Spacehound

// A category's symbol (or `symbol` when given) in the category's text colour, centred on a rounded
// square of the category's fill at 16 % opacity.
Rectangle {
    id: icon

    property string category
    property real size: 28
    property string symbol

    readonly property color fill: AppPalette.categoryFills[category] ?? AppPalette.kept

    implicitWidth: size
    implicitHeight: size
    radius: size * 0.28
    color: AppPalette.tint(fill, 0.16)
    Accessible.ignored: true

    SymbolIcon {
        anchors.centerIn: parent
        symbol: icon.symbol.length > 0 ? icon.symbol : Symbols.forCategory(icon.category)
        size: icon.size * 0.5
        color: AppPalette.categoryTexts[icon.category] ?? AppPalette.secondaryText
    }
}
