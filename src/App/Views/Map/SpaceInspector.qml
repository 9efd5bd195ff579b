import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The details column of the map: the selected item (else the centre folder) with its name, path and
// sizes, counts, kind and dates, what the field guide knows, why it is coloured, what is special below
// it, why it is protected, and the buttons to stage or unstage it, show it, preview it and copy its path.
ScrollView {
    id: inspector

    required property SpaceExplorer explorer
    readonly property alias model: details

    contentWidth: availableWidth
    clip: true
    ScrollBar.vertical.policy: ScrollBar.AsNeeded
    // Tab stops here; the arrows, Page Up, Page Down, Home and End scroll.
    activeFocusOnTab: true
    Keys.onPressed: (event) => event.accepted = inspectorKeys.scroll(event.key)
    KeyScroll {
        id: inspectorKeys
        flickable: inspector.contentItem
    }

    SpaceInspectorModel {
        id: details
        explorer: inspector.explorer
    }

    ColumnLayout {
        x: 18
        y: 18
        width: inspector.availableWidth - 36
        spacing: 16

        // Header.
        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            FileIcon {
                path: details.path
                size: 64
            }
            TextEdit {
                text: details.title
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                clip: true
                Layout.maximumHeight: 3 * (font.pixelSize + 5)
                font.pixelSize: Typography.title3
                font.weight: Font.DemiBold
                color: AppPalette.primaryText
                selectionColor: AppPalette.accent
                Layout.fillWidth: true
            }
            TextEdit {
                id: pathLine
                text: details.pathLine
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                font.family: "monospace"
                font.pixelSize: Typography.caption
                color: AppPalette.secondaryText
                selectionColor: AppPalette.accent
                Layout.fillWidth: true
                Layout.maximumHeight: 4 * (font.pixelSize + 4)
                clip: true
            }
        }

        // Size.
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            CountingBytes {
                bytes: details.size
                valueFont: Qt.font({ pixelSize: Typography.figure, weight: Font.Bold })
                unitFont: Qt.font({ pixelSize: Typography.title3, weight: Font.DemiBold })
            }
            Text {
                visible: details.sizeNote.length > 0
                text: details.sizeNote
                font.pixelSize: Typography.caption
                color: AppPalette.secondaryText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                ToolTip.visible: noteHover.hovered
                ToolTip.delay: 400
                ToolTip.text: details.sizeHelp
                HoverHandler { id: noteHover }
            }
        }

        // Facts.
        GridLayout {
            columns: 2
            columnSpacing: 12
            rowSpacing: 6
            Layout.fillWidth: true
            Repeater {
                model: details.facts
                Text {
                    required property labeledFact modelData
                    required property int index
                    Layout.row: index
                    Layout.column: 0
                    text: modelData.label
                    font.pixelSize: Typography.callout
                    color: AppPalette.secondaryText
                }
            }
            Repeater {
                model: details.facts
                Text {
                    required property labeledFact modelData
                    required property int index
                    Layout.row: index
                    Layout.column: 1
                    Layout.fillWidth: true
                    text: modelData.value
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.callout
                    color: AppPalette.primaryText
                    elide: Text.ElideRight
                }
            }
        }

        FieldGuideCard {
            match: details.hasNode ? ViewText.fieldGuideCard(details.path) : null
            Layout.fillWidth: true
        }

        ReclaimNote {
            visible: details.category.length > 0
            category: details.category
            title: details.reclaimTitle
            explanation: details.reclaimExplanation
            Layout.fillWidth: true
        }

        // The lines come and go with the selection, so they stand in a positioner: a layout holds on to a
        // removed line until its own next polish, and a resize that comes first would reach the deleted line.
        Column {
            visible: details.detailLines.length > 0
            spacing: 5
            Layout.fillWidth: true
            Repeater {
                model: details.detailLines
                RowLayout {
                    required property string modelData
                    spacing: 5
                    width: parent?.width ?? 0
                    SymbolIcon {
                        symbol: "info.circle"
                        size: Typography.caption
                        color: AppPalette.secondaryText
                        Layout.alignment: Qt.AlignTop
                    }
                    Text {
                        text: parent.modelData
                        font.pixelSize: Typography.caption
                        color: AppPalette.secondaryText
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
        }

        RowLayout {
            visible: details.protectionNote.length > 0
            spacing: 6
            Layout.fillWidth: true
            SymbolIcon {
                symbol: "lock.fill"
                size: Typography.callout
                color: AppPalette.secondaryText
                Layout.alignment: Qt.AlignTop
            }
            Text {
                text: details.protectionNote
                font.pixelSize: Typography.callout
                color: AppPalette.primaryText
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        // Actions.
        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            MapButton {
                objectName: "removeFromCleanup"
                visible: details.isStaged
                text: "Remove from Cleanup"
                symbol: "minus.circle"
                large: true
                Layout.fillWidth: true
                onClicked: details.unstage()
            }
            ProminentButtonStyle {
                objectName: "addToCleanup"
                visible: details.canStage
                text: "Add to Cleanup"
                Layout.fillWidth: true
                onClicked: details.stage()
            }
            // In place of "Add to Cleanup" for an item that its staged folder takes along.
            RowLayout {
                objectName: "insideStaged"
                visible: details.insideStagedText.length > 0
                spacing: 6
                Layout.fillWidth: true
                SymbolIcon {
                    symbol: "tray.full"
                    size: Typography.callout
                    color: AppPalette.stagedText
                    Layout.alignment: Qt.AlignTop
                }
                Text {
                    text: details.insideStagedText
                    font.pixelSize: Typography.callout
                    color: AppPalette.primaryText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            RowLayout {
                spacing: 8
                MapButton {
                    text: "Show in Files"
                    symbol: "folder"
                    onClicked: FileActions.reveal(details.path)
                }
                MapButton {
                    text: "Preview"
                    symbol: "eye"
                    onClicked: FileActions.quickLook(details.path)
                }
            }
            MapButton {
                text: "Copy Path"
                symbol: "doc.on.doc"
                onClicked: FileActions.copyPath(details.path)
            }
        }
        Item { implicitHeight: 2 }
    }
}
