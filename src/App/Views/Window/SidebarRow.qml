import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One page in the sidebar: its symbol and title, selected while it is the page shown; choosing it shows
// the page. Suggestions carries the tray's total while anything is staged, Duplicates the number of
// duplicate groups while there are any.
AbstractButton {
    id: row

    property int section
    // The sidebar has the keyboard focus: the selected row shows the focus ring.
    property bool showsFocus: false
    readonly property var info: AppModel.window.sections[section]
    readonly property bool selected: AppModel.window.section === section
    readonly property bool showsTrayBadge: section === WindowState.AppSection.suggestions && AppModel.tray.count > 0
    readonly property int duplicateGroups: section === WindowState.AppSection.duplicates && AppModel.duplicates
                                           ? AppModel.duplicates.groupCount : 0

    objectName: "sidebarRow-" + info.rawValue
    implicitHeight: 28
    leftPadding: 8
    rightPadding: 8
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: info.title
    Accessible.description: "Ctrl+" + info.shortcutDigit
    Accessible.selected: selected

    // Choosing the page shown already does nothing, so the page never goes blank.
    onClicked: if (!selected) AppModel.window.section = section

    background: Rectangle {
        radius: 6
        color: row.selected ? AppPalette.accent
                            : row.hovered ? AppPalette.quaternaryText : AppPalette.clear

        Rectangle {
            visible: row.selected && row.showsFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: 9
            color: AppPalette.clear
            border.width: 3
            border.color: AppPalette.focusRing
        }
    }

    contentItem: RowLayout {
        spacing: 8

        SymbolIcon {
            symbol: row.info.symbol
            size: Typography.body + 1
            color: row.selected ? AppPalette.onAccent : AppPalette.accent
            Layout.preferredWidth: 20
        }
        Text {
            text: row.info.title
            color: row.selected ? AppPalette.onAccent : AppPalette.primaryText
            font.pixelSize: Typography.body
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        StagedBadge {
            objectName: "trayBadge"
            visible: row.showsTrayBadge
            text: MainWindowModel.trayBadge
            Layout.leftMargin: 4
        }
        CountBadge {
            objectName: "duplicatesBadge"
            visible: row.duplicateGroups > 0
            text: MainWindowModel.countText(row.duplicateGroups)
            selected: row.selected
        }
    }
}
