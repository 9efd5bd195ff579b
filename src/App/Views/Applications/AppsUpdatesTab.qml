import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The applications page's updates tab: each application not made by Apple with what its own update feed
// says, those with an update first; "Open" starts an application so it can update itself. The tab checks
// the feeds once by itself; "Check Again" checks them again.
ColumnLayout {
    id: updatesTab

    required property UpdatesPresenter presenter
    // For tests.
    readonly property alias list: updateList

    spacing: 0

    Component.onCompleted: presenter.shown()
    Component.onDestruction: presenter.hidden()

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Layout.leftMargin: 28
        Layout.rightMargin: 28
        Layout.bottomMargin: 8

        InfoLabel {
            text: "Spacehound checks each app's own update feed. Nothing is downloaded or installed."
            Layout.fillWidth: true
        }
        Spinner {
            objectName: "checkingIndicator"
            visible: updatesTab.presenter.isChecking
        }
        BorderedButtonStyle {
            objectName: "checkAgain"
            text: "Check Again"
            enabled: updatesTab.presenter.canCheckAgain
            onClicked: updatesTab.presenter.checkAgain()
        }
    }

    ListView {
        id: updateList
        objectName: "updateList"
        Layout.fillWidth: true
        Layout.fillHeight: true
        leftMargin: 20
        rightMargin: 20
        clip: true
        spacing: 2
        model: updatesTab.presenter.rows
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: "Updates"

        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // qmllint disable unqualified
        delegate: RowLayout {
            id: updateRow

            required property var path
            required property string name
            required property string versionLine
            required property url iconSource
            required property int updateState
            required property string statusText
            required property string tooltip

            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            height: Math.max(implicitHeight, 26) + 4 + 4
            spacing: 10

            AppIcon {
                source: updateRow.iconSource
                path: updateRow.path
                size: 26
            }
            ColumnLayout {
                spacing: 1
                Layout.fillWidth: true
                Text {
                    text: updateRow.name
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.body
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Text {
                    text: updateRow.versionLine
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
            UpdateStatusView {
                objectName: "status"
                updateState: updateRow.updateState
                statusText: updateRow.statusText
                tooltip: updateRow.tooltip
                onOpen: updatesTab.presenter.open(updateRow.path)
                onOpenAppStore: updatesTab.presenter.openAppStore()
            }
        }
        // qmllint enable unqualified
    }
}
