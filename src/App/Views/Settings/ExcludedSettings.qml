import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The Excluded tab: the folders scans never enter and cleanups never touch, in stored order, added with the
// folder chooser or by dropping folders on the list, and removed by selecting one and pressing "minus".
ColumnLayout {
    id: tab

    required property SettingsPresenter presenter

    spacing: 16

    FormSection {
        heading: "Never scan or suggest"
        footer: "Excluded folders are skipped by scans and can never be added to Cleanup. Changes apply to the next scan."
        Layout.fillWidth: true

        Item {
            implicitHeight: Math.min(320, Math.max(160, list.contentHeight + 8))
            Layout.fillWidth: true

            ListView {
                id: list
                objectName: "excludedList"
                anchors.fill: parent
                topMargin: 4
                bottomMargin: 4
                clip: true
                interactive: contentHeight > height
                activeFocusOnTab: true
                model: tab.presenter.excluded
                Accessible.role: Accessible.List
                Accessible.name: "Excluded folders"
                Keys.onUpPressed: move(-1)
                Keys.onDownPressed: move(1)

                // Arrow keys move the selection; the first press selects the first row.
                function move(step: int) {
                    const index = Math.max(0, Math.min(count - 1, tab.presenter.selectedIndex + step))
                    tab.presenter.select(index)
                    positionViewAtIndex(index, ListView.Contain)
                }

                // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
                // qmllint disable unqualified
                delegate: ExcludedRow {
                    required property int index

                    width: ListView.view.width
                    selected: index === tab.presenter.selectedIndex
                    onPicked: tab.presenter.select(index)
                }
            }
            // The list is one stop of the Tab key: while it has the keyboard, a ring inside the form's edge.
            FocusRing {
                objectName: "excludedFocusRing"
                anchors.margins: 3
                radius: 9
                visible: list.activeFocus
            }
            DropArea {
                id: drop
                anchors.fill: parent
                onDropped: event => {
                    tab.presenter.addFolders(event.urls)
                    event.acceptProposedAction()
                }
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                visible: drop.containsDrag
                radius: 12
                color: AppPalette.tint(AppPalette.accent, 0.08)
                border.width: 2
                border.color: AppPalette.accent
            }
        }
        FormDivider {}
        Row {
            leftPadding: 6
            topPadding: 4
            bottomPadding: 4
            // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
            // qmllint disable unqualified
            Repeater {
                model: [{ "symbol": "plus", "name": "Add Folder" }, { "symbol": "minus", "name": "Remove Folder" }]

                ToolbarButton {
                    required property var modelData
                    required property int index

                    objectName: index === 0 ? "addButton" : "removeButton"
                    symbol: modelData.symbol
                    enabled: index === 0 || tab.presenter.selectedIndex >= 0
                    tip: modelData.name
                    onClicked: index === 0 ? chooser.open() : tab.presenter.removeSelected()
                }
            }
        }
    }

    FileChooser {
        id: chooser
        objectName: "excludeChooser"
        parentWindow: tab.Window.window
        mode: FileChooser.Mode.folder
        acceptLabel: "Exclude"
        onChosen: (urls) => tab.presenter.addFolders(urls)
    }
}
