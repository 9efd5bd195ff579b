import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The children of the centre folder, largest first (at most 300 rows, the rest counted in one line):
// a click selects a child, a double click or Return opens it (a folder becomes the centre), the
// secondary button opens its node menu without selecting it.
ColumnLayout {
    id: list

    required property SpaceExplorer explorer

    spacing: 0

    SpaceChildrenModel {
        id: childModel
        explorer: list.explorer
    }

    Connections {
        target: childModel
        function onCenterReplaced() { rows.positionViewAtBeginning() }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        Text {
            text: childModel.countText
            font.pixelSize: Typography.caption
            font.weight: Font.DemiBold
            color: AppPalette.secondaryText
        }
        Item { Layout.fillWidth: true }
        Text {
            text: childModel.sizeText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.caption
            font.weight: Font.DemiBold
            color: AppPalette.secondaryText
        }
    }

    ListView {
        id: rows
        objectName: "childrenRows"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: childModel
        currentIndex: childModel.selectedRow
        keyNavigationEnabled: true
        // A stop of the Tab chain, so the rows can be chosen and opened from the keyboard alone.
        activeFocusOnTab: true
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: "Items in " + list.explorer.centerName
        Keys.onReturnPressed: list.explorer.zoom(childModel.nodeAt(currentIndex))
        Keys.onEnterPressed: list.explorer.zoom(childModel.nodeAt(currentIndex))
        Keys.onUpPressed: list.explorer.selected = childModel.nodeAt(Math.max(currentIndex - 1, 0))
        Keys.onDownPressed: list.explorer.selected = childModel.nodeAt(Math.min(currentIndex + 1, count - 1))

        highlight: Rectangle {
            radius: 6
            color: AppPalette.tint(AppPalette.accent, 0.16)
        }

        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // qmllint disable unqualified
        delegate: ChildRow {
            width: ListView.view.width
            onClicked: (mouse) => {
                rows.forceActiveFocus()
                // The secondary button opens the row's menu and leaves the selection as it was.
                if (mouse.button === Qt.RightButton)
                    menu.openForNode(node)
                else
                    list.explorer.selected = node
            }
            onDoubleClicked: list.explorer.zoom(node)
        }

        footer: Item {
            width: ListView.view.width
            height: childModel.leftOutText.length > 0 ? leftOut.implicitHeight + 12 : 0
            Text {
                id: leftOut
                x: 14
                y: 6
                visible: childModel.leftOutText.length > 0
                text: childModel.leftOutText
                font.pixelSize: Typography.caption
                color: AppPalette.secondaryText
            }
        }
        // qmllint enable unqualified
    }

    NodeMenu {
        id: menu
        objectName: "childMenu"
        explorer: list.explorer
    }
}
