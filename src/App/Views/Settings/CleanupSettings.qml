import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The Cleanup tab: how old and how large things must be before they are suggested, the smallest file the
// duplicate search compares, and the analysis again with the values now set. A change is stored at once
// and applies from the next analysis.
ColumnLayout {
    id: tab

    required property SettingsPresenter presenter

    spacing: 16

    FormSection {
        heading: "Suggest when"
        footer: "Old downloads and archives are suggested, never selected for you."
        Layout.fillWidth: true

        DayStepper {
            objectName: "downloadsStepper"
            stepper: tab.presenter.downloads
            divided: false
        }
        DayStepper {
            objectName: "projectsStepper"
            stepper: tab.presenter.projects
        }
        DayStepper {
            objectName: "archivesStepper"
            stepper: tab.presenter.archives
        }
    }
    FormSection {
        heading: "Large files"
        Layout.fillWidth: true

        FormRow {
            label: "At least"
            divided: false
            PopUpPicker {
                objectName: "largeFilePicker"
                minimumWidth: 140
                font.pixelSize: Typography.body
                model: tab.presenter.largeFileOptions
                selectedIndex: tab.presenter.largeFileIndex
                Accessible.name: "At least"
                onChosen: index => tab.presenter.chooseLargeFileSize(index)
            }
        }
        DayStepper {
            objectName: "largeFileAgeStepper"
            stepper: tab.presenter.largeFileAge
        }
    }
    FormSection {
        heading: "Duplicates"
        Layout.fillWidth: true

        FormRow {
            label: "Ignore files smaller than"
            divided: false
            PopUpPicker {
                objectName: "duplicatePicker"
                minimumWidth: 140
                font.pixelSize: Typography.body
                model: tab.presenter.duplicateOptions
                selectedIndex: tab.presenter.duplicateIndex
                Accessible.name: "Ignore files smaller than"
                onChosen: index => tab.presenter.chooseDuplicateSize(index)
            }
        }
    }
    FormSection {
        Layout.fillWidth: true

        FormButtonRow {
            buttonName: "applyButton"
            text: "Apply and Look Again"
            onClicked: tab.presenter.applyAndLookAgain()
        }
    }
}
