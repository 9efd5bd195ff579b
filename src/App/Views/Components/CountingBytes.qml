import QtQuick
import QtQuick.Layouts
import Spacehound

// A byte figure: its number in `valueFont` with tabular digits, then its unit in `unitFont` and the
// secondary colour, on one baseline. Rebuilt for every value an animation passes through.
RowLayout {
    id: figure

    property real bytes
    property font valueFont: Qt.font({ pixelSize: Typography.title, weight: Font.DemiBold })
    property font unitFont: Qt.font({ pixelSize: Typography.callout, weight: Font.Medium })
    readonly property byteFigure parts: {
        ViewText.sizeRevision // a new locale gives new parts
        return ViewText.byteParts(bytes)
    }

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: parts.text

    Text {
        text: figure.parts.value
        color: AppPalette.primaryText
        font.family: Typography.tabularFamily
        font.pixelSize: figure.valueFont.pixelSize
        font.weight: figure.valueFont.weight
        font.letterSpacing: -0.4
        Layout.alignment: Qt.AlignBaseline
        Accessible.ignored: true
    }
    Text {
        text: figure.parts.unit
        color: AppPalette.secondaryText
        font.family: Typography.family
        font.pixelSize: figure.unitFont.pixelSize
        font.weight: figure.unitFont.weight
        Layout.alignment: Qt.AlignBaseline
        Accessible.ignored: true
    }
}
