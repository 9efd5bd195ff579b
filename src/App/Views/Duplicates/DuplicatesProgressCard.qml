import QtQuick
import QtQuick.Layouts
import Spacehound

// The running search on the duplicates page: its stage, how many files of the stage are done once the
// stage counts them, and how files are compared.
Card {
    id: card

    required property DuplicatesPresenter presenter

    padding: 18

    ColumnLayout {
        spacing: 10
        Layout.fillWidth: true

        RowLayout {
            spacing: 10
            Spinner {
                objectName: "searchSpinner"
                running: card.visible
            }
            Text {
                objectName: "stageText"
                text: card.presenter.stageText
                color: AppPalette.primaryText
                font.pixelSize: Typography.headline
                font.weight: Font.DemiBold
            }
        }
        RowLayout {
            visible: card.presenter.showsProgressBar
            spacing: 10
            Layout.fillWidth: true
            ProgressLine {
                objectName: "searchProgress"
                from: 0
                to: 1
                value: card.presenter.progressFraction
                Layout.fillWidth: true
            }
            Text {
                objectName: "progressCount"
                text: card.presenter.progressCountText
                color: AppPalette.secondaryText
                font.family: Typography.tabularFamily
                font.pixelSize: Typography.caption
            }
        }
        Text {
            text: "Files are compared by size, then by their first and last 64 KB, then by a full SHA-256 hash. Nothing is changed."
            color: AppPalette.secondaryText
            font.pixelSize: Typography.caption
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
