import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A segmented picker of a page's tabs, at its ideal size. `tabs` is a list model with title and symbol roles
// in display order (a presenter's TabList; symbol may be empty); `currentIndex` is the selected tab, bound
// by the owner to its model. A pick only
// says `activated`: the owner changes its model, and the binding brings the picker along, so the picker
// never assigns its own index and keeps following the model after any number of picks. Tab reaches each
// segment; the left and right arrows pick the tab beside the focused one and take the focus along.
Rectangle {
    id: tabs

    property var tabs
    property int currentIndex: 0
    property string accessibleName: "Show"

    signal activated(int index)

    // Picks the tab `step` places from `from`, if there is one, and gives it the keyboard.
    function pickBeside(from: int, step: int) {
        const segment = segmentRepeater.itemAt(from + step)
        if (!segment)
            return
        tabs.activated(from + step)
        segment.forceActiveFocus(Qt.TabFocusReason)
    }

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: 24
    radius: 7
    color: AppPalette.segmentTrack
    Accessible.role: Accessible.PageTabList
    Accessible.name: accessibleName

    Row {
        id: segments
        x: 2
        y: 2
        height: parent.height - 4

        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // qmllint disable unqualified
        Repeater {
            id: segmentRepeater
            model: tabs.tabs

            AbstractButton {
                id: segment

                required property string title
                required property string symbol
                required property int index
                readonly property bool selected: index === tabs.currentIndex

                height: segments.height
                leftPadding: 10
                rightPadding: 10
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.PageTab
                Accessible.name: title
                onClicked: tabs.activated(index)
                Keys.onLeftPressed: tabs.pickBeside(index, -1)
                Keys.onRightPressed: tabs.pickBeside(index, 1)

                contentItem: Row {
                    spacing: 4
                    SymbolIcon {
                        visible: segment.symbol.length > 0
                        symbol: segment.symbol
                        size: Typography.callout
                        color: AppPalette.primaryText
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: segment.title
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.callout
                        font.weight: segment.selected ? Font.Medium : Font.Normal
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                // The thumb shows under the selected segment only; the focus ring under any.
                background: Rectangle {
                    radius: 5
                    color: segment.selected ? AppPalette.segmentThumb : AppPalette.clear
                    border.width: segment.selected && !AppPalette.isDark ? 1 : 0
                    border.color: AppPalette.cardStroke

                    FocusRing {
                        anchors.margins: -3
                        radius: 7
                        visible: segment.visualFocus
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
