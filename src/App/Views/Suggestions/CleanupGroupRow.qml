import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// A rule group of the suggestions page: the check box that stages every stageable candidate at once (or
// the glyph that stands in for it), the category icon, title, summary line and size, and a disclosure
// that shows the group's rule results. Expanded and showing-all are this row's own state and start off.
ColumnLayout {
    id: row

    required property int index
    required property string title
    required property string category
    required property string symbol
    required property string lead
    required property bool canStage
    required property string checkState
    required property string checkLabel
    required property string summary
    required property string sizeText
    required property bool offersShowAll
    required property string showAllText
    required property var results
    property CleanupViewModel page
    property FileMenu fileMenu
    property bool isLast: false
    property bool expanded: false
    property bool showsAll: false

    spacing: 0
    Layout.fillWidth: true

    RowLayout {
        spacing: 12
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 12
        Layout.bottomMargin: 12

        CheckButton {
            objectName: "groupCheckBox"
            visible: row.canStage
            checkState: row.checkState
            Accessible.name: row.checkLabel
            onClicked: row.page.toggleGroup(row.title)
        }
        LeadGlyph {
            visible: !row.canStage
            kind: row.lead
        }
        AbstractButton {
            id: disclosure
            objectName: "disclosure"
            padding: 0
            focusPolicy: Qt.TabFocus
            Layout.fillWidth: true
            Accessible.role: Accessible.Button
            Accessible.name: row.title
            Accessible.description: row.expanded ? "Hides the items" : "Shows the items"
            onClicked: row.expanded = !row.expanded

            contentItem: RowLayout {
                spacing: 12
                CategoryIcon {
                    category: row.category
                    symbol: row.symbol
                    size: 28
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Text {
                        text: row.title
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.headline
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Text {
                        objectName: "groupSummary"
                        text: row.summary
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.caption
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                Text {
                    objectName: "groupSize"
                    visible: row.sizeText.length > 0
                    text: row.sizeText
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

    // The rule results are made only while the row is expanded.
    Loader {
        active: row.expanded
        visible: active
        Layout.fillWidth: true
        Layout.leftMargin: 46
        Layout.rightMargin: 14
        Layout.bottomMargin: active ? 14 : 0

        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // qmllint disable unqualified
        sourceComponent: ColumnLayout {
            spacing: 16
            Repeater {
                model: row.results
                RuleSection {
                    page: row.page
                    fileMenu: row.fileMenu
                    showsAll: row.showsAll
                }
            }
            LinkButton {
                objectName: "showAll"
                visible: row.offersShowAll && !row.showsAll
                text: row.showAllText
                onClicked: row.showsAll = true
            }
        }
        // qmllint enable unqualified
    }

    Rectangle {
        visible: !row.isLast
        implicitHeight: 1
        color: AppPalette.cardStroke
        Layout.fillWidth: true
        Layout.leftMargin: 46
    }
}
