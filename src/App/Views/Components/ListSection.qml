import QtQuick
import QtQuick.Layouts
import Spacehound

// A titled section of rows: the `heading` and the `trailing` items on one line, inset 14
// points, over a card without padding that holds the rows (the children) top to bottom; rows bring their
// own margins.
ColumnLayout {
    id: section

    property string heading
    property alias trailing: headingLine.trailing
    default property alias content: card.content

    spacing: 8

    ListSectionHeading {
        id: headingLine
        heading: section.heading
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
    }
    Card {
        id: card
        padding: 0
        Layout.fillWidth: true
    }
}
