import QtQuick
import QtQuick.Layouts
import Spacehound

// One row of the suggestions list, in the page's centred column: when it belongs to a section's card
// (`inCard`), on its piece of the card with a divider below when the row asks for one. The row's content
// is laid out top to bottom in the column's width and brings its own margins.
Item {
    id: frame

    // The row's values by role name (the list delegate's model object).
    property var entry: ({})
    property bool inCard: true
    readonly property bool cardTop: entry.cardTop === true
    readonly property bool cardBottom: entry.cardBottom === true
    readonly property bool divider: entry.divider === true
    default property alias content: body.data

    readonly property real columnWidth: Math.max(0, Math.min(Typography.pageWidth, width) - 2 * Typography.pageMargin)

    implicitHeight: body.implicitHeight + (divider ? 1 : 0)

    CardSlice {
        visible: frame.inCard
        x: body.x
        width: body.width
        height: frame.height
        roundsTop: frame.cardTop
        roundsBottom: frame.cardBottom
    }
    ColumnLayout {
        id: body
        x: Math.round((frame.width - width) / 2)
        width: frame.columnWidth
        spacing: 0
    }
    Rectangle {
        visible: frame.divider
        x: body.x + 46
        y: frame.height - 1
        width: body.width - 46
        height: 1
        color: AppPalette.cardStroke
    }
}
