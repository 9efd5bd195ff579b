import QtQuick
import QtQuick.Layouts
import Spacehound

// The history page's error line: the last failure of an undo, a put back or a snapshot, as the model
// wrote it, with "Dismiss".
RowLayout {
    id: banner

    property string text

    signal dismissed()

    spacing: 8

    SymbolIcon {
        symbol: "exclamationmark.triangle"
        size: Typography.callout
        color: AppPalette.warning
        Layout.alignment: Qt.AlignVCenter
    }
    Text {
        objectName: "errorText"
        text: banner.text
        color: AppPalette.warning
        font.pixelSize: Typography.callout
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
    }
    LinkButton {
        objectName: "dismissError"
        text: "Dismiss"
        Layout.alignment: Qt.AlignVCenter
        onClicked: banner.dismissed()
    }
}
