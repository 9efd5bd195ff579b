import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The duplicates page: the search for identical files over the last scan, its progress, and a card per
// group of copies in which the person picks the copies to clean up, with the selection bar pinned below
// while there are groups. The cards are made as they scroll into view, so thousands of groups stay
// smooth. Everything shown comes from its presenter, which the window keeps for the run; every control
// calls one of its actions.
Item {
    id: duplicatesPage

    required property DuplicatesPresenter presenter
    readonly property int section: WindowState.AppSection.duplicates
    readonly property alias list: groupList
    readonly property real columnWidth: Math.max(0, Math.min(Typography.pageWidth, width) - 2 * Typography.pageMargin)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: groupList
            objectName: "groupList"
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            keyNavigationEnabled: false
            model: duplicatesPage.presenter.content === DuplicatesPresenter.Content.groups
                   ? duplicatesPage.presenter.groups : null
            Layout.fillWidth: true
            Layout.fillHeight: true
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
            }
            Keys.onPressed: (event) => event.accepted = pageKeys.scroll(event.key)
            KeyScroll {
                id: pageKeys
                flickable: groupList
            }

            // Reaches this file's ids from inside components, which Qt 6.4's linter cannot follow.
            // qmllint disable unqualified
            header: Item {
                width: groupList.width
                implicitHeight: top.implicitHeight + 28 + 16
                DuplicatesTop {
                    id: top
                    x: Math.round((parent.width - width) / 2)
                    y: 28
                    width: duplicatesPage.columnWidth
                    presenter: duplicatesPage.presenter
                }
            }
            delegate: DuplicateGroupCard {
                x: Math.round((groupList.width - width) / 2)
                width: duplicatesPage.columnWidth
                presenter: duplicatesPage.presenter
                fileMenu: copyMenu
            }
            // qmllint enable unqualified
            footer: Item {
                width: 1
                height: 28 + 70
            }
        }

        DuplicatesBar {
            objectName: "selectionBar"
            visible: duplicatesPage.presenter.showsBar
            presenter: duplicatesPage.presenter
            Layout.fillWidth: true
        }
    }

    // The menu of every copy's row; the copies are picked with their check boxes, not staged one by one.
    FileMenu {
        id: copyMenu
    }
}
