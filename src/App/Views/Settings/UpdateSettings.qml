import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The Updates tab: automatic checks (only where the build is configured for updates), a check now, and the
// program's version. A check that cannot run says so over the settings window, where it was asked for.
ColumnLayout {
    id: tab

    required property SettingsPresenter presenter
    readonly property alias updatesAlert: updatesAlert

    spacing: 16

    FormSection {
        footer: tab.presenter.updatesFooter(Updater.isConfigured)
        Layout.fillWidth: true

        FormRow {
            label: "Check for updates automatically"
            divided: false
            ToggleSwitch {
                objectName: "automaticToggle"
                enabled: Updater.isConfigured
                on: tab.presenter.checksAutomatically
                Accessible.name: "Check for updates automatically"
                onSwitched: checks => tab.presenter.setChecksAutomatically(checks)
            }
        }
        FormButtonRow {
            buttonName: "checkNowButton"
            text: "Check for Updates Now"
            divided: true
            onClicked: updatesAlert.check()
        }
    }
    UpdatesAlert {
        id: updatesAlert
        objectName: "updatesAlert"
    }

    FormSection {
        heading: "Version"
        Layout.fillWidth: true

        FormRow {
            label: "Spacehound"
            divided: false
            Text {
                objectName: "versionText"
                text: Updater.versionText
                color: AppPalette.secondaryText
                font.pixelSize: Typography.body
                font.family: Typography.tabularFamily
            }
        }
    }
}
