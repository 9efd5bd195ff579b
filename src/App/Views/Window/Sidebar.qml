import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The sidebar: the nine pages in their four groups, the current one selected, with the tray's total on
// Suggestions and the number of duplicate groups on Duplicates; the footer is pinned below the list. The
// list takes the keyboard focus as one control, whose arrow keys choose the row above or below.
Rectangle {
    id: sidebar

    // The window's chrome: the platform's grey in the light appearances, the cards' navy in the dark ones.
    color: AppPalette.isDark ? AppPalette.cardBackground : AppPalette.windowBackground

    Flickable {
        id: list
        objectName: "sidebarList"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: footer.top }
        contentHeight: groups.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        // One stop of the Tab key; the arrow keys then move the selection, and so the page, row by row.
        activeFocusOnTab: true
        Accessible.role: Accessible.List
        Keys.onUpPressed: AppModel.window.section = MainWindowModel.sectionBeside(AppModel.window.section, -1)
        Keys.onDownPressed: AppModel.window.section = MainWindowModel.sectionBeside(AppModel.window.section, 1)

        Column {
            id: groups
            x: 10
            y: 10
            width: list.width - 20
            spacing: 14

            Repeater {
                model: MainWindowModel.sidebarGroups

                Column {
                    id: group

                    required property sidebarGroup modelData

                    width: parent ? parent.width : 0
                    spacing: 2

                    Text {
                        visible: group.modelData.title.length > 0
                        text: group.modelData.title
                        leftPadding: 8
                        bottomPadding: 4
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.caption
                        font.weight: Font.DemiBold
                        Accessible.role: Accessible.Heading
                    }

                    Repeater {
                        model: group.modelData.sections

                        // Reaches the list's id from inside a delegate, which Qt 6.4's linter cannot follow.
                        // qmllint disable unqualified
                        SidebarRow {
                            required property int modelData
                            width: parent ? parent.width : 0
                            section: modelData
                            showsFocus: list.activeFocus
                            onPressed: list.forceActiveFocus()
                        }
                        // qmllint enable unqualified
                    }
                }
            }
        }
    }

    SidebarFooter {
        id: footer
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
    }
}
