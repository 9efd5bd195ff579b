import QtQuick
import Spacehound

// The treemap of the centre folder: the pointer names the tile under it, a click selects it, a double
// click zooms into the folder (or into the folder that frames a file); the secondary button opens the
// node menu.
Item {
    id: pane

    required property SpaceExplorer explorer
    property var hit: null
    property point pointer
    readonly property alias chart: chart
    readonly property alias menu: menu

    Accessible.role: Accessible.Grouping
    Accessible.name: "Treemap of " + explorer.centerName

    function track(x, y) {
        pointer = Qt.point(x, y)
        hit = chart.tileAt(x, y)
        explorer.hover(hit)
    }

    function leave() {
        hit = null
        explorer.hover(null)
    }

    TreemapChart {
        id: chart
        anchors.fill: parent
        scan: pane.explorer.scan
        coloring: pane.explorer.coloring
        center: pane.explorer.center
        hovered: pane.explorer.hovered
        selected: pane.explorer.selected
        Accessible.ignored: true
        onCenterChanged: pane.hit = null
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPositionChanged: (mouse) => pane.track(mouse.x, mouse.y)
        // Entering says where the pointer is too: what lies there is named without waiting for a move.
        onEntered: pane.track(mouseX, mouseY)
        onExited: pane.leave()
        onClicked: (mouse) => {
            if (mouse.button === Qt.RightButton) {
                pane.track(mouse.x, mouse.y)
                menu.openForNode(pane.explorer.menuNode)
            } else {
                pane.explorer.clickTile(chart.tileAt(mouse.x, mouse.y))
            }
        }
        onDoubleClicked: (mouse) => {
            if (mouse.button === Qt.LeftButton)
                pane.explorer.doubleClickTile(chart.tileAt(mouse.x, mouse.y))
        }
    }

    ChartElements {
        chart: pane.chart
        onZoom: (node) => pane.explorer.zoom(node)
    }

    // A new tree leaves nothing of the old one under the pointer, and so no tooltip of it.
    Connections {
        target: pane.explorer
        function onTreeChanged() { pane.leave() }
    }

    ChartTooltip {
        objectName: "chartTooltip"
        content: pane.hit ? pane.explorer.tooltip(pane.hit) : null
        at: chart.tooltipCenter(pane.pointer.x, pane.pointer.y)
    }

    NodeMenu {
        id: menu
        explorer: pane.explorer
    }
}
