import QtQuick
import QtQuick.Layouts
import Spacehound

// One section of the suggestions page: its category's groups under the category's title and total, or
// the groups whose rules could not look under "Needs Full Disk Access". No settings pane grants that
// access on Linux, so that section has nothing at the end of its header.
ListSection {
    id: section

    required property string title
    required property bool needsAccess
    required property string totalText
    required property var groups
    required property CleanupViewModel page
    property FileMenu fileMenu

    heading: title
    Layout.fillWidth: true

    trailing: Text {
        visible: !section.needsAccess
        text: section.totalText
        color: AppPalette.secondaryText
        font.family: Typography.tabularFamily
        font.pixelSize: Typography.subheadline
        font.weight: Font.DemiBold
    }

    // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    Repeater {
        id: rows
        model: section.groups

        CleanupGroupRow {
            objectName: "group-" + title
            page: section.page
            fileMenu: section.fileMenu
            isLast: index === rows.count - 1
        }
    }
    // qmllint enable unqualified
}
