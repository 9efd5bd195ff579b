import QtQuick
import QtQuick.Layouts
import Spacehound

// A tray item the current suggestions do not list (staged on another page, or a suggestion a newer
// analysis dropped), so everything in the tray can be seen and unstaged here.
SuggestionRowFrame {
    id: item

    property CleanupViewModel page
    property FileMenu fileMenu

    RowLayout {
        spacing: 12
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: 10
        Layout.bottomMargin: 10

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: item.fileMenu.openFor(item.entry.path)
        }
        CheckButton {
            objectName: "otherCheckBox"
            checkState: Qt.Checked
            Accessible.name: item.entry.checkLabel
            onClicked: item.page.unstage(item.entry.path)
        }
        FileLabel {
            path: item.entry.path
            title: item.entry.title
            detail: item.entry.detail
            iconSize: 28
            spacing: 12
        }
        Text {
            text: item.entry.sizeText
            color: AppPalette.secondaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.callout
        }
    }
}
