import QtQuick
import QtQuick.Layouts
import Spacehound

// One rule of an expanded group: the rule's name and explanation, whether Spacehound cleans such items or
// only shows them, and its note. Its candidates follow as rows of their own (the first 40 until the group
// shows all).
SuggestionRowFrame {
    id: rule

    property CleanupViewModel page

    ColumnLayout {
        spacing: 6
        Layout.fillWidth: true
        Layout.leftMargin: 46
        Layout.rightMargin: 14
        Layout.topMargin: rule.entry.firstInGroup ? 0 : 16
        // The space above the candidates, and below the group when the rule is its last row.
        Layout.bottomMargin: rule.entry.groupEnd ? 6 + 14 : 6

        RowLayout {
            spacing: 6
            Layout.fillWidth: true
            SymbolIcon {
                symbol: rule.entry.symbol
                size: Typography.caption
                font.weight: Font.DemiBold
                color: AppPalette.categoryTexts[rule.entry.category] ?? AppPalette.secondaryText
            }
            Text {
                text: rule.entry.title
                color: AppPalette.primaryText
                font.pixelSize: Typography.subheadline
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            LinkButton {
                visible: rule.entry.showsOpen
                text: "Open"
                symbol: "arrow.up.forward.app"
                size: Typography.caption
                onClicked: rule.page.openLink(rule.entry.link)
            }
        }
        RowLayout {
            spacing: 5
            Layout.fillWidth: true
            SymbolIcon {
                symbol: rule.entry.reportOnly ? "hand.raised" : "checkmark.shield"
                size: Typography.caption
                color: rule.entry.reportOnly ? AppPalette.warning : AppPalette.good
                Layout.alignment: Qt.AlignTop
            }
            Text {
                text: rule.entry.detail
                color: AppPalette.secondaryText
                font.pixelSize: Typography.caption
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Text {
            visible: rule.entry.note.length > 0
            text: rule.entry.note
            color: AppPalette.warning
            font.pixelSize: Typography.caption
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
