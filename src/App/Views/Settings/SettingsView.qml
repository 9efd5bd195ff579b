import QtQuick
import Spacehound

// The settings window's content; not built yet.
Item {
    implicitWidth: 560
    implicitHeight: 420

    Text {
        anchors.centerIn: parent
        text: "Settings"
        color: AppPalette.secondaryText
        font.pixelSize: Typography.title2
    }
}
