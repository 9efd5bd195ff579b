import QtQuick
import Spacehound

// The chart of the centre folder, a sunburst or a treemap. The pointer goes to the chart as coordinates:
// it names what lies under it in a tooltip; a click on the sunburst zooms into a folder, selects a file
// and zooms out in the hole, while on the treemap it selects and a double click zooms; the secondary
// button opens the node menu. While a sunburst zoom moves, or once a new tree came, nothing lies under
// the pointer until it moves.
Item {
    id: pane

    required property SpaceExplorer explorer
    // An AppSettings.SpaceChartMode: the explorer's chart form unless set.
    property int kind: explorer.mode
    readonly property MapChart chart: chartLoader.item as MapChart
    readonly property alias menu: menu
    readonly property bool hoveringHole: pane.chart !== null && pane.chart.pointerInHole

    Accessible.role: Accessible.Grouping
    Accessible.name: (kind === AppSettings.SpaceChartMode.treemap ? "Treemap of " : "Space used in ")
                     + explorer.centerName

    Loader {
        id: chartLoader
        anchors.fill: parent
        sourceComponent: pane.kind === AppSettings.SpaceChartMode.treemap ? treemap : sunburst
        // The other chart under a resting pointer names what lies there, as entering does.
        onLoaded: {
            if (pointerArea.containsMouse)
                pane.chart.hoverAt(pointerArea.mouseX, pointerArea.mouseY)
        }
    }

    MouseArea {
        id: pointerArea
        anchors.fill: parent
        enabled: pane.chart !== null
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPositionChanged: (mouse) => pane.chart.hoverAt(mouse.x, mouse.y)
        // Entering says where the pointer is too: what lies there is named without waiting for a move.
        onEntered: pane.chart.hoverAt(mouseX, mouseY)
        onExited: pane.chart.leave()
        onClicked: (mouse) => {
            pane.chart.clickAt(mouse.x, mouse.y, mouse.button)
            if (mouse.button === Qt.RightButton)
                menu.openForNode(pane.explorer.menuNode)
        }
        onDoubleClicked: (mouse) => {
            if (mouse.button === Qt.LeftButton)
                pane.chart.doubleClickAt(mouse.x, mouse.y)
        }
    }

    ChartElements {
        chart: pane.chart
        onZoom: (node) => pane.explorer.zoom(node)
    }

    ChartTooltip {
        objectName: "chartTooltip"
        at: pane.chart ? pane.chart.tooltipCenter : Qt.point(0, 0)
        // Between two charts there is none: the tooltip keeps the empty content it started with.
        Binding on content {
            when: pane.chart !== null
            value: pane.chart ? pane.chart.tooltip : undefined
        }
    }

    NodeMenu {
        id: menu
        explorer: pane.explorer
    }

    // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    Component {
        id: sunburst
        SunburstChart {
            id: sunburstChart
            // With less motion a zoom switches at once.
            animated: !AppPalette.reduceMotion
            explorer: pane.explorer
            Accessible.ignored: true
            onTransitionStarted: {
                if (AppPalette.reduceMotion)
                    progress = 1
            }

            CenterLabel {
                anchors.centerIn: parent
                width: sunburstChart.centerLabelSide(sunburstChart.width, sunburstChart.height)
                height: width
                name: pane.explorer.centerName
                sizeText: pane.explorer.centerSizeText
                showsBack: sunburstChart.pointerInHole && pane.explorer.canZoomOut
            }
        }
    }
    Component {
        id: treemap
        TreemapChart {
            explorer: pane.explorer
            Accessible.ignored: true
        }
    }
    // qmllint enable unqualified
}
