import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// An alert over the main window: a title, a message and one OK button, which Return and Escape press.
// `shown` follows the model; closing it any way runs `dismissed`.
Dialog {
    id: alert

    property bool shown: false
    property string heading
    property string message

    signal dismissed()

    parent: Overlay.overlay
    modal: true
    closePolicy: Popup.CloseOnEscape
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 3)
    width: 380
    padding: 20
    topPadding: 22

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    onClosed: if (shown) dismissed()

    Overlay.modal: Rectangle {
        color: AppPalette.modalShade
    }

    background: Rectangle {
        radius: 12
        color: AppPalette.cardBackground
        border.width: 1
        border.color: AppPalette.cardStroke
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        Text {
            text: alert.heading
            color: AppPalette.primaryText
            font.pixelSize: Typography.headline
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.Heading
            Layout.fillWidth: true
        }
        Text {
            text: alert.message
            visible: text.length > 0
            color: AppPalette.primaryText
            font.pixelSize: Typography.callout
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        ProminentButtonStyle {
            id: okButton
            objectName: "okButton"
            text: "OK"
            focus: true
            Layout.fillWidth: true
            Layout.topMargin: 10
            onClicked: alert.close()
            Keys.onReturnPressed: alert.close()
            Keys.onEnterPressed: alert.close()
        }
    }

    onOpened: okButton.forceActiveFocus()
}
