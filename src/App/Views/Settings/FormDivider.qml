import QtQuick
import Spacehound

// The hairline between two rows of a form, inset from the leading edge as the rows' texts are.
Rectangle {
    x: 12
    width: parent ? parent.width - 12 : 0
    height: 1
    color: AppPalette.cardStroke
}
