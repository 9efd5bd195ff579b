import QtQuick
import QtQuick.Layouts
import Spacehound

// The compress page's drop area: a dashed rounded frame with the compress symbol, "Drop videos or photos
// here" and "Choose Files…". While a drag of files is over it the frame, its tint and the symbol turn to the
// accent and the symbol pulses (not with reduced motion). It takes the drop itself, so the window does not
// scan what was dropped here.
Item {
    id: zone

    readonly property bool targeted: dropArea.containsDrag
    // 0 at rest, 1 while targeted; eased so the accent comes and goes in 0.15 s, while a change of
    // appearance shows at once.
    property real glow: targeted ? 1 : 0
    Behavior on glow {
        enabled: !AppPalette.reduceMotion
        NumberAnimation { duration: 150; easing.type: Easing.OutQuad }
    }

    signal filesDropped(var urls)
    signal choose()

    implicitHeight: Math.max(170, content.implicitHeight + 32)
    implicitWidth: content.implicitWidth + 32

    DashedOutline {
        anchors.fill: parent
        radius: 14
        lineWidth: 1.5
        dash: 7
        gap: 5
        fill: AppPalette.tint(AppPalette.accent, 0.08 * zone.glow)
        stroke: Qt.tint(AppPalette.tint(AppPalette.secondaryText, 0.4), AppPalette.tint(AppPalette.accent, zone.glow))
    }

    ColumnLayout {
        id: content
        anchors.centerIn: parent
        spacing: 10

        SymbolIcon {
            id: symbol
            objectName: "dropSymbol"
            symbol: "arrow.down.right.and.arrow.up.left.circle"
            size: 38
            font.weight: Font.Light
            color: Qt.tint(AppPalette.secondaryText, AppPalette.tint(AppPalette.accent, zone.glow))
            Layout.alignment: Qt.AlignHCenter
            SequentialAnimation {
                id: pulse
                objectName: "pulse"
                NumberAnimation { target: symbol; property: "scale"; to: 1.18; duration: 120; easing.type: Easing.OutQuad }
                NumberAnimation { target: symbol; property: "scale"; to: 1; duration: 180; easing.type: Easing.OutBack }
            }
        }
        Text {
            text: "Drop videos or photos here"
            color: AppPalette.primaryText
            font.pixelSize: Typography.headline
            font.weight: Font.DemiBold
            Layout.alignment: Qt.AlignHCenter
        }
        BorderedButtonStyle {
            objectName: "chooseFiles"
            text: "Choose Files\u2026"
            Layout.alignment: Qt.AlignHCenter
            onClicked: zone.choose()
        }
    }

    onTargetedChanged: {
        if (!AppPalette.reduceMotion)
            pulse.restart()
    }

    DropArea {
        id: dropArea
        objectName: "dropArea"
        anchors.fill: parent
        keys: ["text/uri-list"]
        onDropped: (drop) => {
            zone.filesDropped(drop.urls)
            drop.accept(Qt.CopyAction)
        }
    }
}
