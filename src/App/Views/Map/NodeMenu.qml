import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The context menu of one node of the map: its name, "Zoom In" for a folder and "Remove from Cleanup" when
// it is staged, above the file menu (show in the file manager, preview, copy the path and, when staging
// it would add something, "Add to Cleanup"; an item inside a staged folder says so instead).
// Open it with openForNode(node); nothing opens for no node. Its choices act on the item it shows, also
// after a rescan; it closes when the new tree no longer holds that item.
FileMenu {
    id: menu

    required property SpaceExplorer explorer
    readonly property NodeMenuModel subject: NodeMenuModel {
        explorer: menu.explorer
        onGone: menu.close()
    }

    function openForNode(node) {
        if (subject.show(node))
            popup()
    }

    path: subject.path
    canStage: subject.canStage
    stageAction: () => menu.subject.stage()

    leadingItems: [
        SymbolMenuItem {
            text: menu.subject.name
            enabled: false
        },
        SymbolMenuItem {
            text: "Zoom In"
            symbol: "plus.magnifyingglass"
            visible: menu.subject.hasNode && menu.subject.isDirectory
            onTriggered: menu.subject.zoomIn()
        },
        SymbolMenuItem {
            text: "Remove from Cleanup"
            symbol: "minus.circle"
            visible: menu.subject.isStaged
            onTriggered: menu.subject.unstage()
        },
        SymbolMenuItem {
            objectName: "insideStaged"
            text: menu.subject.insideStagedText
            symbol: "tray.full"
            visible: text.length > 0
            enabled: false
        }
    ]
}
