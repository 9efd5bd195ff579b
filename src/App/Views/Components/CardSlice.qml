import QtQuick
import Spacehound

// The piece of a card behind one row of a list whose rows are made as they scroll: the card's fill and
// hairline, rounded at the top for the card's first row (`roundsTop`) and at the bottom for its last
// (`roundsBottom`), so that the rows together draw one card as Card does.
Item {
    id: slice

    property bool roundsTop: false
    property bool roundsBottom: false
    readonly property real radius: 14

    clip: true

    Rectangle {
        y: slice.roundsTop ? 0 : -slice.radius
        width: slice.width
        height: slice.height + (slice.roundsTop ? 0 : slice.radius) + (slice.roundsBottom ? 0 : slice.radius)
        radius: slice.radius
        color: AppPalette.cardBackground
        border.color: AppPalette.cardStroke
        border.width: 1
    }
}
