import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A button that reads like a link: its title in the accent colour, after its `symbol` when one is given,
// underlined under the pointer.
AbstractButton {
    id: link

    property string symbol
    property real size: Typography.callout

    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Link
    Accessible.name: text

    contentItem: Row {
        spacing: 3
        SymbolIcon {
            visible: link.symbol.length > 0
            symbol: link.symbol
            size: link.size
            color: AppPalette.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: link.text
            color: AppPalette.accent
            font.pixelSize: link.size
            font.underline: link.hovered
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: FocusRing {
        visible: link.visualFocus
        anchors.margins: -3
        radius: 4
    }
}
