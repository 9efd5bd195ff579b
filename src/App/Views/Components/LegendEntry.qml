import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One entry of a chart's legend: a swatch of the piece's colour (outlined where the colour is very light),
// its title (`text`) and its amount, on a faint highlight while `isHighlighted`. Pointer entries and exits come out
// as `hoverChanged`; a legend whose entries lead somewhere sets `isButton`.
AbstractButton {
    id: entry

    property string amountText
    property color swatch
    property bool outlined: false
    // A dot (10 across) on the ring's legend, a rounded square (12 across) on the bar's.
    property bool round: true
    property bool isHighlighted: false
    property bool isButton: false
    property string tip

    hoverEnabled: true
    focusPolicy: isButton ? Qt.TabFocus : Qt.NoFocus
    topPadding: 3
    bottomPadding: 3
    leftPadding: 8
    rightPadding: 8
    Accessible.role: isButton ? Accessible.Button : Accessible.StaticText
    Accessible.name: text + ", " + amountText
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.delay: 600
    ToolTip.text: tip

    background: Rectangle {
        radius: 6
        color: entry.isHighlighted ? AppPalette.tint(AppPalette.primaryText, 0.06) : AppPalette.clear

        FocusRing {
            visible: entry.visualFocus
        }
    }
    contentItem: RowLayout {
        spacing: 8

        Rectangle {
            implicitWidth: entry.round ? 10 : 12
            implicitHeight: implicitWidth
            radius: entry.round ? width / 2 : 3
            color: entry.swatch
            border.width: entry.outlined ? 0.5 : 0
            border.color: AppPalette.cardStroke
        }
        Text {
            text: entry.text
            color: AppPalette.primaryText
            font.pixelSize: Typography.callout
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: true
        }
        Text {
            text: entry.amountText
            color: AppPalette.secondaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.callout
            Layout.leftMargin: 4
        }
    }
}
