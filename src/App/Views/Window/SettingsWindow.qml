import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The settings window: one window for the run, brought forward when asked for again.
ApplicationWindow {
    id: settingsWindow

    title: "Settings"
    width: content.implicitWidth
    height: content.implicitHeight
    // As large as the selected tab's form, no larger or smaller.
    minimumWidth: content.implicitWidth
    maximumWidth: content.implicitWidth
    minimumHeight: content.implicitHeight
    maximumHeight: content.implicitHeight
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
