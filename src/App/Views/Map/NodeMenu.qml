import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The context menu of one node of the map: its name, "Zoom In" for a folder and "Remove from Cleanup" when
// it is staged, above the file menu (show in the file manager, preview, copy the path and, when the node is
// not staged, "Add to Cleanup"). Open it with openForNode(node); nothing opens for no node.
FileMenu {
    id: menu

    required property SpaceExplorer explorer
    property var facts: ({})

    readonly property bool hasNode: facts.node !== undefined

    function openForNode(node) {
        facts = explorer.nodeMenu(node)
        if (hasNode)
            popup()
    }

    path: facts.path
    canStage: hasNode && !facts.isStaged
    stageAction: () => menu.explorer.stage(menu.facts.node)

    leadingItems: [
        SymbolMenuItem {
            text: menu.hasNode ? menu.facts.name : ""
            enabled: false
        },
        SymbolMenuItem {
            text: "Zoom In"
            symbol: "plus.magnifyingglass"
            visible: menu.hasNode && menu.facts.isDirectory
            onTriggered: menu.explorer.zoom(menu.facts.node)
        },
        SymbolMenuItem {
            text: "Remove from Cleanup"
            symbol: "minus.circle"
            visible: menu.hasNode && menu.facts.isStaged
            onTriggered: menu.explorer.unstage(menu.facts.node)
        }
    ]
}
