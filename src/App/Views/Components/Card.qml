import QtQuick
import QtQuick.Layouts
import Spacehound

// A rounded card: the content with `padding` on every edge, stretched to the full width offered (and to the
// height, when a layout makes the card taller than its content), on the card fill with a hairline inside
// its edge. Children are laid out top to bottom.
Item {
    id: card

    property real padding: 16
    default property alias content: body.data

    implicitWidth: body.implicitWidth + 2 * padding
    implicitHeight: body.implicitHeight + 2 * padding

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: AppPalette.cardBackground
        border.color: AppPalette.cardStroke
        border.width: 1
    }

    ColumnLayout {
        id: body
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        height: Math.max(implicitHeight, card.height - 2 * card.padding)
        spacing: 0
    }
}
