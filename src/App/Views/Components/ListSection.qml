import QtQuick
import QtQuick.Layouts
import Spacehound

// A titled section of rows: the `heading` and the `trailing` items on one line, inset 14
// points, over a card without padding that holds the rows (the children) top to bottom; rows bring their
// own margins.
ColumnLayout {
    id: section

    property string heading
    property alias trailing: trailingRow.data
    default property alias content: card.content

    spacing: 8

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14

        Text {
            text: section.heading
            color: AppPalette.secondaryText
            font.pixelSize: Typography.subheadline
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
        }
        Row {
            id: trailingRow
            spacing: 8
            Layout.alignment: Qt.AlignVCenter
        }
    }
    Card {
        id: card
        padding: 0
        Layout.fillWidth: true
    }
}
