import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The find page's matches: a table sorted by the columns the person clicks, rows selected with the mouse
// or the arrow keys, Space previewing the first selected, Return or a double click showing it in the
// file manager, a right click opening the menu of the rows it applies to; below it the search's figures
// and, while rows are selected, the button that stages them.
ColumnLayout {
    id: table

    required property FindPresenter presenter
    readonly property var widths: presenter.columnWidths(frame.width)
    readonly property alias list: rows
    readonly property alias singleMenu: singleMenu
    readonly property alias severalMenu: severalMenu

    spacing: 6

    function openMenu(index) {
        const count = presenter.prepareMenu(index)
        if (count === 1)
            singleMenu.openFor(presenter.menuPath)
        else if (count > 1)
            severalMenu.popup()
    }

    // A new answer or another order is read from its first row.
    Connections {
        target: table.presenter.results
        function onRowsReplaced() {
            rows.positionViewAtBeginning()
        }
    }

    // A menu whose rows left the table (another tree, another answer) has nothing left to act on.
    Connections {
        target: table.presenter
        function onMenuChanged() {
            if (table.presenter.menuCount === 0) {
                singleMenu.close()
                severalMenu.close()
            }
        }
    }

    Rectangle {
        id: frame
        radius: 8
        color: AppPalette.cardBackground
        border.width: 1
        border.color: AppPalette.cardStroke
        clip: true
        Layout.fillWidth: true
        Layout.fillHeight: true

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 1
            spacing: 0

            Row {
                Layout.fillWidth: true
                Repeater {
                    model: [
                        { title: "Name", column: FindPresenter.TableColumn.name },
                        { title: "Size", column: FindPresenter.TableColumn.size },
                        { title: "Kind", column: FindPresenter.TableColumn.kind },
                        { title: "Modified", column: FindPresenter.TableColumn.modified },
                        { title: "Where", column: FindPresenter.TableColumn.where }
                    ]
                    // Reaches the table from inside the delegate, which Qt 6.4's linter cannot follow.
                    // qmllint disable unqualified
                    FindColumnHeader {
                        required property var modelData
                        required property int index
                        objectName: "header-" + modelData.title
                        title: modelData.title
                        column: modelData.column
                        trailing: modelData.column === FindPresenter.TableColumn.size
                        presenter: table.presenter
                        width: table.widths[index]
                    }
                    // qmllint enable unqualified
                }
            }
            Rectangle {
                implicitHeight: 1
                color: AppPalette.cardStroke
                Layout.fillWidth: true
            }
            ListView {
                id: rows
                objectName: "resultRows"
                clip: true
                model: table.presenter.results
                activeFocusOnTab: true
                boundsBehavior: Flickable.StopAtBounds
                Accessible.role: Accessible.Table
                Accessible.name: "Results"
                Layout.fillWidth: true
                Layout.fillHeight: true
                ScrollBar.vertical: ScrollBar {
                    policy: ScrollBar.AsNeeded
                }

                function moveBy(delta, event) {
                    table.presenter.moveCurrent(delta, (event.modifiers & Qt.ShiftModifier) !== 0)
                    positionViewAtIndex(table.presenter.currentRow, ListView.Contain)
                    event.accepted = true
                }
                Keys.onUpPressed: (event) => moveBy(-1, event)
                Keys.onDownPressed: (event) => moveBy(1, event)
                Keys.onSpacePressed: (event) => {
                    const path = table.presenter.firstSelectedPath()
                    event.accepted = path !== undefined
                    if (event.accepted)
                        FileActions.quickLook(path)
                }
                Keys.onReturnPressed: (event) => {
                    const path = table.presenter.firstSelectedPath()
                    event.accepted = path !== undefined
                    if (event.accepted)
                        FileActions.reveal(path)
                }
                Keys.onMenuPressed: table.openMenu(table.presenter.currentRow)

                // Reaches this file's ids from inside the delegate, which Qt 6.4's linter cannot follow.
                // qmllint disable unqualified
                delegate: FindResultRow {
                    width: rows.width
                    presenter: table.presenter
                    widths: table.widths
                    onMenuRequested: (index) => table.openMenu(index)
                }
                // qmllint enable unqualified
            }
        }
    }

    RowLayout {
        spacing: 10
        Layout.fillWidth: true
        Text {
            objectName: "statusText"
            text: table.presenter.statusText
            color: AppPalette.secondaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.caption
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        BorderedButtonStyle {
            objectName: "addSelectedButton"
            visible: table.presenter.selectedCount > 0
            text: table.presenter.addSelectedText
            onClicked: table.presenter.stageSelection()
        }
    }

    // The menu of one row: the file actions, and staging while staging the row would add something; a row
    // inside a staged folder says so instead, as the map does.
    FileMenu {
        id: singleMenu
        objectName: "singleMenu"
        canStage: table.presenter.menuCanStage
        stageAction: () => table.presenter.stageMenuRows()

        leadingItems: [
            SymbolMenuItem {
                objectName: "insideStaged"
                text: table.presenter.menuInsideStagedText
                symbol: "tray.full"
                visible: text.length > 0
                enabled: false
            }
        ]
    }

    // The menu of several selected rows.
    PointerMenu {
        id: severalMenu
        objectName: "severalMenu"

        SymbolMenuItem {
            text: "Show in File Manager"
            symbol: "folder"
            onTriggered: FileActions.revealAll(table.presenter.menuPaths())
        }
        SymbolMenuItem {
            text: table.presenter.menuAddText
            symbol: "plus.circle"
            onTriggered: table.presenter.stageMenuRows()
        }
    }
}
