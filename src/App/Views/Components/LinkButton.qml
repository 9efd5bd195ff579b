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
    font.pixelSize: size
    font.underline: hovered

    contentItem: ButtonLabel {
        symbol: link.symbol
        symbolSize: link.size
        text: link.text
        font: link.font
        color: AppPalette.accent
        spacing: 3
    }
    background: FocusRing {
        visible: link.visualFocus
        anchors.margins: -3
        radius: 4
    }
}
