import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One cleanup of the history: when it ran, what moved from where and how large it was, what happened
// since (a cleanup cut short says so), and "Undo" (or "Restore N") while anything of it is still in the
// Trash; below, when the last put back was of this cleanup, what didn't come back and why; expanded, every
// moved item with its state and every skipped item with its reason. A row of the page's list, as wide as
// the list, with the card centred in it.
Item {
    id: slot

    required property string key
    required property string title
    required property string subtitle
    required property string symbol
    required property bool fullyRestored
    required property string totalText
    required property bool showsUndo
    required property string undoText
    required property bool working
    required property bool expanded
    required property bool cutShort
    required property bool showsNotRestored
    property real cardWidth: width
    property HistoryPresenter presenter
    property FileMenu fileMenu
    property TrashItemMenu trashMenu

    objectName: "card-" + key
    implicitHeight: card.implicitHeight

    Card {
        id: card
        x: Math.round((slot.width - width) / 2)
        width: slot.cardWidth
        padding: 14

        ColumnLayout {
            spacing: 10
            Layout.fillWidth: true

            RowLayout {
                spacing: 12
                Layout.fillWidth: true

                SymbolIcon {
                    objectName: "cardSymbol"
                    symbol: slot.symbol
                    size: Typography.title
                    color: slot.fullyRestored ? AppPalette.secondaryText : AppPalette.accent
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Text {
                        objectName: "cardTitle"
                        text: slot.title
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.headline
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Text {
                        objectName: "cardSubtitle"
                        text: slot.subtitle
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.caption
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                Text {
                    objectName: "cardTotal"
                    text: slot.totalText
                    color: AppPalette.primaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.title2
                    font.weight: Font.DemiBold
                }
                BorderedButtonStyle {
                    objectName: "undoButton"
                    visible: slot.showsUndo
                    enabled: !slot.working
                    text: slot.undoText
                    symbol: "arrow.uturn.backward"
                    onClicked: slot.presenter.undo(slot.key)
                }
                AbstractButton {
                    id: disclosure
                    objectName: "disclosure"
                    implicitWidth: 22
                    implicitHeight: 22
                    padding: 0
                    focusPolicy: Qt.TabFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: slot.expanded ? "Hide items" : "Show items"
                    onClicked: slot.presenter.toggleExpanded(slot.key)

                    contentItem: SymbolIcon {
                        symbol: "chevron.right"
                        size: Typography.body
                        font.weight: Font.Bold
                        color: AppPalette.secondaryText
                        rotation: slot.expanded ? 90 : 0
                        Behavior on rotation {
                            SpringAnimation { spring: 4; damping: 0.5; epsilon: 0.5 }
                        }
                    }
                    background: FocusRing {
                        visible: disclosure.visualFocus
                        anchors.margins: -3
                        radius: 6
                    }
                }
            }

            // Made only on the card it belongs to.
            Loader {
                objectName: "notRestoredLoader"
                active: slot.showsNotRestored
                visible: active
                Layout.fillWidth: true
                // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
                // qmllint disable unqualified
                sourceComponent: ReasonBox {
                    objectName: "notRestoredBox"
                    symbol: "arrow.uturn.backward"
                    title: slot.presenter.notRestoredTitle
                    model: slot.presenter.notRestored
                }
                // qmllint enable unqualified
            }

            // The items are listed only while the card is expanded.
            Loader {
                objectName: "cardItems"
                active: slot.expanded
                visible: active
                Layout.fillWidth: true

                // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
                // qmllint disable unqualified
                sourceComponent: ColumnLayout {
                    spacing: 10

                    CleanupItems {
                        id: contents
                        presenter: slot.presenter
                        cleanupID: slot.key
                    }

                    Rectangle {
                        implicitHeight: 1
                        color: AppPalette.cardStroke
                        Layout.fillWidth: true
                    }
                    Text {
                        objectName: "cutShortNote"
                        visible: slot.cutShort
                        text: "Spacehound stopped while it was moving items to the Trash. These are the items that reached it."
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.caption
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    Repeater {
                        model: contents.items
                        HistoryItemRow {
                            presenter: slot.presenter
                            cleanupID: slot.key
                            fileMenu: slot.fileMenu
                            trashMenu: slot.trashMenu
                        }
                    }
                    Text {
                        visible: contents.skipped.count > 0
                        text: "Skipped"
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.caption
                        font.weight: Font.DemiBold
                        Layout.topMargin: 4
                    }
                    Repeater {
                        model: contents.skipped
                        SkippedRow {}
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
}
