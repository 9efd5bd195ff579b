import QtQuick
import QtQuick.Layouts
import Spacehound

// A note in a tinted box: `tone` at `toneAlpha` behind the content (the children, top to bottom), inset
// by `inset` on every edge, with rounded corners. The notes of the sheets, the sidebar and the map's
// inspector use it; a note's own line (a symbol before a title) is its first child.
Rectangle {
    id: box

    property color tone: AppPalette.warning
    property real toneAlpha: 0.12
    property real inset: 12
    property real spacing: 6
    default property alias content: body.data

    radius: 10
    color: AppPalette.tint(tone, toneAlpha)
    implicitHeight: body.implicitHeight + 2 * inset

    ColumnLayout {
        id: body
        x: box.inset
        y: box.inset
        width: box.width - 2 * box.inset
        spacing: box.spacing
    }
}
