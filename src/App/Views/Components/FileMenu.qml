import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The one menu of files and folders: show the item in the file manager, preview it, copy its path and,
// where the page allows staging, add it to the cleanup tray. There is no item that removes a path from the
// tray. A list makes one and opens it for the row under the pointer:
//
//   FileMenu { id: fileMenu }
//   … in a row: TapHandler { acceptedButtons: Qt.RightButton; onTapped: fileMenu.openFor(row.path) }
//
// A menu of more than files (the map's node menu) is a FileMenu with `leadingItems` above the file actions.
PointerMenu {
    id: menu

    property var path
    property bool canStage: false
    // Run by "Add to Cleanup"; the item shows only while this is set and `canStage` is true.
    property var stageAction: null
    // Items shown above the file actions, in order.
    property list<MenuItem> leadingItems

    readonly property bool offersStaging: canStage && typeof stageAction === "function"

    // Shows the menu at the pointer for `itemPath` (exact bytes as the model gave them, or text).
    function openFor(itemPath) {
        path = itemPath
        popup()
    }

    Component.onCompleted: {
        for (let index = 0; index < leadingItems.length; ++index)
            insertItem(index, leadingItems[index])
    }

    SymbolMenuItem {
        text: "Show in File Manager"
        symbol: "folder"
        onTriggered: FileActions.reveal(menu.path)
    }
    SymbolMenuItem {
        text: "Preview"
        symbol: "eye"
        onTriggered: FileActions.quickLook(menu.path)
    }
    SymbolMenuItem {
        text: "Copy Path"
        symbol: "doc.on.doc"
        onTriggered: FileActions.copyPath(menu.path)
    }
    MenuSeparator {
        visible: menu.offersStaging
        height: visible ? implicitHeight : 0
    }
    SymbolMenuItem {
        text: "Add to Cleanup"
        symbol: "plus.circle"
        visible: menu.offersStaging
        onTriggered: menu.stageAction() // qmllint disable type
    }
}
