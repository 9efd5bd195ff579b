import QtQuick
import Spacehound

// A symbol by its name ("chart.pie", "tray.full"), drawn as a glyph of the icon font in `color`. A name
// the symbol table does not know draws a neutral ring.
Text {
    property string symbol
    property real size: Typography.body

    text: Symbols.glyph(symbol)
    color: AppPalette.primaryText
    font.family: Symbols.family
    font.pixelSize: Math.round(size * 1.15)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    Accessible.ignored: true
}
