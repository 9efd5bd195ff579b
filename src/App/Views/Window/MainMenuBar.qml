import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The main window's menus. Each command calls one model operation or sets one model field; the window
// handles the few that open something of its own (the folder chooser, the settings window, help). Every
// item shows its shortcut, and one that cannot be used now is drawn faded. Alt and a title's marked letter
// open its menu, so the menus can be reached from the keyboard alone.
MenuBar {
    id: bar

    signal chooseFolder()
    signal showSettings()
    signal showHelp()
    signal checkForUpdates()
    signal quit()

    readonly property bool isScanning: AppModel.scan.phase === ScanModel.PhaseKind.scanning

    background: Rectangle {
        implicitHeight: 30
        color: AppPalette.isDark ? AppPalette.cardBackground : AppPalette.windowBackground
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 1
            color: AppPalette.cardStroke
        }
    }

    CommandMenu {
        title: "&File"

        Action {
            text: "Scan Again"
            shortcut: "Ctrl+R"
            onTriggered: AppModel.scanAgain()
        }
        Action {
            text: "Scan Home Folder"
            shortcut: "Ctrl+Shift+H"
            onTriggered: AppModel.scanHome()
        }
        Action {
            text: "Scan Whole Computer"
            onTriggered: AppModel.scanWholeMac()
        }
        Action {
            text: "Scan Folder…"
            shortcut: "Ctrl+O"
            onTriggered: bar.chooseFolder()
        }
        MenuSeparator { }
        Action {
            text: "Stop Scanning"
            shortcut: "Ctrl+."
            enabled: bar.isScanning
            onTriggered: AppModel.scan.cancel()
        }
        MenuSeparator { }
        Action {
            text: "Settings…"
            shortcut: "Ctrl+,"
            onTriggered: bar.showSettings()
        }
        MenuSeparator { }
        Action {
            objectName: "quitAction"
            text: "Quit"
            shortcut: "Ctrl+Q"
            onTriggered: bar.quit()
        }
    }

    CommandMenu {
        title: "&Edit"

        Action {
            text: "Find Files…"
            shortcut: "Ctrl+F"
            onTriggered: {
                AppModel.window.section = WindowState.AppSection.find
                AppModel.find.requestFocus()
            }
        }
    }

    CommandMenu {
        id: goMenu
        title: "&Go"

        Instantiator {
            model: AppModel.window.sections
            delegate: SymbolMenuItem {
                id: goItem
                required property var modelData
                action: Action {
                    text: goItem.modelData.title
                    shortcut: "Ctrl+" + goItem.modelData.shortcutDigit
                    onTriggered: AppModel.window.section = goItem.modelData.section
                }
            }
            onObjectAdded: (index, object) => goMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => goMenu.removeItem(object)
        }
    }

    CommandMenu {
        title: "&Cleanup"

        Action {
            text: "Review Cleanup…"
            shortcut: "Ctrl+Shift+C"
            onTriggered: AppModel.staging.requestCleanup()
        }
        Action {
            text: "Look for Things to Clean Up"
            onTriggered: AppModel.analyze()
        }
        MenuSeparator { }
        Action {
            text: "Unstage Everything"
            enabled: AppModel.tray.count > 0
            onTriggered: AppModel.tray.unstageAll()
        }
    }

    CommandMenu {
        title: "&Help"

        Action {
            text: "Spacehound Help"
            shortcut: "Ctrl+?"
            onTriggered: bar.showHelp()
        }
        MenuSeparator { }
        Action {
            text: "Check for Updates…"
            onTriggered: bar.checkForUpdates()
        }
    }
}
