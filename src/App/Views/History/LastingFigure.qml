import QtQuick
import QtQuick.Layouts
import Spacehound

// One total of the space-that-lasts card: its title over its byte figure, read as one.
ColumnLayout {
    id: figure

    property string title
    property string value
    property color titleColor: AppPalette.secondaryText

    spacing: 2
    Accessible.role: Accessible.StaticText
    Accessible.name: title + " " + value

    Text {
        text: figure.title
        color: figure.titleColor
        font.pixelSize: Typography.caption
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    Text {
        objectName: "figureValue"
        text: figure.value
        color: AppPalette.primaryText
        font.family: Typography.tabularFamily
        font.pixelSize: Typography.figureSmall
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
}
