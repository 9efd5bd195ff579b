import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A horizontal slider in the palette's colours: the track up to the handle in the accent, the rest in the
// segment track, a round handle on the card fill. Snaps to `stepSize`; `moved` comes at every step passed.
Slider {
    id: slider

    snapMode: Slider.SnapAlways
    focusPolicy: Qt.StrongFocus
    implicitHeight: 20

    background: Rectangle {
        x: slider.leftPadding
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        width: slider.availableWidth
        height: 4
        radius: 2
        color: AppPalette.segmentTrack

        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: AppPalette.accent
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + slider.availableHeight / 2 - height / 2
        implicitWidth: 16
        implicitHeight: 16
        radius: 8
        color: slider.pressed ? AppPalette.segmentThumb : AppPalette.cardBackground
        border.width: 1
        border.color: AppPalette.cardStroke

        FocusRing {
            visible: slider.visualFocus
            anchors.margins: -3
        }
    }
}
