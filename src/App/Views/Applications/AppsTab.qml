import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The applications page's apps tab: the filter field and the list of applications, largest first, beside
// the selected application's detail (or a note inviting to pick one). The filter starts empty each time
// the tab is built; the selection is the model's and outlives the tab.
SplitView {
    id: appsTab

    required property ApplicationsPresenter presenter
    // For tests.
    readonly property alias list: appList
    readonly property alias filterField: filterField
    readonly property alias detailPane: detailLoader.item

    orientation: Qt.Horizontal
    handle: Rectangle {
        implicitWidth: 1
        color: AppPalette.cardStroke
    }

    Component.onCompleted: {
        presenter.filter = ""
        presenter.detail.appear()
    }

    ColumnLayout {
        spacing: 0
        SplitView.minimumWidth: 280
        SplitView.preferredWidth: 340

        TextField {
            id: filterField
            objectName: "filterField"
            placeholderText: "Filter apps"
            font.pixelSize: Typography.body
            color: AppPalette.primaryText
            placeholderTextColor: AppPalette.tertiaryText
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 8
            onTextChanged: appsTab.presenter.filter = text
            Keys.onDownPressed: appList.forceActiveFocus()
            background: Rectangle {
                implicitHeight: 28
                radius: 7
                color: AppPalette.cardBackground
                border.width: 1
                border.color: filterField.activeFocus ? AppPalette.focusRing : AppPalette.cardStroke
            }
        }

        ListView {
            id: appList
            objectName: "appList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            leftMargin: 8
            rightMargin: 8
            clip: true
            spacing: 2
            model: appsTab.presenter.apps
            currentIndex: appsTab.presenter.selectedRow
            highlightFollowsCurrentItem: false
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: "Applications"
            Keys.onUpPressed: appsTab.presenter.selectRow(Math.max(appsTab.presenter.selectedRow - 1, 0))
            Keys.onDownPressed: appsTab.presenter.selectRow(Math.min(appsTab.presenter.selectedRow + 1, count - 1))
            onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)

            // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
            // qmllint disable unqualified
            delegate: AppRow {
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                selected: index === appsTab.presenter.selectedRow
                onClicked: {
                    appList.forceActiveFocus()
                    appsTab.presenter.selectedPath = path
                }
            }
            // qmllint enable unqualified
        }
    }

    Loader {
        id: detailLoader
        SplitView.minimumWidth: 360
        SplitView.fillWidth: true
        sourceComponent: appsTab.presenter.detail.shown ? detailComponent : emptyComponent
    }

    // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    Component {
        id: detailComponent
        AppDetailPane {
            detail: appsTab.presenter.detail
            usage: AppModel.appUsage
        }
    }
    // qmllint enable unqualified
    Component {
        id: emptyComponent
        EmptyState {
            objectName: "selectAnApp"
            symbol: "square.stack.3d.up"
            title: "Select an app"
            message: "See how much space it uses, including caches, preferences and support files it left around your computer."
        }
    }
}
