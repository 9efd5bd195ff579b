import QtQuick
import Spacehound

// The sunburst of the centre folder: the pointer names the segment under it in a tooltip, a click on a
// folder zooms into it, on a file selects it, in the hole zooms out; the secondary button opens the
// node menu. While a zoom moves nothing lies under the pointer.
Item {
    id: pane

    required property SpaceExplorer explorer
    // What the chart found under the pointer (a segment as the chart describes it), or null.
    property var hit: null
    property point pointer
    property bool hoveringHole: false
    readonly property alias chart: chart
    readonly property alias menu: menu

    Accessible.role: Accessible.Grouping
    Accessible.name: "Space used in " + explorer.centerName

    function track(x, y) {
        pointer = Qt.point(x, y)
        hoveringHole = chart.holeContains(x, y)
        hit = chart.segmentAt(x, y)
        explorer.hover(hit)
    }

    function leave() {
        hit = null
        hoveringHole = false
        explorer.hover(null)
    }

    SunburstChart {
        id: chart
        anchors.fill: parent
        // With less motion a zoom switches at once.
        animated: !AppPalette.reduceMotion
        scan: pane.explorer.scan
        coloring: pane.explorer.coloring
        center: pane.explorer.center
        hovered: pane.explorer.hovered
        selected: pane.explorer.selected
        Accessible.ignored: true
        onTransitionStarted: {
            pane.hit = null
            if (AppPalette.reduceMotion)
                progress = 1
        }
    }

    CenterLabel {
        anchors.centerIn: parent
        width: chart.centerLabelSide(pane.width, pane.height)
        height: width
        name: pane.explorer.centerName
        sizeText: pane.explorer.centerSizeText
        showsBack: pane.hoveringHole && pane.explorer.canZoomOut
    }

    MouseArea {
        id: pointerArea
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
                pane.explorer.clickSunburst(chart.segmentAt(mouse.x, mouse.y), chart.holeContains(mouse.x, mouse.y))
            }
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
