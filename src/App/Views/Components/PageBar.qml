import QtQuick
import Spacehound

// The background of a bar pinned to the bottom of a page (the suggestions' tray bar, the duplicates'
// selection bar): the palette's bar fill with a divider over its top edge. Its children lie on it.
Rectangle {
    color: AppPalette.tint(AppPalette.barBackground, 0.94)

    Rectangle {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 1
        color: AppPalette.cardStroke
        z: 1
    }
}
