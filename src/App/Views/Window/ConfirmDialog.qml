import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// A question over the main window: a title, a message, "Cancel" and a button that does what was asked.
// "Cancel" has the keyboard first, so Return and Escape both leave things as they are. `shown` follows the
// model; the action button runs `confirmed`, and closing it any other way runs `cancelled`.
Dialog {
    id: question

    property bool shown: false
    property string heading
    property string message
    property string confirmText

    signal confirmed()
    signal cancelled()

    property bool answered: false

    parent: Overlay.overlay
    modal: true
    closePolicy: Popup.CloseOnEscape
    x: Math.round((parent.width - width) / 2)
    y: Math.round((parent.height - height) / 3)
    width: 400
    padding: 20
    topPadding: 22

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    onAboutToShow: answered = false
    onClosed: if (shown && !answered) cancelled()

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
            objectName: "confirmHeading"
            text: question.heading
            color: AppPalette.primaryText
            font.pixelSize: Typography.headline
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.Heading
            Layout.fillWidth: true
        }
        Text {
            objectName: "confirmMessage"
            text: question.message
            visible: text.length > 0
            color: AppPalette.primaryText
            font.pixelSize: Typography.callout
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            Layout.topMargin: 10

            BorderedButtonStyle {
                id: cancelButton
                objectName: "confirmCancel"
                text: "Cancel"
                focus: true
                Layout.fillWidth: true
                onClicked: question.close()
            }
            ProminentButtonStyle {
                id: confirmButton
                objectName: "confirmAction"
                text: question.confirmText
                Layout.fillWidth: true
                onClicked: question.answer()
            }
        }
    }

    function answer() {
        answered = true
        close()
        confirmed()
    }

    onOpened: cancelButton.forceActiveFocus()
}
