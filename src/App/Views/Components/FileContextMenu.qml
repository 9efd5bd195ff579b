import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The context menu of a row that names a file or folder: show it in the file manager, preview it, copy
// its path and, where the page allows staging, add it to the cleanup tray. There is no item that removes
// a path from the tray. Open it with popup().
//
//   FileContextMenu {
//       path: row.path                 // exact bytes as the model gave them (or text)
//       canStage: !row.isStaged
//       stageAction: () => AppModel.stagePaths([row.path], "Find")
//   }
Menu {
    id: menu

    property var path
    property bool canStage: false
    // Run by "Add to Cleanup"; the item shows only while this is set and `canStage` is true.
    property var stageAction: null

    readonly property bool offersStaging: canStage && typeof stageAction === "function"

    SymbolMenuItem {
        text: "Show in File Manager"
        symbol: "folder"
        onTriggered: FileActions.reveal(menu.path)
    }
    SymbolMenuItem {
        text: "Quick Look"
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
        onTriggered: menu.stageAction()
    }
}
