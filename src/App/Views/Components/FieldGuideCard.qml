import QtQuick
import QtQuick.Layouts
import Spacehound

// "About this": what the field guide says about a folder. `match` is ViewText.fieldGuideCard(path).
Rectangle {
    id: card

    property var match

    readonly property color tone: match ? AppPalette.toneColors[match.regrowthTone] : AppPalette.warning

    implicitWidth: 280
    implicitHeight: column.implicitHeight + 24
    radius: 10
    color: AppPalette.tint(AppPalette.primaryText, 0.04)
    visible: !!match
    Accessible.role: Accessible.StaticText
    Accessible.name: match ? [match.title, match.subtitle, match.what, match.regrowth, match.withoutIt,
                              match.manage].filter(t => t.length > 0).join(". ") : ""

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        spacing: 8

        RowLayout {
            spacing: 4
            SymbolIcon {
                symbol: "book.closed"
                size: Typography.caption
                color: AppPalette.secondaryText
            }
            Text {
                text: "About this"
                color: AppPalette.secondaryText
                font.pixelSize: Typography.caption
                font.weight: Font.DemiBold
            }
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Text {
                text: card.match ? card.match.title : ""
                color: AppPalette.primaryText
                font.pixelSize: Typography.callout
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Text {
                text: card.match ? card.match.subtitle : ""
                visible: text.length > 0
                color: AppPalette.secondaryText
                font.pixelSize: Typography.caption
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
        }
        Text {
            text: card.match ? card.match.what : ""
            color: AppPalette.primaryText
            font.pixelSize: Typography.callout
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 5
            Layout.fillWidth: true
            SymbolIcon {
                symbol: card.match ? card.match.regrowthSymbol : ""
                size: Typography.callout
                color: card.tone
                Layout.alignment: Qt.AlignTop
            }
            Text {
                text: card.match ? card.match.regrowth : ""
                color: AppPalette.primaryText
                font.pixelSize: Typography.callout
                font.weight: Font.Medium
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Text {
            text: card.match ? card.match.withoutIt : ""
            color: AppPalette.secondaryText
            font.pixelSize: Typography.callout
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        RowLayout {
            visible: !!card.match && card.match.manage.length > 0
            spacing: 5
            Layout.fillWidth: true
            SymbolIcon {
                symbol: "hand.point.right"
                size: Typography.callout
                color: AppPalette.secondaryText
                Layout.alignment: Qt.AlignTop
            }
            Text {
                text: card.match ? card.match.manage : ""
                color: AppPalette.primaryText
                font.pixelSize: Typography.callout
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }
}
