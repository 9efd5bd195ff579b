import QtQuick
import Spacehound

// What a map chart shows a screen reader: one button per ring-1 segment of the sunburst or depth-1 tile
// of the treemap, named after its item, with its size (and in the sunburst its share and category) as
// the value; pressing it zooms into the item. Nothing is drawn. Placed in the pane, beside the chart.
Repeater {
    id: elements

    required property Item chart

    // A button was pressed: zoom into its node.
    signal zoom(int node)

    objectName: "chartElements"
    model: ChartElementsModel {
        chart: elements.chart
    }

    // Reaches this file's ids from inside a delegate, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    delegate: Item {
        required property int node
        required property string name
        required property string value

        Accessible.role: Accessible.Button
        Accessible.name: name
        Accessible.description: value
        Accessible.onPressAction: elements.zoom(node)
    }
    // qmllint enable unqualified
}
