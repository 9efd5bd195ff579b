import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The sidebar: the nine pages in their four groups, the current one selected, with the tray's total on
// Suggestions and the number of duplicate groups on Duplicates; the footer is pinned below the list.
Rectangle {
    id: sidebar

    // The window's chrome: the platform's grey in the light appearances, the cards' navy in the dark ones.
    color: AppPalette.isDark ? AppPalette.cardBackground : AppPalette.windowBackground

    Flickable {
        id: list
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: footer.top }
        contentHeight: groups.implicitHeight + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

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

                    required property var modelData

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

                        SidebarRow {
                            required property int modelData
                            width: parent ? parent.width : 0
                            section: modelData
                        }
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
