import QtQuick
import QtQuick.Layouts
import Spacehound

// The settings every copy is made with, beside the drop area: the video preset, the photo format and the
// photo quality, in a grid whose labels line up at their trailing edge. The photo controls take the width
// of the video picker. Each change is written at once, and the waiting files of its kind are estimated again.
Card {
    id: settingsCard

    required property CompressPresenter presenter

    padding: 16

    GridLayout {
        columns: 2
        columnSpacing: 10
        rowSpacing: 8
        Layout.alignment: Qt.AlignCenter
        Layout.fillHeight: true

        Text {
            text: "Videos"
            color: AppPalette.primaryText
            font.pixelSize: Typography.callout
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        }
        PopUpPicker {
            id: videoPicker
            objectName: "videoPreset"
            model: settingsCard.presenter.videoPresetTitles
            selectedIndex: settingsCard.presenter.videoPreset
            Accessible.name: "Videos"
            onChosen: index => settingsCard.presenter.chooseVideoPreset(index)
        }

        Text {
            text: "Photos"
            color: AppPalette.primaryText
            font.pixelSize: Typography.callout
            Layout.topMargin: 10
            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        }
        Item {
            implicitWidth: videoPicker.implicitWidth
            implicitHeight: photoFormat.implicitHeight
            Layout.topMargin: 10
            SegmentedTabs {
                id: photoFormat
                objectName: "photoFormat"
                tabs: settingsCard.presenter.photoFormatTabs
                currentIndex: settingsCard.presenter.photoFormat
                accessibleName: "Photos"
                onActivated: (index) => settingsCard.presenter.choosePhotoFormat(index)
            }
        }

        Text {
            text: "Quality"
            color: AppPalette.primaryText
            font.pixelSize: Typography.callout
            Layout.alignment: Qt.AlignRight | Qt.AlignTop
            Layout.topMargin: 2
        }
        ColumnLayout {
            spacing: 2
            Layout.preferredWidth: videoPicker.implicitWidth
            Layout.maximumWidth: videoPicker.implicitWidth

            RowLayout {
                spacing: 8
                Layout.fillWidth: true
                ValueSlider {
                    id: qualitySlider
                    objectName: "quality"
                    from: 0.40
                    to: 0.95
                    stepSize: 0.05
                    value: settingsCard.presenter.quality
                    Accessible.name: "Photo quality"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 40
                    onMoved: settingsCard.presenter.chooseQuality(qualitySlider.value)
                }
                Text {
                    objectName: "qualityText"
                    text: settingsCard.presenter.qualityText
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.callout
                    font.family: Typography.tabularFamily
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: 36
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.rightMargin: 44
                Accessible.ignored: true
                Text {
                    text: "Smaller"
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption2
                }
                Item { Layout.fillWidth: true }
                Text {
                    text: "Sharper"
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption2
                }
            }
        }
    }
}
