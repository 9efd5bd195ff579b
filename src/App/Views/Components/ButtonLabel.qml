import QtQuick
import Spacehound

// What every button shows (the bordered, prominent, staged, link, map and toolbar buttons): its `symbol`,
// when one is given, before its title, both vertically centred; `centered` puts the pair in the middle of
// the space the button gives it, else at its start. The button passes its font and colours.
Item {
    id: label

    property string symbol
    property string text
    property font font
    property color color: AppPalette.primaryText
    property color symbolColor: color
    property real symbolSize: Typography.body
    property real spacing: 5
    property bool centered: false

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.horizontalCenter: label.centered ? parent.horizontalCenter : undefined
        anchors.verticalCenter: parent.verticalCenter
        spacing: label.spacing

        SymbolIcon {
            visible: label.symbol.length > 0
            symbol: label.symbol
            size: label.symbolSize
            color: label.symbolColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            visible: label.text.length > 0
            text: label.text
            font: label.font
            color: label.color
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
