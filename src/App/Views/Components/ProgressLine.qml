import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A determinate progress bar in the palette's colours: the accent over the segment track, 6 points high
// with round ends. The Basic style's own bar is a dark grey that the dark appearance hides.
ProgressBar {
    id: bar

    background: Rectangle {
        implicitHeight: 6
        radius: 3
        color: AppPalette.segmentTrack
    }
    contentItem: Item {
        implicitHeight: 6
        Rectangle {
            width: bar.visualPosition * parent.width
            height: parent.height
            radius: 3
            color: AppPalette.accent
        }
    }
}
