import QtQuick
import QtQuick.Layouts
import Spacehound

// The applications page: the installed applications with the space each takes with its support files,
// the selected one's details, and the tabs of support files left by removed applications, of updates and
// of login items. Everything shown comes from its presenter, which the window keeps for the run; showing
// the page reads the applications once per run and starts the usage readings, leaving it stops them.
Item {
    id: applicationsPage

    required property ApplicationsPresenter presenter
    readonly property int section: WindowState.AppSection.applications
    // For tests: the tab shown.
    readonly property alias tabItem: tabLoader.item

    Component.onCompleted: presenter.appear()
    Component.onDestruction: presenter.disappear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        PageHeader {
            title: "Applications"
            subtitle: applicationsPage.presenter.subtitle
            Layout.fillWidth: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            Layout.topMargin: 28

            SegmentedTabs {
                objectName: "tabPicker"
                tabs: applicationsPage.presenter.tabs
                currentIndex: applicationsPage.presenter.tabIndex
                onActivated: (index) => applicationsPage.presenter.tabIndex = index
            }
        }

        Loader {
            id: tabLoader
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: [appsTab, leftoversTab, updatesTab, loginItemsTab][applicationsPage.presenter.tabIndex]
        }
    }

    // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    Component {
        id: appsTab
        AppsTab {
            presenter: applicationsPage.presenter
        }
    }
    Component {
        id: leftoversTab
        LeftoversTab {
            presenter: applicationsPage.presenter.leftovers
        }
    }
    Component {
        id: updatesTab
        AppsUpdatesTab {
            presenter: applicationsPage.presenter.updates
        }
    }
    Component {
        id: loginItemsTab
        LoginItemsTab {
            presenter: applicationsPage.presenter.loginItems
        }
    }
    // qmllint enable unqualified

    AlertDialog {
        objectName: "loginItemAlert"
        shown: applicationsPage.presenter.hasLaunchItemError
        heading: "Couldn't change that login item"
        message: applicationsPage.presenter.launchItemError
        onDismissed: applicationsPage.presenter.dismissLaunchItemError()
    }
}
