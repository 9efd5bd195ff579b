import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The settings window: one window for the run, brought forward when asked for again. It opens centred
// over the window it stands for (its transient parent, the main window), as the choosers do; once open it
// stays where it was moved.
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
        if (!visible)
            centreOver(transientParent)
        show()
        raise()
        requestActivate()
    }

    function centreOver(owner: Window) {
        if (!owner)
            return
        x = Math.round(owner.x + (owner.width - width) / 2)
        y = Math.round(owner.y + (owner.height - height) / 2)
    }

    SettingsView {
        id: content
        anchors.fill: parent
    }
}
