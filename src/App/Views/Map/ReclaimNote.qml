import QtQuick
import QtQuick.Layouts
import Spacehound

// Why the inspected item is coloured: its category with "In the Cleanup tray" or "Reclaimable · …", and
// the explanation of the rule that suggested it when there is one.
Rectangle {
    id: note

    property string category
    property string title
    property string explanation

    implicitHeight: column.implicitHeight + 24
    radius: 10
    color: {
        const fill = AppPalette.categoryFills[category] ?? AppPalette.kept
        return Qt.rgba(fill.r, fill.g, fill.b, 0.16)
    }

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: note.width - 24
        spacing: 6

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            CategoryIcon {
                category: note.category
                size: 24
            }
            Text {
                text: note.title
                font.pixelSize: Typography.callout
                font.weight: Font.DemiBold
                color: AppPalette.primaryText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Text {
            visible: note.explanation.length > 0
            text: note.explanation
            font.pixelSize: Typography.callout
            color: AppPalette.secondaryText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
