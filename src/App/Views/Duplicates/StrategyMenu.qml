import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The keep-strategy menu of the duplicates page's header: its title names the strategy in use; its items
// keep the newest or the oldest copy of every group, or the copies inside a folder the person picks.
// Choosing one replaces every pick with the strategy's own.
BorderedButtonStyle {
    id: button

    required property DuplicatesPresenter presenter

    text: presenter.strategyTitle
    symbol: "slider.horizontal.3"
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: "Choose which copy to keep in every group"
    Accessible.description: ToolTip.text
    onClicked: menu.popup(button, 0, button.height + 4)

    Menu {
        id: menu
        objectName: "strategyMenu"

        SymbolMenuItem {
            text: "Keep Newest"
            onTriggered: button.presenter.keepNewest()
        }
        SymbolMenuItem {
            text: "Keep Oldest"
            onTriggered: button.presenter.keepOldest()
        }
        MenuSeparator {}
        SymbolMenuItem {
            text: "Keep Copies in Folder…"
            onTriggered: folderChooser.open()
        }
    }

    FileChooser {
        id: folderChooser
        objectName: "keepFolderChooser"
        parentWindow: button.Window.window
        mode: FileChooser.Mode.folder
        title: "Copies inside this folder are kept; others are selected."
        acceptLabel: "Prefer"
        onChosen: (urls) => button.presenter.keepInFolder(urls[0])
    }
}
