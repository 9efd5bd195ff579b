import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The suggestions page: what is usually safe to move to the Trash, by category and rule group, in the
// order of the space each is expected to keep free, with the analysis's progress, a note that suggests a
// scan, what was staged on other pages, and the tray bar pinned to the bottom. One list scrolls the whole
// page: its header holds the title, the progress and the note, and its rows (the sections' headings,
// groups, rules, candidates and the other pages' items) are made only as they scroll into view, so a group
// that shows thousands of candidates scrolls as smoothly as one that shows ten. Everything shown comes
// from its presenter, a CleanupViewModel the window keeps, and every control calls one of its actions.
Item {
    id: suggestionsPage

    required property CleanupViewModel presenter
    readonly property int section: WindowState.AppSection.suggestions
    readonly property alias flickable: list

    ListView {
        id: list
        objectName: "suggestionRows"
        anchors.fill: parent
        model: suggestionsPage.presenter.rows
        bottomMargin: trayBar.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }
        // Tab stops here; the arrows, Page Up, Page Down, Home and End scroll.
        activeFocusOnTab: true
        keyNavigationEnabled: false
        Keys.onPressed: (event) => event.accepted = pageKeys.scroll(event.key)
        KeyScroll {
            id: pageKeys
            flickable: list
        }

        // The header, the rows and the footer reach this file's ids from inside components, which Qt
        // 6.4's linter cannot follow.
        // qmllint disable unqualified
        header: Item {
            width: list.width
            height: headerColumn.implicitHeight + 28

            ColumnLayout {
                id: headerColumn
                x: Math.round((parent.width - width) / 2)
                y: 28
                width: Math.max(0, Math.min(Typography.pageWidth, list.width) - 2 * Typography.pageMargin)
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
            }
        }

        delegate: Loader {
            id: delegateRow

            required property int index
            required property int kind
            required property var model

            width: list.width
            sourceComponent: kind === SuggestionRowList.Kind.group ? groupRow
                           : kind === SuggestionRowList.Kind.rule ? ruleRow
                           : kind === SuggestionRowList.Kind.candidate ? candidateRow
                           : kind === SuggestionRowList.Kind.showAll ? showAllRow
                           : kind === SuggestionRowList.Kind.otherItem ? otherItemRow
                           : headingRow

            Component {
                id: headingRow
                SectionHeadingRow {
                    entry: delegateRow.model
                    first: delegateRow.index === 0
                }
            }
            Component {
                id: groupRow
                CleanupGroupRow {
                    entry: delegateRow.model
                    page: suggestionsPage.presenter
                }
            }
            Component {
                id: ruleRow
                RuleRow {
                    entry: delegateRow.model
                    page: suggestionsPage.presenter
                }
            }
            Component {
                id: candidateRow
                CandidateRow {
                    entry: delegateRow.model
                    page: suggestionsPage.presenter
                    fileMenu: rowMenu
                }
            }
            Component {
                id: showAllRow
                ShowAllRow {
                    entry: delegateRow.model
                    page: suggestionsPage.presenter
                }
            }
            Component {
                id: otherItemRow
                OtherItemRow {
                    entry: delegateRow.model
                    page: suggestionsPage.presenter
                    fileMenu: rowMenu
                }
            }
        }

        // The empty state under the header, and the room the tray bar's shadow leaves at the end.
        footer: Item {
            width: list.width
            height: (emptyState.visible ? emptyState.height + (list.count === 0 ? 32 : 16) : 0) + 70 + 28

            EmptyState {
                id: emptyState
                objectName: "allTidy"
                visible: suggestionsPage.presenter.showsEmptyState
                x: Math.round((parent.width - width) / 2)
                y: list.count === 0 ? 32 : 16
                width: Math.max(0, Math.min(Typography.pageWidth, list.width) - 2 * Typography.pageMargin)
                height: 300
                symbol: "sparkles"
                title: "All tidy"
                message: "Spacehound didn't find anything it can safely clean up right now."
            }
        }
        // qmllint enable unqualified
    }

    // The menu of every row that shows a file.
    FileMenu {
        id: rowMenu
    }

    TrayBar {
        id: trayBar
        objectName: "trayBar"
        page: suggestionsPage.presenter
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
    }
}
