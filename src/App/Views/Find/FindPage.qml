import QtQuick
import QtQuick.Layouts
import Spacehound

// The find page: a find-as-you-type search over everything the last scan measured, narrowed by kind,
// size and date, with the matches in a sortable table from which files are shown, previewed or staged.
// The search field has the keyboard when the page opens and after each "Find Files…". Everything shown
// comes from its presenter, which the window keeps for the run; every control calls one of its actions.
Item {
    id: findPage

    required property FindPresenter presenter
    readonly property int section: WindowState.AppSection.find
    readonly property alias searchField: searchBox.field
    readonly property alias table: resultsTable

    Component.onCompleted: {
        presenter.pageShown()
        searchBox.focusField()
    }

    Connections {
        target: findPage.presenter
        function onFocusRequestChanged() {
            searchBox.focusField()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 14

        PageHeader {
            title: "Find"
            subtitle: findPage.presenter.subtitle
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            FindSearchBox {
                id: searchBox
                presenter: findPage.presenter
                Layout.fillWidth: true
            }
            FindRangeFilters {
                presenter: findPage.presenter
            }
        }
        FlowLayout {
            objectName: "kindChips"
            spacing: 6
            rowSpacing: 8
            Layout.fillWidth: true
            Repeater {
                model: findPage.presenter.kinds
                // Reaches the page from inside the delegate, which Qt 6.4's linter cannot follow.
                // qmllint disable unqualified
                FindKindChip {
                    onClicked: findPage.presenter.toggleKind(kind)
                }
                // qmllint enable unqualified
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            EmptyState {
                objectName: "scanFirst"
                anchors.fill: parent
                visible: findPage.presenter.content === FindPresenter.Content.scanFirst
                symbol: "magnifyingglass"
                title: "Scan first"
                message: "Find searches the files Spacehound measured, so results appear as you type."

                ProminentButtonStyle {
                    objectName: "scanHomeButton"
                    text: "Scan Home Folder"
                    // The button goes with the invitation: the field takes the keyboard, so typing searches.
                    onClicked: {
                        findPage.presenter.scanHome()
                        searchBox.focusField()
                    }
                }
            }
            EmptyState {
                objectName: "typeToSearch"
                anchors.fill: parent
                visible: findPage.presenter.content === FindPresenter.Content.typeToSearch
                symbol: "text.magnifyingglass"
                title: "Type to search"
                message: "Matches names anywhere in the path. Typos are forgiven. Filter by kind, size or date below."
            }
            ColumnLayout {
                objectName: "preparing"
                anchors.centerIn: parent
                visible: findPage.presenter.content === FindPresenter.Content.preparing
                spacing: 10
                Spinner {
                    objectName: "preparingSpinner"
                    size: 32
                    running: parent.visible
                    Layout.alignment: Qt.AlignHCenter
                }
                Text {
                    text: "Preparing search\u2026"
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.callout
                    Layout.alignment: Qt.AlignHCenter
                }
            }
            EmptyState {
                objectName: "noMatches"
                anchors.fill: parent
                visible: findPage.presenter.content === FindPresenter.Content.noMatches
                symbol: "questionmark.folder"
                title: "No matches"
                message: "Try fewer letters or remove a filter."
            }
            FindResultsTable {
                id: resultsTable
                objectName: "resultsTable"
                anchors.fill: parent
                visible: findPage.presenter.content === FindPresenter.Content.results
                presenter: findPage.presenter
            }
        }
    }
}
