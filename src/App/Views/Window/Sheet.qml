import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Spacehound

// A modal sheet of the main window: attached under the menu bar at the top centre, over the dimmed window, at
// most as large as the window allows. `shown` follows the model's state; when the person closes the sheet
// (Escape, where `dismissable`), `dismissed` asks the model to clear that state. The content (the
// children) is built afresh each time the sheet opens.
Popup {
    id: sheet

    property bool shown: false
    property bool dismissable: true
    default property Component content

    signal dismissed()

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: dismissable ? Popup.CloseOnEscape : Popup.NoAutoClose
    padding: 0
    readonly property real top: ApplicationWindow.menuBar ? ApplicationWindow.menuBar.height : 0

    x: Math.round((parent.width - width) / 2)
    y: top
    width: Math.min(implicitWidth, parent.width - 16)
    height: Math.min(implicitHeight, parent.height - top - 8)
    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    onClosed: if (shown) dismissed()

    // The window's shade behind every modal sheet: black whatever the appearance, as the platform's is.
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, AppPalette.isDark ? 0.45 : 0.25)
    }

    background: Item {
        clip: true
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: -12 // the top corners tuck under the menu bar
            radius: 12
            color: AppPalette.cardBackground
            border.width: 1
            border.color: AppPalette.cardStroke
        }
    }

    contentItem: Loader {
        id: loader
        active: sheet.visible
        sourceComponent: sheet.content
        focus: true
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100 }
    }
}
