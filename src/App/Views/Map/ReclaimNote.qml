import QtQuick
import QtQuick.Layouts
import Spacehound

// Why the inspected item is coloured: its category with "In the Cleanup tray" or "Reclaimable · …", and
// the explanation of the rule that suggested it when there is one, on its category's tint.
NoteBox {
    id: note

    property string category
    property string title
    property string explanation

    tone: AppPalette.categoryFills[category] ?? AppPalette.kept
    toneAlpha: 0.16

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
