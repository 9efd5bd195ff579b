import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The settings window: one window for the run, brought forward when asked for again.
ApplicationWindow {
    id: settingsWindow

    title: "Settings"
    width: content.implicitWidth
    height: content.implicitHeight
    minimumWidth: 480
    minimumHeight: 320
    color: AppPalette.pageBackground

    function showAndRaise() {
        show()
        raise()
        requestActivate()
    }

    SettingsView {
        id: content
        anchors.fill: parent
    }
}
