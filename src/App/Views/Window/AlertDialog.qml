import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// An alert over the main window: a title, a message and one OK button, which Return and Escape press.
// `shown` follows the model; closing it any way runs `dismissed`. An alert may also show a `detail` the
// person can select (a path), and offer one more action, `actionText`, beside OK: pressing it says
// `actionTriggered`, and the owner then dismisses the alert.
Dialog {
    id: alert

    property bool shown: false
    property string heading
    property string message
    property string detail
    property string actionText

    signal dismissed()
    signal actionTriggered()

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
        TextEdit {
            objectName: "alertDetail"
            visible: text.length > 0
            text: alert.detail
            readOnly: true
            selectByMouse: true
            color: AppPalette.primaryText
            selectionColor: AppPalette.tint(AppPalette.accent, 0.35)
            selectedTextColor: AppPalette.primaryText
            font.pixelSize: Typography.callout
            font.family: Typography.tabularFamily
            wrapMode: TextEdit.WrapAnywhere
            horizontalAlignment: TextEdit.AlignHCenter
            Layout.fillWidth: true
            Layout.topMargin: 4
        }
        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.topMargin: 10

            BorderedButtonStyle {
                objectName: "alertAction"
                visible: alert.actionText.length > 0
                text: alert.actionText
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: alert.actionTriggered()
            }
            ProminentButtonStyle {
                id: okButton
                objectName: "okButton"
                text: "OK"
                focus: true
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                onClicked: alert.close()
            }
        }
    }

    onOpened: okButton.forceActiveFocus()
}
