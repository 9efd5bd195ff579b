import QtQuick
import QtQuick.Layouts
import Spacehound

// The settings window's content: the four tabs over the selected tab's form, 540 points wide, as tall as
// that form. The selected tab is the app model's, so it lasts while the program runs. Every control writes
// its setting at once; there is nothing to apply or cancel.
Item {
    id: view

    readonly property SettingsPresenter presenter: SettingsPresenter {
        app: AppModel
    }

    implicitWidth: 540 + 2 * 20
    implicitHeight: column.implicitHeight + 2 * 20

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: 540
        spacing: 18

        SegmentedTabs {
            objectName: "settingsTabs"
            tabs: view.presenter.tabs
            currentIndex: view.presenter.tab
            Layout.alignment: Qt.AlignHCenter
            onActivated: index => view.presenter.tab = index
        }
        Loader {
            objectName: "settingsTab"
            sourceComponent: [general, cleanup, excluded, updates][view.presenter.tab]
            Layout.fillWidth: true
        }
    }

    // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    Component {
        id: general
        GeneralSettings {
            presenter: view.presenter
        }
    }
    Component {
        id: cleanup
        CleanupSettings {
            presenter: view.presenter
        }
    }
    Component {
        id: excluded
        ExcludedSettings {
            presenter: view.presenter
        }
    }
    Component {
        id: updates
        UpdateSettings {
            presenter: view.presenter
        }
    }
}
