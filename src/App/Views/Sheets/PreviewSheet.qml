import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The in-app preview of one file or folder (the platform's Quick Look): a picture, the start of a text,
// or the item's facts, with Open for the item's own application. "Done" (or Return) closes it.
Item {
    id: sheet

    property var path
    // What the sheet shows; tests read it.
    readonly property alias preview: preview

    signal done()

    implicitWidth: 720
    implicitHeight: 600
    focus: true
    Keys.onReturnPressed: sheet.done()
    Keys.onEnterPressed: sheet.done()

    FilePreview {
        id: preview
        path: sheet.path
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            spacing: 10
            Layout.margins: 16
            Layout.bottomMargin: 12
            FileIcon {
                path: sheet.path
                size: 28
            }
            Text {
                text: preview.name
                color: AppPalette.primaryText
                font.pixelSize: Typography.title3
                font.weight: Font.DemiBold
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
        }

        Rectangle {
            color: AppPalette.cardStroke
            implicitHeight: 1
            Layout.fillWidth: true
        }

        Item {
            id: body
            clip: true
            Layout.fillWidth: true
            Layout.fillHeight: true

            Spinner {
                anchors.centerIn: parent
                size: 32
                visible: preview.state === FilePreview.Loading
            }

            PreviewPicture {
                objectName: "previewPicture"
                anchors.fill: parent
                anchors.margins: 16
                visible: preview.state === FilePreview.Picture
                preview: preview
            }

            ColumnLayout {
                anchors.fill: parent
                visible: preview.state === FilePreview.Text
                spacing: 0

                ScrollView {
                    id: textScroll
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    TextArea {
                        text: preview.text
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        color: AppPalette.primaryText
                        font.family: "monospace"
                        font.pixelSize: Typography.callout
                        padding: 16
                        background: null
                    }
                }
                Text {
                    visible: preview.textNote.length > 0
                    text: preview.textNote
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption
                    Layout.margins: 10
                    Layout.leftMargin: 16
                }
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(460, parent.width - 48)
                visible: preview.state === FilePreview.Facts || preview.state === FilePreview.Missing
                spacing: 16

                FileIcon {
                    visible: preview.state === FilePreview.Facts
                    path: sheet.path
                    size: 96
                    Layout.alignment: Qt.AlignHCenter
                }
                Text {
                    visible: preview.message.length > 0
                    text: preview.message
                    color: preview.state === FilePreview.Missing ? AppPalette.primaryText : AppPalette.secondaryText
                    font.pixelSize: Typography.body
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                GridLayout {
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 6
                    Layout.alignment: Qt.AlignHCenter
                    Repeater {
                        model: preview.facts
                        delegate: Text {
                            required property labeledFact modelData
                            required property int index
                            text: modelData.label
                            color: AppPalette.secondaryText
                            font.pixelSize: Typography.callout
                            Layout.row: index
                            Layout.column: 0
                            Layout.alignment: Qt.AlignRight | Qt.AlignTop
                        }
                    }
                    Repeater {
                        model: preview.facts
                        delegate: Text {
                            required property labeledFact modelData
                            required property int index
                            text: modelData.value
                            color: AppPalette.primaryText
                            font.pixelSize: Typography.callout
                            wrapMode: Text.Wrap
                            Layout.row: index
                            Layout.column: 1
                            Layout.maximumWidth: 320
                        }
                    }
                }
            }
        }

        Rectangle {
            color: AppPalette.cardStroke
            implicitHeight: 1
            Layout.fillWidth: true
        }

        RowLayout {
            spacing: 8
            Layout.margins: 16
            ToolbarButton {
                text: "Show in Files"
                symbol: "folder"
                enabled: preview.canOpen
                onClicked: FileActions.reveal(sheet.path)
            }
            Item { Layout.fillWidth: true }
            ToolbarButton {
                text: "Open"
                enabled: preview.canOpen
                onClicked: FileActions.openItem(sheet.path)
            }
            ProminentButtonStyle {
                text: "Done"
                onClicked: sheet.done()
            }
        }
    }
}
