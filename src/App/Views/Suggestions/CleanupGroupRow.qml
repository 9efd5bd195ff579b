import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// A rule group of the suggestions page: the check box that stages every stageable candidate at once (or
// the glyph that stands in for it), the category icon, title, summary line and size, and a disclosure
// that shows the group's rule results, which follow as rows of their own. Whether it is expanded is kept
// by the presenter, so it survives the row being made again as the list scrolls.
SuggestionRowFrame {
    id: row
    objectName: "group-" + row.entry.title

    property CleanupViewModel page
    readonly property bool expanded: entry.expanded === true

    RowLayout {
        spacing: 12
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 12
        // An expanded group without rule results ends here, as its results would have.
        Layout.bottomMargin: row.entry.groupEnd ? 12 + 14 : 12

        CheckButton {
            objectName: "groupCheckBox"
            visible: row.entry.canStage
            checkState: row.entry.checkState
            Accessible.name: row.entry.checkLabel
            onClicked: row.page.toggleGroup(row.entry.title)
        }
        LeadGlyph {
            visible: !row.entry.canStage
            kind: row.entry.lead
        }
        AbstractButton {
            id: disclosure
            objectName: "disclosure"
            padding: 0
            focusPolicy: Qt.TabFocus
            Layout.fillWidth: true
            Accessible.role: Accessible.Button
            Accessible.name: row.entry.title
            Accessible.description: row.expanded ? "Hides the items" : "Shows the items"
            onClicked: row.page.toggleExpanded(row.entry.title)

            contentItem: RowLayout {
                spacing: 12
                CategoryIcon {
                    category: row.entry.category
                    symbol: row.entry.symbol
                    size: 28
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Text {
                        text: row.entry.title
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.headline
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Text {
                        objectName: "groupSummary"
                        text: row.entry.summary
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.caption
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                Text {
                    objectName: "groupSize"
                    visible: row.entry.sizeText.length > 0
                    text: row.entry.sizeText
                    color: AppPalette.primaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.title2
                    font.weight: Font.DemiBold
                }
                SymbolIcon {
                    symbol: "chevron.right"
                    size: Typography.caption
                    font.weight: Font.Bold
                    color: AppPalette.tertiaryText
                    rotation: row.expanded ? 90 : 0
                    Behavior on rotation {
                        SpringAnimation { spring: 4; damping: 0.5; epsilon: 0.5 }
                    }
                }
            }
            background: FocusRing {
                visible: disclosure.visualFocus
                anchors.margins: -3
                radius: 8
            }
        }
    }
}
