import QtQuick
import QtQuick.Layouts
import Spacehound

// One promise: its symbol in its colour, in a column 36 points wide, beside its title and its detail; one
// accessible element.
RowLayout {
    id: row

    property string symbol
    property color tone
    property string title
    property string detail

    spacing: 16
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ". " + detail

    SymbolIcon {
        symbol: row.symbol
        size: Typography.title
        color: row.tone
        Layout.preferredWidth: 36
        Layout.alignment: Qt.AlignTop
    }
    ColumnLayout {
        spacing: 3
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop

        Text {
            text: row.title
            color: AppPalette.primaryText
            font.pixelSize: Typography.headline
            font.weight: Font.DemiBold
            Layout.fillWidth: true
        }
        Text {
            text: row.detail
            color: AppPalette.secondaryText
            font.pixelSize: Typography.body
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
