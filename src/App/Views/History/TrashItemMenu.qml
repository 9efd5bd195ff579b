import QtQuick
import Spacehound

// The menu of a moved item still in the Trash: "Show in Trash", which shows the item where it lies in the
// Trash. A history list makes one and its rows open it for their item.
PointerMenu {
    id: menu

    property var path

    // Shows the menu at the pointer for `itemPath` (exact bytes of the item in the Trash).
    function openFor(itemPath) {
        path = itemPath
        popup()
    }

    SymbolMenuItem {
        text: "Show in Trash"
        symbol: "trash"
        onTriggered: FileActions.reveal(menu.path)
    }
}
