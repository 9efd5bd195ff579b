import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// A note of items that did not go as asked, each with its reason: a title after its symbol, then every
// item's name and reason, in a list that scrolls past 130 pixels. `model` rows have the roles name and
// reason.
NoteBox {
    id: box

    property string symbol
    property string title
    property alias model: repeater.model
    property alias titleItem: titleText

    RowLayout {
        spacing: 6
        Layout.fillWidth: true
        SymbolIcon {
            symbol: box.symbol
            size: Typography.callout
            color: box.tone
        }
        Text {
            id: titleText
            text: box.title
            color: box.tone
            font.pixelSize: Typography.callout
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
    Flickable {
        id: list
        clip: true
        contentHeight: entries.implicitHeight
        implicitHeight: Math.min(130, entries.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        Layout.fillWidth: true
        // Shown only when the list is longer than the box: a list that fits flashes no bar while it is
        // laid out.
        ScrollBar.vertical: ScrollBar {
            policy: entries.implicitHeight > 130 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: entries
            width: list.width - 12
            spacing: 6
            // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
            // qmllint disable unqualified
            Repeater {
                id: repeater
                Column {
                    required property string name
                    required property string reason
                    width: entries.width
                    spacing: 1
                    Text {
                        text: parent.name
                        width: parent.width
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.callout
                        elide: Text.ElideMiddle
                    }
                    Text {
                        text: parent.reason
                        width: parent.width
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.caption
                        wrapMode: Text.Wrap
                    }
                }
            }
            // qmllint enable unqualified
        }
    }
}
