import QtQuick
import Spacehound

// A thin proportional bar: a capsule track and, from the leading end, a capsule of `color` for
// `fraction` of the width (never narrower than the bar is high).
Item {
    id: bar

    property real fraction
    property color color: AppPalette.accent
    property real barHeight: 6

    implicitWidth: 120
    implicitHeight: barHeight
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: AppPalette.tint(AppPalette.quaternaryText, AppPalette.quaternaryText.a * 0.6)
    }
    Rectangle {
        height: parent.height
        width: ViewText.sizeBarFill(bar.fraction, bar.width, bar.height)
        radius: height / 2
        color: bar.color
    }
}
