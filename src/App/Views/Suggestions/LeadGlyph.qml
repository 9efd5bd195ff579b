import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// What stands where a group cannot have a check box, as wide as one so rows line up: a lock when the
// group's rules could not look (`blocked`), a raised hand when everything it found is for you to judge.
Item {
    id: glyph

    property bool blocked

    implicitWidth: 20
    implicitHeight: 20
    Accessible.role: Accessible.StaticText
    Accessible.name: blocked ? "Not checked" : "Review yourself"

    SymbolIcon {
        anchors.centerIn: parent
        symbol: glyph.blocked ? "lock" : "hand.raised"
        size: Typography.body
        font.weight: Font.Medium
        color: AppPalette.secondaryText
    }
    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: blocked ? "Not checked. Spacehound needs Full Disk Access to look here."
                          : "Spacehound shows this, but you decide what to do with it."
}
