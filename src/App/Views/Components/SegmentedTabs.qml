import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A segmented picker of a page's tabs, at its ideal size. `tabs` is a list model with title and symbol roles
// in display order (a presenter's TabList; symbol may be empty); `currentIndex` is the selected tab, bound
// by the owner to its model. A pick only
// says `activated`: the owner changes its model, and the binding brings the picker along, so the picker
// never assigns its own index and keeps following the model after any number of picks.
Rectangle {
    id: tabs

    property var tabs
    property int currentIndex: 0
    property string accessibleName: "Show"

    signal activated(int index)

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
                background: Rectangle {
                    radius: 5
                    visible: segment.selected
                    color: AppPalette.segmentThumb
                    border.width: AppPalette.isDark ? 0 : 1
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
