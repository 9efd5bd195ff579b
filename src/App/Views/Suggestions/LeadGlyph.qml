import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// What stands where a group cannot have a check box, as wide as one so rows line up (`kind` as the
// suggestions page gives it): a lock when the group's rules could not look ("notChecked"), a raised hand
// when everything it found is for you to judge ("reviewYourself"), and nothing when its note says why it
// found nothing ("none").
Item {
    id: glyph

    property string kind
    readonly property bool blocked: kind === "notChecked"
    readonly property bool shown: kind === "notChecked" || kind === "reviewYourself"

    implicitWidth: 20
    implicitHeight: 20
    Accessible.role: Accessible.StaticText
    Accessible.name: blocked ? "Not checked" : "Review yourself"
    Accessible.ignored: !shown

    SymbolIcon {
        visible: glyph.shown
        anchors.centerIn: parent
        symbol: glyph.blocked ? "lock" : "hand.raised"
        size: Typography.body
        font.weight: Font.Medium
        color: AppPalette.secondaryText
    }
    HoverHandler {
        id: hover
        enabled: glyph.shown
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: blocked ? "Not checked. Spacehound needs Full Disk Access to look here."
                          : "Spacehound shows this, but you decide what to do with it."
}
