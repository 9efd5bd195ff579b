import QtQuick
import QtQuick.Layouts
import Spacehound

// One group of the breakdown: its title, explanation and total, then a card with a row per item, in the
// report's order, divided by inset lines.
ColumnLayout {
    id: section

    required property string key
    required property string title
    required property string explanation
    required property string totalText
    required property BreakdownItemList items
    required property BreakdownPresenter presenter

    objectName: "group-" + key
    spacing: 8

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBaseline

            Text {
                text: section.title
                color: AppPalette.primaryText
                font.pixelSize: Typography.title3
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                text: section.explanation
                color: AppPalette.secondaryText
                font.pixelSize: Typography.callout
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Text {
            objectName: "total"
            text: section.totalText
            color: AppPalette.primaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.title2
            font.weight: Font.DemiBold
            Layout.alignment: Qt.AlignTop
        }
    }

    FileMenu {
        id: groupMenu
    }

    Card {
        padding: 0
        Layout.fillWidth: true

        // The linter cannot follow this file's ids into the delegate (the section's presenter and menu).
        // qmllint disable unqualified
        Repeater {
            model: section.items

            BreakdownItemRow {
                presenter: section.presenter
                rowCount: section.items.count
                fileMenu: groupMenu
                Layout.fillWidth: true
            }
        }
        // qmllint enable unqualified
    }
}
