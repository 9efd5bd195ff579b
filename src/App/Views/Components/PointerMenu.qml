import QtQuick
import QtQuick.Controls.Basic

// A menu that opens at the pointer. Qt lays a menu's rows out one frame after it shows, and a menu that
// never showed has them all at its top: the pointer resting at the menu's corner would hover the last row
// there, which then stays highlighted away from the pointer, and the menu opens one row tall. Laying the
// rows out as the menu shows puts every row in place before the pointer is looked at.
Menu {
    onVisibleChanged: {
        if (visible)
            (contentItem as ListView).forceLayout()
    }
}
