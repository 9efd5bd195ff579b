import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// An on/off switch whose title is only its accessible name (the row beside it says what it switches): a
// capsule track, in the accent colour while on, with a round knob. `on` is the stored value and
// `switched(on)` tells the new one when a person flips it; the switch always shows `on`.
Switch {
    id: toggle

    property bool on

    signal switched(bool on)

    checked: on
    padding: 0
    spacing: 0
    // The track alone: the Basic style counts the title in its size, and the title is not drawn here.
    implicitWidth: 34
    implicitHeight: 20
    focusPolicy: Qt.StrongFocus
    onToggled: {
        toggle.switched(toggle.checked)
        toggle.checked = Qt.binding(() => toggle.on)
    }

    indicator: Rectangle {
        objectName: "track"
        implicitWidth: 34
        implicitHeight: 20
        x: toggle.leftPadding
        y: Math.round((toggle.height - height) / 2)
        radius: height / 2
        color: toggle.checked ? AppPalette.accent : AppPalette.segmentTrack
        border.width: toggle.checked ? 0 : 1
        border.color: AppPalette.cardStroke
        opacity: toggle.enabled ? 1 : 0.55

        Rectangle {
            width: 16
            height: 16
            radius: 8
            x: toggle.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            color: AppPalette.onAccent
            border.width: 1
            border.color: AppPalette.cardStroke
        }
        FocusRing {
            visible: toggle.visualFocus
        }
    }
    // The title is not drawn.
    contentItem: Item {}
}
