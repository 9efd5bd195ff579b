import QtQuick
import Spacehound

// "Updates aren't configured in this build", over the window that holds it: each window that can ask for
// an update check has its own, so the answer shows where the person asked.
//
//   UpdatesAlert { id: updatesAlert }
//   … onClicked: updatesAlert.check()
AlertDialog {
    id: alert

    // Asks for an update check; without an updater running, says why nothing happens.
    function check() {
        if (!Updater.checkForUpdates())
            shown = true
    }

    heading: "Updates aren't configured in this build"
    message: "This copy of Spacehound was built without an update feed. See “Updates” in the README to set one up."
    onDismissed: shown = false
}
