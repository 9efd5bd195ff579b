import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The context menu of one node of the map: its name, "Zoom In" for a folder, "Remove from Cleanup" when
// it is staged, the file actions (show in the file manager, preview, copy the path) and, when it is not
// staged, "Add to Cleanup". Open it with openFor(node); nothing opens for no node.
Menu {
    id: menu

    required property SpaceExplorer explorer
    property var facts: ({})

    readonly property bool hasNode: facts.node !== undefined

    function openFor(node) {
        facts = explorer.nodeMenu(node)
        if (hasNode)
            popup()
    }

    SymbolMenuItem {
        text: menu.hasNode ? menu.facts.name : ""
        enabled: false
    }
    SymbolMenuItem {
        text: "Zoom In"
        symbol: "plus.magnifyingglass"
        visible: menu.hasNode && menu.facts.isDirectory
        onTriggered: menu.explorer.zoom(menu.facts.node)
    }
    SymbolMenuItem {
        text: "Remove from Cleanup"
        symbol: "minus.circle"
        visible: menu.hasNode && menu.facts.isStaged
        onTriggered: menu.explorer.unstage(menu.facts.node)
    }
    SymbolMenuItem {
        text: "Show in File Manager"
        symbol: "folder"
        onTriggered: FileActions.reveal(menu.facts.path)
    }
    SymbolMenuItem {
        text: "Quick Look"
        symbol: "eye"
        onTriggered: FileActions.quickLook(menu.facts.path)
    }
    SymbolMenuItem {
        text: "Copy Path"
        symbol: "doc.on.doc"
        onTriggered: FileActions.copyPath(menu.facts.path)
    }
    MenuSeparator {
        visible: menu.hasNode && !menu.facts.isStaged
        height: visible ? implicitHeight : 0
    }
    SymbolMenuItem {
        text: "Add to Cleanup"
        symbol: "plus.circle"
        visible: menu.hasNode && !menu.facts.isStaged
        onTriggered: menu.explorer.stage(menu.facts.node)
    }
}
