import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One item of a breakdown group: its title, what it is, a note about space shared with clones and its
// badges, then its size with its share of the group; a chevron shows what is inside when it has parts,
// and under the pointer a button shows it in the file manager. The keyboard reaches that button too (Tab
// stops on it whenever the item exists), and it shows while the row has the keyboard focus.
ColumnLayout {
    id: row

    required property int index
    required property string key
    required property string title
    required property string explanation
    required property string sizeText
    required property string sizeTooltip
    required property double fraction
    required property var path
    required property bool exists
    required property string cloneNote
    required property var notes
    required property var parts
    required property BreakdownPresenter presenter
    required property int rowCount
    required property FileMenu fileMenu
    property bool expanded: false
    readonly property bool hovering: pointer.hovered
    readonly property bool hasKeyboardFocus: expandButton.activeFocus || reveal.activeFocus

    objectName: "item-" + key
    spacing: 0
    Accessible.role: Accessible.Grouping
    Accessible.name: title + ", " + sizeText

    HoverHandler {
        id: pointer
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: row.exists
        onTapped: row.fileMenu.openFor(row.path)
    }

    RowLayout {
        spacing: 12
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 12
        Layout.bottomMargin: 12

        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop

            RowLayout {
                spacing: 6

                Text {
                    text: row.title
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.headline
                    font.weight: Font.DemiBold
                }
                AbstractButton {
                    id: expandButton
                    objectName: "expand"
                    visible: row.parts.length > 0
                    focusPolicy: Qt.TabFocus
                    padding: 2
                    Accessible.name: row.expanded ? "Hide what's inside" : "Show what's inside"
                    onClicked: row.expanded = !row.expanded
                    contentItem: SymbolIcon {
                        symbol: "chevron.right"
                        size: Typography.caption
                        color: AppPalette.tertiaryText
                        rotation: row.expanded ? 90 : 0

                        Behavior on rotation {
                            enabled: !AppPalette.reduceMotion
                            NumberAnimation {
                                duration: 300
                                easing.type: Easing.OutCubic
                            }
                        }
                    }
                    background: FocusRing {
                        visible: expandButton.visualFocus
                    }
                }
            }
            Text {
                visible: row.explanation.length > 0
                text: row.explanation
                color: AppPalette.secondaryText
                font.pixelSize: Typography.callout
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            RowLayout {
                objectName: "cloneNote"
                visible: row.cloneNote.length > 0
                spacing: 4
                Layout.fillWidth: true

                HoverHandler {
                    id: cloneHover
                }
                ToolTip.visible: cloneHover.hovered
                ToolTip.delay: 600
                ToolTip.text: "A clone is a copy that shares its storage with the original until one of them changes. Apps make clones of themselves, and of their updates, in these folders."

                SymbolIcon {
                    symbol: "square.on.square"
                    size: Typography.caption
                    color: AppPalette.secondaryText
                }
                Text {
                    text: row.cloneNote
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            NoteBadges {
                visible: row.notes.length > 0
                notes: row.notes
                presenter: row.presenter
                Layout.fillWidth: true
            }
        }

        ColumnLayout {
            spacing: 6
            Layout.alignment: Qt.AlignTop | Qt.AlignRight
            Layout.leftMargin: 12

            RowLayout {
                spacing: 6
                Layout.alignment: Qt.AlignRight

                AbstractButton {
                    id: reveal
                    objectName: "reveal"
                    // Kept in place while hidden, so the keyboard can land on it and the size never moves.
                    visible: row.exists
                    opacity: row.hovering || row.hasKeyboardFocus ? 1 : 0
                    focusPolicy: Qt.TabFocus
                    padding: 0
                    hoverEnabled: true
                    Accessible.name: "Show in File Manager"
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Show in File Manager"
                    onClicked: FileActions.reveal(row.path)
                    contentItem: SymbolIcon {
                        symbol: "magnifyingglass.circle"
                        size: Typography.title3
                        color: AppPalette.secondaryText
                    }
                    background: FocusRing {
                        visible: reveal.visualFocus
                        // Close around the round symbol, clear of the size beside it.
                        anchors.margins: -2
                    }
                }
                Text {
                    id: size
                    objectName: "size"
                    text: row.sizeText
                    color: AppPalette.primaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.title3
                    font.weight: Font.DemiBold

                    HoverHandler {
                        id: sizeHover
                    }
                    ToolTip.visible: sizeHover.hovered && row.sizeTooltip.length > 0
                    ToolTip.delay: 600
                    ToolTip.text: row.sizeTooltip
                }
            }
            SizeBar {
                objectName: "share"
                fraction: row.fraction
                color: AppPalette.tint(AppPalette.accent, 0.6)
                barHeight: 4
                Layout.preferredWidth: 90
                Layout.alignment: Qt.AlignRight
            }
        }
    }

    ColumnLayout {
        objectName: "parts"
        visible: row.expanded
        spacing: 8
        Layout.fillWidth: true
        Layout.leftMargin: 28
        Layout.rightMargin: 16
        Layout.bottomMargin: 12

        // The linter cannot follow this file's ids into the delegate (the row's menu).
        // qmllint disable unqualified
        Repeater {
            model: row.expanded ? row.parts : []

            RowLayout {
                id: part

                required property var modelData

                spacing: 10
                Layout.fillWidth: true

                TapHandler {
                    acceptedButtons: Qt.RightButton
                    enabled: part.modelData.exists
                    onTapped: row.fileMenu.openFor(part.modelData.path)
                }
                FileIcon {
                    visible: part.modelData.exists
                    path: part.modelData.path
                    size: 16
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true

                    Text {
                        text: part.modelData.title
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.callout
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.fillWidth: true
                    }
                    Text {
                        visible: part.modelData.explanation.length > 0
                        text: part.modelData.explanation
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.caption
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
                Text {
                    text: part.modelData.sizeText
                    color: AppPalette.secondaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.callout
                    Layout.alignment: Qt.AlignTop
                }
            }
        }
        // qmllint enable unqualified
    }

    Rectangle {
        objectName: "divider"
        visible: row.index < row.rowCount - 1
        color: AppPalette.cardStroke
        implicitHeight: 1
        Layout.fillWidth: true
        Layout.leftMargin: 16
    }
}
