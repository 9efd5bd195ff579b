import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// An indeterminate progress indicator at the size it is given, in the secondary text colour. The Basic
// style's indicator keeps 6 points of padding on every side and draws in a fixed dark grey, so at a
// small size it shrinks to a dot and in the dark it vanishes.
BusyIndicator {
    id: spinner

    property real size: 16

    implicitWidth: size
    implicitHeight: size
    padding: 0
    running: visible
    palette.dark: AppPalette.secondaryText
}
