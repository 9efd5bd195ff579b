import QtQuick
import QtQuick.Layouts
import Spacehound

// A column of the comparison: its title, then each folder's name over its place and its change in the
// column's colour, or "Nothing".
ColumnLayout {
    id: column

    property string title
    property var rows
    property color tone

    spacing: 6

    // Fills its width, so that the column takes its share of the row however short its rows are.
    Text {
        text: column.title
        color: AppPalette.primaryText
        font.pixelSize: Typography.subheadline
        font.weight: Font.DemiBold
        Layout.fillWidth: true
    }
    Text {
        objectName: "nothing"
        visible: column.rows !== null && column.rows.count === 0
        text: "Nothing"
        color: AppPalette.tertiaryText
        font.pixelSize: Typography.callout
    }
    Repeater {
        objectName: "changes"
        model: column.rows

        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // qmllint disable unqualified
        RowLayout {
            id: change

            required property var key
            required property string name
            required property string path
            required property string deltaText

            spacing: 8
            Layout.fillWidth: true

            TwoLineLabel {
                title: change.name
                detail: change.path
            }
            Text {
                text: change.deltaText
                color: column.tone
                font.family: Typography.tabularFamily
                font.pixelSize: Typography.callout
            }
        }
        // qmllint enable unqualified
    }
}
