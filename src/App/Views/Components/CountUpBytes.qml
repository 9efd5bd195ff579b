import QtQuick
import Spacehound

// A byte figure that counts up from 0 to `bytes` in 0.9 s when it appears, and from what it shows to the
// new value whenever `bytes` changes; with `reduceMotion` it jumps.
Item {
    id: counter

    property real bytes
    property alias valueFont: figure.valueFont
    property alias unitFont: figure.unitFont
    property bool reduceMotion: AppPalette.reduceMotion
    property real shown: 0
    property bool started: false

    implicitWidth: figure.implicitWidth
    implicitHeight: figure.implicitHeight
    baselineOffset: figure.baselineOffset
    Accessible.role: Accessible.StaticText
    Accessible.name: figure.Accessible.name
    // Counts once it is on screen, after creation, so the first value animates too; the initial value is
    // not a change.
    Component.onCompleted: Qt.callLater(() => { // qmllint disable type
        started = true
        shown = bytes
    })
    onBytesChanged: if (started) shown = bytes

    Behavior on shown {
        enabled: !counter.reduceMotion
        NumberAnimation {
            duration: 900
            easing.type: Easing.OutCubic
        }
    }

    CountingBytes {
        id: figure
        anchors.fill: parent
        bytes: counter.shown
    }
}
