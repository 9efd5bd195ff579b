import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The history page: every cleanup the program made, newest first, each a card to undo it or put single
// items back, below the space-that-lasts card; and, on the second tab, folder-size snapshots with the
// growth chart and a comparison of two. An error of an undo, a put back or a snapshot stands above either
// tab until dismissed. One list scrolls the whole page: its header holds the title, the tabs, the error and
// the top of the tab (the space that lasts, or the snapshots panel), and its rows are the cleanup cards,
// made only as they scroll into view. Everything shown comes from its presenter, a HistoryPresenter the
// window keeps, and every control calls one of its actions.
Item {
    id: historyPage

    required property HistoryPresenter presenter
    readonly property int section: WindowState.AppSection.history
    readonly property alias flickable: list
    readonly property real columnWidth: Math.max(0, Math.min(Typography.pageWidth, width) - 2 * Typography.pageMargin)

    Component.onCompleted: presenter.showPage()

    ListView {
        id: list
        objectName: "historyList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        spacing: 12
        bottomMargin: 28
        model: historyPage.presenter.tab === HistoryPresenter.Tab.cleanups ? historyPage.presenter.cards : null
        // Tab stops here; the arrows, Page Up, Page Down, Home and End scroll.
        activeFocusOnTab: true
        keyNavigationEnabled: false
        Keys.onPressed: (event) => event.accepted = pageKeys.scroll(event.key)
        KeyScroll {
            id: pageKeys
            flickable: list
        }
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AlwaysOn
        }

        // The header and the rows reach this file's ids from inside components, which Qt 6.4's linter
        // cannot follow.
        // qmllint disable unqualified
        header: Item {
            width: list.width
            height: headerColumn.implicitHeight + 28 + (headerColumn.endsWithCards ? 12 : 16)

            ColumnLayout {
                id: headerColumn

                readonly property bool endsWithCards: historyPage.presenter.tab === HistoryPresenter.Tab.cleanups
                                                      && historyPage.presenter.hasCleanups

                x: Math.round((parent.width - width) / 2)
                y: 28
                width: historyPage.columnWidth
                spacing: 16

                PageHeader {
                    title: "History"
                    subtitle: historyPage.presenter.subtitle
                    Layout.fillWidth: true

                    SegmentedTabs {
                        objectName: "historyTabs"
                        tabs: historyPage.presenter.tabs
                        currentIndex: historyPage.presenter.tab
                        onActivated: (index) => historyPage.presenter.tab = index
                    }
                }

                ErrorBanner {
                    objectName: "errorBanner"
                    visible: historyPage.presenter.errorText.length > 0
                    text: historyPage.presenter.errorText
                    onDismissed: historyPage.presenter.dismissError()
                    Layout.fillWidth: true
                }

                LastingCard {
                    objectName: "lastingCard"
                    visible: historyPage.presenter.tab === HistoryPresenter.Tab.cleanups
                             && historyPage.presenter.showsLasting
                    presenter: historyPage.presenter
                    Layout.fillWidth: true
                }

                EmptyState {
                    objectName: "noCleanups"
                    visible: historyPage.presenter.tab === HistoryPresenter.Tab.cleanups
                             && !historyPage.presenter.hasCleanups
                    symbol: "clock.arrow.circlepath"
                    title: "No cleanups yet"
                    message: "When you clean up, every item is listed here with an Undo button."
                    Layout.fillWidth: true
                    Layout.preferredHeight: 320
                }

                // Made only while its tab is shown.
                Loader {
                    objectName: "snapshotsLoader"
                    active: historyPage.presenter.tab === HistoryPresenter.Tab.snapshots
                    visible: active
                    Layout.fillWidth: true
                    sourceComponent: SnapshotsPanel {
                        presenter: historyPage.presenter
                    }
                }
            }
        }

        delegate: TransactionCard {
            width: list.width
            cardWidth: historyPage.columnWidth
            presenter: historyPage.presenter
            fileMenu: restoredMenu
            trashMenu: itemTrashMenu
        }
        // qmllint enable unqualified
    }

    // The menu of an item that was put back: the file where it came back.
    FileMenu {
        id: restoredMenu
        objectName: "restoredMenu"
    }

    // The menu of an item still in the Trash.
    TrashItemMenu {
        id: itemTrashMenu
        objectName: "itemTrashMenu"
    }
}
