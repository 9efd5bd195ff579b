import QtQuick
import QtQuick.Layouts
import Spacehound

// One group of a settings form: an optional `heading`, the rows (the children) on a card, and an optional
// `footer` in the secondary style below it.
ColumnLayout {
    id: section

    property string heading
    property string footer
    default property alias rows: card.content

    spacing: 6

    Text {
        visible: section.heading.length > 0
        text: section.heading
        color: AppPalette.secondaryText
        font.pixelSize: Typography.subheadline
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
        Layout.leftMargin: 12
    }
    Card {
        id: card
        padding: 0
        Layout.fillWidth: true
    }
    Text {
        visible: section.footer.length > 0
        text: section.footer
        color: AppPalette.secondaryText
        font.pixelSize: Typography.footnote
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
    }
}
