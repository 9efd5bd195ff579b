import QtQuick
import QtQuick.Layouts
import Spacehound

// The compress page: smaller copies of videos and photos, written beside the originals. Files come in by
// a drop on the drop area, through "Choose Files…" or from the scan's largest videos and photos; the
// settings card beside the drop area says how copies are made, and the queue lists every file with its
// progress and result. Everything shown comes from its presenter, a CompressPresenter the window keeps,
// and every control calls one of its actions.
Item {
    id: compressPage

    required property CompressPresenter presenter
    readonly property int section: WindowState.AppSection.compress
    readonly property alias flickable: scroller

    // A new locale writes every size on the page anew.
    Binding {
        target: compressPage.presenter
        property: "sizeRevision"
        value: ViewText.sizeRevision
    }

    Component.onCompleted: presenter.shown = true
    Component.onDestruction: presenter.shown = false

    ScrollPage {
        id: scroller
        anchors.fill: parent
        spacing: 16

        PageHeader {
            title: "Compress"
            subtitle: "Smaller copies of videos (HEVC) and photos (HEIC or JPEG), saved next to the originals. Originals are never replaced; stage them for cleanup when you're happy with the copy."
            Layout.fillWidth: true
        }

        RowLayout {
            spacing: 14
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(dropZone.implicitHeight, settingsCard.implicitHeight)

            DropZone {
                id: dropZone
                objectName: "dropZone"
                Layout.fillWidth: true
                Layout.fillHeight: true
                onFilesDropped: (urls) => compressPage.presenter.addFiles(urls)
                onChoose: fileChooser.open()
            }
            CompressSettingsCard {
                id: settingsCard
                objectName: "settingsCard"
                presenter: compressPage.presenter
                Layout.preferredWidth: 300
                Layout.fillHeight: true
            }
        }

        RowLayout {
            objectName: "refusalNotice"
            visible: compressPage.presenter.refusalText.length > 0
            spacing: 6
            Layout.fillWidth: true
            SymbolIcon {
                symbol: "exclamationmark.circle"
                size: Typography.callout
                color: AppPalette.warning
                Layout.alignment: Qt.AlignTop
            }
            Text {
                objectName: "refusalText"
                text: compressPage.presenter.refusalText
                color: AppPalette.warning
                font.pixelSize: Typography.callout
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        CompressQueueCard {
            objectName: "queueCard"
            visible: compressPage.presenter.hasQueue
            presenter: compressPage.presenter
            fileMenu: fileMenu
            Layout.fillWidth: true
        }

        MediaSuggestionsCard {
            objectName: "suggestionsCard"
            presenter: compressPage.presenter
            fileMenu: fileMenu
            Layout.fillWidth: true
        }
    }

    // The menu of every file row of the page; files are never staged from it here.
    FileMenu {
        id: fileMenu
    }

    // "Stage Original" of a copy that holds less than its original asks first.
    ConfirmDialog {
        objectName: "stageShortCopy"
        shown: compressPage.presenter.isConfirmingStage
        heading: compressPage.presenter.stageConfirmationTitle
        message: compressPage.presenter.stageConfirmationMessage
        confirmText: "Stage Original"
        onConfirmed: compressPage.presenter.confirmStageOriginal()
        onCancelled: compressPage.presenter.cancelStageOriginal()
    }

    // Several videos and photos at once. The page is made by a loader, before it is in a window: the
    // chooser learns its window once the page is in one.
    FileChooser {
        id: fileChooser
        objectName: "fileChooser"
        parentWindow: compressPage.Window.window
        title: "Choose videos or photos"
        mode: FileChooser.Mode.files
        nameFilters: compressPage.presenter.chooserFilters
        onChosen: (urls) => compressPage.presenter.addFiles(urls)
    }
}
