import QtQuick
import Spacehound

// What the window shows while a drag of folders is over it: a dashed frame 8 points inside the window's
// edges with "Drop to scan this folder" in its middle. It takes no input, so the drop lands on the window.
Item {
    id: highlight

    property bool shown: false

    opacity: shown ? 1 : 0
    visible: opacity > 0
    enabled: false
    Behavior on opacity {
        enabled: !AppPalette.reduceMotion
        NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
    }

    // Made only while shown: the scene graph paints a hidden painted item all the same, and this one's
    // pixels, window-sized and kept twice by the software renderer, would weigh 8 MB for nothing.
    Loader {
        anchors.fill: parent
        anchors.margins: 8
        active: highlight.visible
        sourceComponent: DashedOutline {
            radius: 16
            fill: AppPalette.tint(AppPalette.accent, 0.06)
            stroke: AppPalette.accent
            lineWidth: 3
            dash: 10
            gap: 6
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: label.implicitWidth + 40
        height: label.implicitHeight + 24
        radius: height / 2
        color: AppPalette.tint(AppPalette.cardBackground, 0.85)
        border.width: 1
        border.color: AppPalette.cardStroke

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8
            SymbolIcon {
                symbol: "arrow.down.circle"
                size: 20
                color: AppPalette.primaryText
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: "Drop to scan this folder"
                color: AppPalette.primaryText
                font.pixelSize: Typography.stateTitle
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
