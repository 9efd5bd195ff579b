import QtQuick
import QtQuick.Layouts
import Spacehound

// One rule's results inside an expanded group: the rule's name and explanation, whether Spacehound
// cleans such items or only shows them, its note, and a row per candidate (the first 40 until the group
// shows all).
ColumnLayout {
    id: rule

    required property string title
    required property string symbol
    required property string category
    required property string explanation
    required property bool reportOnly
    required property bool showsOpen
    required property string link
    required property string note
    required property var candidates
    property CleanupViewModel page
    property FileMenu fileMenu
    property bool showsAll: false

    spacing: 6
    Layout.fillWidth: true

    RowLayout {
        spacing: 6
        Layout.fillWidth: true
        SymbolIcon {
            symbol: rule.symbol
            size: Typography.caption
            font.weight: Font.DemiBold
            color: AppPalette.categoryTexts[rule.category] ?? AppPalette.secondaryText
        }
        Text {
            text: rule.title
            color: AppPalette.primaryText
            font.pixelSize: Typography.subheadline
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        LinkButton {
            visible: rule.showsOpen
            text: "Open"
            symbol: "arrow.up.forward.app"
            size: Typography.caption
            onClicked: rule.page.openLink(rule.link)
        }
    }
    RowLayout {
        spacing: 5
        Layout.fillWidth: true
        SymbolIcon {
            symbol: rule.reportOnly ? "hand.raised" : "checkmark.shield"
            size: Typography.caption
            color: rule.reportOnly ? AppPalette.warning : AppPalette.good
            Layout.alignment: Qt.AlignTop
        }
        Text {
            text: rule.explanation
            color: AppPalette.secondaryText
            font.pixelSize: Typography.caption
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    Text {
        visible: rule.note.length > 0
        text: rule.note
        color: AppPalette.warning
        font.pixelSize: Typography.caption
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
    ColumnLayout {
        spacing: 0
        Layout.fillWidth: true
        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // qmllint disable unqualified
        Repeater {
            model: rule.candidates
            CandidateRow {
                objectName: "candidate-" + detail
                page: rule.page
                fileMenu: rule.fileMenu
                showsAll: rule.showsAll
            }
        }
        // qmllint enable unqualified
    }
}
