import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The applications page's leftovers tab: support files of applications that are no longer installed, each
// with a check box, and the bar that stages the checked ones. While the applications are read and nothing
// is found yet it says it is looking; when nothing was found, that there are none.
Item {
    id: leftoversTab

    required property LeftoversPresenter presenter
    // For tests.
    readonly property alias list: orphanList

    Component.onCompleted: presenter.reset()

    ColumnLayout {
        objectName: "looking"
        anchors.centerIn: parent
        visible: leftoversTab.presenter.state === LeftoversPresenter.State.looking
        spacing: 10
        Spinner {
            size: 32
            running: parent.visible
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            text: "Looking for leftovers…"
            color: AppPalette.secondaryText
            font.pixelSize: Typography.callout
            Layout.alignment: Qt.AlignHCenter
        }
    }

    EmptyState {
        objectName: "noLeftovers"
        anchors.fill: parent
        visible: leftoversTab.presenter.state === LeftoversPresenter.State.nothingFound
        symbol: "checkmark.circle"
        title: "No leftovers"
        message: "No support files from apps that are no longer installed."
    }

    ListView {
        id: orphanList
        objectName: "orphanList"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: bar.top }
        visible: leftoversTab.presenter.state === LeftoversPresenter.State.list
        leftMargin: 20
        rightMargin: 20
        bottomMargin: 12
        clip: true
        spacing: 2
        model: leftoversTab.presenter.rows
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: "Leftovers"

        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // qmllint disable unqualified
        header: Text {
            objectName: "leftoversHeader"
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            leftPadding: 8
            bottomPadding: 8
            text: leftoversTab.presenter.header
            color: AppPalette.secondaryText
            font.pixelSize: Typography.subheadline
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        // qmllint enable unqualified

        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // qmllint disable unqualified
        delegate: RowLayout {
            id: orphanRow

            required property var path
            required property string name
            required property string detail
            required property string sizeText
            required property bool staged
            required property bool checked

            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            spacing: 10

            CheckButton {
                checkState: orphanRow.checked ? Qt.Checked : Qt.Unchecked
                Accessible.name: orphanRow.name
                onClicked: leftoversTab.presenter.toggle(orphanRow.path)
            }
            FileLabel {
                path: orphanRow.path
                title: orphanRow.name
                detail: orphanRow.detail
                iconSize: 22
                Layout.topMargin: 3
                Layout.bottomMargin: 3
            }
            Text {
                visible: orphanRow.staged
                text: "Staged"
                color: AppPalette.stagedText
                font.pixelSize: Typography.caption
                font.weight: Font.DemiBold
            }
            Text {
                text: orphanRow.sizeText
                color: AppPalette.secondaryText
                font.family: Typography.tabularFamily
                font.pixelSize: Typography.callout
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: orphanMenu.openFor(orphanRow.path)
            }
        }
        // qmllint enable unqualified
    }

    Rectangle {
        id: bar
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: orphanList.visible
        height: visible ? stageButton.implicitHeight + 28 : 0
        color: AppPalette.tint(AppPalette.windowBackground, 0.94)

        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 1
            color: AppPalette.cardStroke
        }
        ProminentButtonStyle {
            id: stageButton
            objectName: "stageButton"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: leftoversTab.presenter.buttonText
            symbol: "tray.and.arrow.down"
            enabled: leftoversTab.presenter.canStage
            onClicked: leftoversTab.presenter.stageSelected()
        }
    }

    FileMenu {
        id: orphanMenu
    }
}
