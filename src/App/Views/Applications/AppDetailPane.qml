import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The apps tab's detail of the selected application: its icon, name, version and place; the space of the
// application, of its support files and of both; its processor and memory use while it runs; its support
// files with their check boxes; and "Uninstall…", which stages the application and the checked files and
// opens the review, or the reason it cannot be uninstalled.
Flickable {
    id: pane

    required property AppDetailPresenter detail
    required property AppUsageModel usage
    // The support files' tile takes the colour of the leftovers' category.
    readonly property string leftoverCategory: "appLeftovers"
    // For tests.
    readonly property alias usageCard: usageCard
    readonly property alias supportRows: supportRows

    contentWidth: width
    contentHeight: column.implicitHeight + 44
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AlwaysOn
    }
    // Tab stops here; the arrows, Page Up, Page Down, Home and End scroll.
    activeFocusOnTab: true
    Keys.onPressed: (event) => event.accepted = paneKeys.scroll(event.key)
    KeyScroll {
        id: paneKeys
        flickable: pane
    }

    ColumnLayout {
        id: column
        x: 22
        y: 22
        width: pane.width - 44
        spacing: 18

        RowLayout {
            spacing: 16
            Layout.fillWidth: true

            AppIcon {
                source: pane.detail.iconSource
                path: pane.detail.path
                size: 72
            }
            ColumnLayout {
                spacing: 3
                Layout.fillWidth: true
                Text {
                    objectName: "detailName"
                    text: pane.detail.name
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.detailTitle
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    Layout.fillWidth: true
                }
                TextEdit {
                    objectName: "detailSubtitle"
                    visible: text.length > 0
                    text: pane.detail.subtitle
                    readOnly: true
                    selectByMouse: true
                    color: AppPalette.secondaryText
                    selectionColor: AppPalette.accent
                    selectedTextColor: AppPalette.onAccent
                    font.pixelSize: Typography.callout
                    wrapMode: TextEdit.Wrap
                    Layout.fillWidth: true
                }
                Text {
                    text: pane.detail.pathLine
                    color: AppPalette.tertiaryText
                    font.pixelSize: Typography.caption
                    elide: Text.ElideMiddle
                    Layout.fillWidth: true
                }
            }
        }

        RowLayout {
            spacing: 12
            Layout.fillWidth: true

            StatTile {
                objectName: "appTile"
                title: "App"
                value: pane.detail.appSizeText
                symbol: "app"
                tint: AppPalette.secondaryText
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
            }
            StatTile {
                objectName: "supportTile"
                title: "Support files"
                value: pane.detail.supportSizeText
                detail: pane.detail.supportCountText
                symbol: "puzzlepiece.extension"
                tint: AppPalette.categoryTexts[pane.leftoverCategory] ?? AppPalette.secondaryText
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
            }
            StatTile {
                objectName: "totalTile"
                title: "Total"
                value: pane.detail.totalText
                symbol: "sum"
                tint: AppPalette.secondaryText
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
            }
        }

        AppUsageCard {
            id: usageCard
            objectName: "usageCard"
            visible: pane.detail.usageVisible
            detail: pane.detail
            usage: pane.usage
            Layout.fillWidth: true
        }

        Card {
            objectName: "supportCard"
            visible: pane.detail.hasSupportFiles
            padding: 14
            Layout.fillWidth: true

            ColumnLayout {
                spacing: 8
                Layout.fillWidth: true

                Text {
                    text: pane.detail.supportHeading
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.headline
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    Layout.fillWidth: true
                }
                Text {
                    visible: pane.detail.showsAgentNote
                    text: "Launch agents start unchecked so background helpers aren't removed by surprise."
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
                // qmllint disable unqualified
                Repeater {
                    id: supportRows
                    model: pane.detail.supportFiles

                    RowLayout {
                        id: supportRow

                        required property var path
                        required property string name
                        required property string place
                        required property string sizeText
                        required property bool checked

                        spacing: 10
                        Layout.fillWidth: true

                        CheckButton {
                            checkState: supportRow.checked ? Qt.Checked : Qt.Unchecked
                            enabled: !pane.detail.isBlocked
                            opacity: enabled ? 1 : 0.4
                            Accessible.name: supportRow.name
                            onClicked: pane.detail.toggle(supportRow.path)
                        }
                        ColumnLayout {
                            spacing: 1
                            Layout.fillWidth: true
                            Text {
                                text: supportRow.name
                                color: AppPalette.primaryText
                                font.pixelSize: Typography.callout
                                elide: Text.ElideMiddle
                                Layout.fillWidth: true
                            }
                            Text {
                                text: supportRow.place
                                color: AppPalette.secondaryText
                                font.pixelSize: Typography.caption
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                        }
                        Text {
                            text: supportRow.sizeText
                            color: AppPalette.secondaryText
                            font.family: Typography.tabularFamily
                            font.pixelSize: Typography.callout
                        }
                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: supportMenu.openFor(supportRow.path)
                        }
                    }
                }
                // qmllint enable unqualified
            }
        }

        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true

            RowLayout {
                spacing: 8
                ProminentButtonStyle {
                    objectName: "uninstallButton"
                    text: "Uninstall…"
                    symbol: "trash"
                    tint: AppPalette.destructive
                    enabled: pane.detail.canUninstall
                    onClicked: pane.detail.uninstall()
                }
                BorderedButtonStyle {
                    objectName: "revealButton"
                    text: "Show in File Manager"
                    onClicked: FileActions.reveal(pane.detail.path)
                }
            }
            RowLayout {
                objectName: "blockReason"
                visible: pane.detail.isBlocked
                spacing: 5
                Layout.fillWidth: true
                SymbolIcon {
                    symbol: "lock.fill"
                    size: Typography.callout
                    color: AppPalette.secondaryText
                    Layout.alignment: Qt.AlignTop
                }
                Text {
                    text: pane.detail.blockReason
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.callout
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            Text {
                objectName: "uninstallNote"
                visible: !pane.detail.isBlocked
                text: pane.detail.removalNote.length > 0 ? pane.detail.removalNote
                    : "Stages the app and the checked files, then shows you the full list to confirm. Everything goes to the Trash."
                color: AppPalette.secondaryText
                font.pixelSize: Typography.caption
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
    }

    FileMenu {
        id: supportMenu
    }
}
