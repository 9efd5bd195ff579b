import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The General tab: the look, what a scan measures when none is named, the tray icon, the access state and
// a way to see the welcome again.
ColumnLayout {
    id: tab

    required property SettingsPresenter presenter

    spacing: 16

    FormSection {
        Layout.fillWidth: true

        FormRow {
            label: "Appearance"
            divided: false
            PopUpPicker {
                objectName: "appearancePicker"
                minimumWidth: 140
                font.pixelSize: Typography.body
                model: tab.presenter.appearanceOptions
                selectedIndex: tab.presenter.appearanceIndex
                Accessible.name: "Appearance"
                onChosen: index => tab.presenter.chooseAppearance(index)
            }
        }
        FormRow {
            label: "Scan by default"
            PopUpPicker {
                objectName: "targetPicker"
                minimumWidth: 140
                font.pixelSize: Typography.body
                model: tab.presenter.targetOptions
                selectedIndex: tab.presenter.targetIndex
                Accessible.name: "Scan by default"
                onChosen: index => tab.presenter.chooseTarget(index)
            }
        }
        FormRow {
            label: "Show Spacehound in the system tray"
            ToggleSwitch {
                objectName: "trayToggle"
                on: tab.presenter.showsInTray
                Accessible.name: "Show Spacehound in the system tray"
                onSwitched: shown => tab.presenter.setShowsInTray(shown)
            }
        }
        FormRow {
            label: "Full Disk Access"
            Text {
                objectName: "accessState"
                text: tab.presenter.hasFullDiskAccess ? "On" : "Off"
                color: tab.presenter.hasFullDiskAccess ? AppPalette.good : AppPalette.warning
                font.pixelSize: Typography.body
            }
        }
    }
    FormSection {
        Layout.fillWidth: true

        FormButtonRow {
            buttonName: "welcomeButton"
            text: "Show Welcome Again"
            onClicked: tab.presenter.showWelcomeAgain()
        }
    }
}
