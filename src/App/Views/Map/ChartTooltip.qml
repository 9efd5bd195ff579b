import QtQuick
import QtQuick.Layouts
import Spacehound

// The tooltip of a chart pane: the item's name with a folder or file symbol, its size and share of the
// centre, why it is coloured and the field guide's short note. `content` is the chart's tooltip; `at` is
// where its centre goes. Hidden while the content is not shown.
Rectangle {
    id: tooltip

    property mapTooltip content
    property point at

    readonly property bool shown: content.shown

    visible: shown
    x: at.x - width / 2
    y: at.y - height / 2
    width: Math.min(column.implicitWidth, 260) + 20
    height: column.implicitHeight + 14
    radius: 8
    color: AppPalette.cardBackground
    border.width: 0.5
    border.color: AppPalette.cardStroke
    z: 10

    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: parent.radius
        color: AppPalette.shadow
    }

    ColumnLayout {
        id: column
        x: 10
        y: 7
        width: tooltip.width - 20
        spacing: 3

        RowLayout {
            spacing: 6
            Layout.maximumWidth: 240
            SymbolIcon {
                symbol: tooltip.shown ? tooltip.content.symbol : ""
                size: Typography.callout
                color: AppPalette.secondaryText
            }
            Text {
                text: tooltip.shown ? tooltip.content.title : ""
                font.pixelSize: Typography.callout
                font.weight: Font.DemiBold
                color: AppPalette.primaryText
                elide: Text.ElideMiddle
                Layout.fillWidth: true
                Layout.maximumWidth: 220
            }
        }
        Text {
            text: tooltip.shown ? tooltip.content.figures : ""
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.caption
            color: AppPalette.secondaryText
        }
        RowLayout {
            visible: tooltip.shown && tooltip.content.categoryLine.length > 0
            spacing: 5
            CategoryDot {
                size: 7
                color: tooltip.shown ? (AppPalette.categoryFills[tooltip.content.category] ?? AppPalette.kept)
                                     : AppPalette.kept
            }
            Text {
                text: tooltip.shown ? tooltip.content.categoryLine : ""
                font.pixelSize: Typography.caption
                color: AppPalette.primaryText
            }
        }
        RowLayout {
            visible: tooltip.shown && tooltip.content.guide.length > 0
            spacing: 5
            Layout.maximumWidth: 240
            SymbolIcon {
                symbol: "book.closed"
                size: Typography.caption
                color: AppPalette.secondaryText
                Layout.alignment: Qt.AlignTop
            }
            Text {
                text: tooltip.shown ? tooltip.content.guide : ""
                font.pixelSize: Typography.caption
                color: AppPalette.secondaryText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.maximumWidth: 220
            }
        }
    }
}
