import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The suggestions page: what is usually safe to move to the Trash, by category and rule group, in the
// order of the space each is expected to keep free, with the analysis's progress, a note that suggests a
// scan, what was staged on other pages, and the tray bar pinned to the bottom. Everything shown comes
// from its presenter, a CleanupViewModel the window keeps, and every control calls one of its actions.
Item {
    id: suggestionsPage

    required property CleanupViewModel presenter
    readonly property int section: AppModel.AppSection.suggestions
    readonly property alias flickable: scroller
    property bool reduceMotion: AppPalette.reduceMotion

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 28 + 70 + 28
        bottomMargin: trayBar.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }
        // Tab stops here; the arrows, Page Up, Page Down, Home and End scroll.
        activeFocusOnTab: true
        Keys.onPressed: (event) => event.accepted = pageKeys.scroll(event.key)
        KeyScroll {
            id: pageKeys
            flickable: scroller
        }

        ColumnLayout {
            id: column
            x: Math.round((scroller.width - width) / 2)
            y: 28
            width: Math.min(1100, scroller.width - 56)
            spacing: 16

            PageHeader {
                title: "Suggestions"
                subtitle: "Things that are usually safe to move to the Trash. Checked items wait in the Cleanup tray until you review them, and you can undo any cleanup in History."
                Layout.fillWidth: true

                AbstractButton {
                    id: helpButton
                    objectName: "helpButton"
                    implicitWidth: 22
                    implicitHeight: 22
                    hoverEnabled: true
                    focusPolicy: Qt.TabFocus
                    Accessible.name: "Help"
                    Accessible.description: "How Spacehound decides what's safe"
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: "How Spacehound decides what's safe"
                    onClicked: suggestionsPage.presenter.showHelp()
                    contentItem: Text {
                        text: "?"
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.body
                        font.weight: Font.DemiBold
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: width / 2
                        color: helpButton.down ? AppPalette.quaternaryText : AppPalette.cardBackground
                        border.width: 1
                        border.color: AppPalette.cardStroke
                        FocusRing {
                            visible: helpButton.visualFocus
                            anchors.margins: -3
                        }
                    }
                }
                BorderedButtonStyle {
                    objectName: "lookAgain"
                    text: "Look Again"
                    symbol: "arrow.clockwise"
                    enabled: !suggestionsPage.presenter.isAnalyzing
                    onClicked: suggestionsPage.presenter.lookAgain()
                }
            }

            Card {
                objectName: "progressCard"
                visible: suggestionsPage.presenter.isAnalyzing
                padding: 18
                Layout.fillWidth: true
                RowLayout {
                    spacing: 10
                    Spinner {
                        running: parent.visible
                    }
                    Text {
                        objectName: "progressText"
                        text: suggestionsPage.presenter.progressText
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.body
                        Layout.fillWidth: true
                    }
                }
            }

            Card {
                objectName: "scanNote"
                visible: suggestionsPage.presenter.showsScanNote
                padding: 18
                Layout.fillWidth: true
                RowLayout {
                    spacing: 12
                    Layout.fillWidth: true
                    SymbolIcon {
                        symbol: "info.circle"
                        size: Typography.title3
                        color: AppPalette.accent
                    }
                    Text {
                        text: "Caches, logs and developer data are checked right away. Scan your home folder to also find old downloads, forgotten project builds and large files."
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.callout
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    BorderedButtonStyle {
                        objectName: "scanButton"
                        text: "Scan"
                        onClicked: suggestionsPage.presenter.scanHome()
                    }
                }
            }

            ColumnLayout {
                spacing: 24
                Layout.fillWidth: true
                // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
                // qmllint disable unqualified
                Repeater {
                    objectName: "sections"
                    model: suggestionsPage.presenter.sections
                    CleanupSection {
                        page: suggestionsPage.presenter
                        fileMenu: candidateMenu
                    }
                }
                // qmllint enable unqualified
                OtherStagedSection {
                    page: suggestionsPage.presenter
                }
            }

            EmptyState {
                objectName: "allTidy"
                visible: suggestionsPage.presenter.showsEmptyState
                symbol: "sparkles"
                title: "All tidy"
                message: "Spacehound didn't find anything it can safely clean up right now."
                Layout.fillWidth: true
                Layout.preferredHeight: 300
            }
        }
    }

    // The menu of every candidate's row.
    FileMenu {
        id: candidateMenu
    }

    TrayBar {
        id: trayBar
        objectName: "trayBar"
        page: suggestionsPage.presenter
        reduceMotion: suggestionsPage.reduceMotion
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
    }
}
