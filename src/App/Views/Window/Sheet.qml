import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic
import Spacehound

// A modal sheet of the main window, the one every sheet uses: attached under the menu bar at the top
// centre, over the dimmed window, at most as large as the window allows. The content (the child, a
// component) is built afresh each time the sheet opens.
//
// Opening and closing go one way: `shown` follows a model's state, and the sheet opens and closes with it.
// Whatever the person does to close it, Escape (where `dismissable`) or the content's own `done()` signal
// (its Done or Close button, Return), comes out as `dismissed`, once, while the state still says shown;
// the window answers it with the one model call that clears the state. Content whose buttons do more than
// close (move to the Trash, undo) calls its model instead, and the state it changes closes the sheet.
//
//   Sheet {
//       shown: QuickLookState.isShown
//       onDismissed: QuickLookState.close()
//       PreviewSheet { path: QuickLookState.path }      // emits done()
//   }
Popup {
    id: sheet

    property bool shown: false
    property bool dismissable: true
    default property Component content

    signal dismissed()

    // The content as built, while the sheet is open.
    readonly property Item body: (contentItem as Loader)?.item ?? null

    function dismiss() {
        if (shown)
            dismissed()
    }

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
    implicitWidth: contentItem.implicitWidth
    implicitHeight: contentItem.implicitHeight

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    onClosed: dismiss()

    Connections {
        target: sheet.body
        ignoreUnknownSignals: true
        function onDone() { sheet.dismiss() }
    }

    // The window's shade behind every modal sheet: black whatever the appearance, as the platform's is.
    Overlay.modal: Rectangle {
        color: AppPalette.modalShade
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
