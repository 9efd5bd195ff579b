import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The applications page's login items tab: the programs that start at login (the autostart entries), the
// user's own and every user's, each with its switch. Showing the tab reads the entries again.
ColumnLayout {
    id: loginItemsTab

    required property LoginItemsPresenter presenter
    // For tests.
    readonly property alias list: itemList

    spacing: 0

    Component.onCompleted: presenter.shown()

    InfoLabel {
        text: "Spacehound turns login items on and off through their autostart entries. It never removes their files."
        Layout.fillWidth: true
        Layout.leftMargin: 28
        Layout.rightMargin: 28
        Layout.bottomMargin: 8
    }

    ListView {
        id: itemList
        objectName: "loginItemList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        leftMargin: 20
        rightMargin: 20
        clip: true
        spacing: 2
        model: loginItemsTab.presenter.rows
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: "Login items"
        section.property: "section"
        section.delegate: Text {
            required property string section
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            topPadding: 12
            bottomPadding: 6
            leftPadding: 8
            text: section
            color: AppPalette.secondaryText
            font.pixelSize: Typography.subheadline
            font.weight: Font.DemiBold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // qmllint disable unqualified
        delegate: LaunchItemRow {
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            canSwitch: loginItemsTab.presenter.canSwitch
            lockReason: loginItemsTab.presenter.lockReason
            onSwitched: (enabled) => loginItemsTab.presenter.setEnabled(plistPath, enabled)
            onMenuRequested: itemMenu.openFor(plistPath)
        }
        // qmllint enable unqualified
    }

    FileMenu {
        id: itemMenu
    }
}
