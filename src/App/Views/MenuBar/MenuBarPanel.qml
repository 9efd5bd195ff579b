import QtQuick
import Spacehound

// The tray panel's window: frameless, above the others, opened by the tray icon at its place and closed
// when it loses the keyboard, by Escape or once one of its actions ran. Ctrl+Q quits from it too.
Window {
    id: panel

    title: "Spacehound"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: content.width
    height: content.implicitHeight
    color: AppPalette.clear

    MenuBarView {
        id: content
        focus: true
        Keys.onEscapePressed: panel.close()
    }

    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: MenuBarModel.quit()
    }
}
