import QtQuick
import Spacehound

// What stayed free (green, first) against what came back (grey), as shares of the bar's width, one point
// apart; nothing when both are nothing.
Item {
    id: bar

    property double stayedShare: 0
    property bool hasStayed: false
    property bool hasCameBack: false

    implicitHeight: 5
    Accessible.ignored: true

    Rectangle {
        id: stayed
        objectName: "stayedPart"
        visible: bar.hasStayed
        width: visible ? bar.width * bar.stayedShare : 0
        height: bar.height
        radius: height / 2
        color: AppPalette.green
    }
    Rectangle {
        objectName: "cameBackPart"
        visible: bar.hasCameBack
        x: stayed.visible ? stayed.width + 1 : 0
        width: Math.max(0, bar.width - x)
        height: bar.height
        radius: height / 2
        color: AppPalette.kept
    }
}
