import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The toolbar's scan control, a split button: its main part scans the last target again (or the default
// one before any scan); its arrow opens the menu of the home folder, the whole computer, the other
// mounted volumes and a folder of one's choosing.
Row {
    id: scanMenu

    // Runs the folder chooser.
    signal chooseFolder()

    spacing: 1

    ToolbarButton {
        id: primary
        text: "Scan"
        symbol: "arrow.clockwise"
        tip: "Scan again, or choose what to scan"
        onClicked: AppModel.scanAgain()
    }
    ToolbarButton {
        id: arrow
        objectName: "scanMenuArrow"
        symbol: "chevron.down"
        tip: "Scan again, or choose what to scan"
        Accessible.name: "Choose what to scan"
        onClicked: menu.popup(arrow, 0, arrow.height + 4)
    }

    Menu {
        id: menu

        onAboutToShow: MainWindowModel.refreshVolumes()

        SymbolMenuItem {
            text: "Home Folder"
            symbol: "house"
            onTriggered: AppModel.scanHome()
        }
        SymbolMenuItem {
            text: "Whole Computer"
            symbol: "desktopcomputer"
            onTriggered: AppModel.scanWholeMac()
        }
        MenuSeparator {
            visible: MainWindowModel.otherVolumes.length > 0
            height: visible ? implicitHeight : 0
        }
        Instantiator {
            model: MainWindowModel.otherVolumes
            delegate: SymbolMenuItem {
                required property menuVolume modelData
                text: modelData.name
                symbol: modelData.symbol
                onTriggered: AppModel.scanFolder(modelData.path)
            }
            // After "Home Folder", "Whole Computer" and the divider.
            onObjectAdded: (index, object) => menu.insertItem(3 + index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
        MenuSeparator { }
        SymbolMenuItem {
            text: "Choose Folder…"
            symbol: "folder"
            onTriggered: scanMenu.chooseFolder()
        }
    }
}
