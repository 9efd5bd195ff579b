import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The map's explorer: the path bar with the chart picker over the chart of the centre folder and the
// list of its children, and, when shown, the inspector of the selected item. Everything it shows and
// does goes through `explorer`.
Item {
    id: view

    required property SpaceExplorer explorer
    // The chart pane, showing the explorer's chart form.
    readonly property ChartPane pane: chartPane

    // Ctrl+Up and Escape zoom out, as the hole of the sunburst does.
    Shortcut {
        sequences: ["Ctrl+Up", "Escape"]
        enabled: view.visible && view.explorer.hasTree
        onActivated: view.explorer.zoomOut()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 28
                Layout.rightMargin: 28
                Layout.topMargin: 18
                Layout.bottomMargin: 10
                spacing: 12

                Breadcrumb {
                    explorer: view.explorer
                    Layout.fillWidth: true
                    Layout.minimumWidth: 60
                }
                SegmentedTabs {
                    objectName: "chartPicker"
                    tabs: view.explorer.modes
                    currentIndex: view.explorer.mode
                    onActivated: (index) => view.explorer.mode = index
                    ToolTip.visible: hovered.hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Switch between sunburst and treemap"
                    HoverHandler { id: hovered }
                }
                MapButton {
                    text: "Inspector"
                    symbol: "sidebar.trailing"
                    checked: view.explorer.showInspector
                    help: "Show or hide details"
                    onClicked: view.explorer.showInspector = !view.explorer.showInspector
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                ChartPane {
                    id: chartPane
                    explorer: view.explorer
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.minimumWidth: 200
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 16
                }
                Rectangle {
                    Layout.fillHeight: true
                    implicitWidth: 1
                    color: AppPalette.cardStroke
                }
                ChildrenList {
                    explorer: view.explorer
                    Layout.fillHeight: true
                    Layout.preferredWidth: 260
                    Layout.minimumWidth: 200
                    Layout.maximumWidth: 300
                }
            }
        }
        Rectangle {
            visible: view.explorer.showInspector
            Layout.fillHeight: true
            implicitWidth: 1
            color: AppPalette.cardStroke
        }
        SpaceInspector {
            objectName: "inspector"
            visible: view.explorer.showInspector
            explorer: view.explorer
            Layout.fillHeight: true
            Layout.preferredWidth: 280
            Layout.maximumWidth: 280
        }
    }
}
