import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The main window: the sidebar of pages beside the page of AppModel.window.section under its toolbar, the menus,
// the drop target for folders, and every sheet and alert of the window. It keeps no state of its own but
// whether a drag is over it; everything else is read from the models and handed back to them.
//
// Pages: one folder per sidebar section (Map/MapPage.qml, Suggestions/SuggestionsPage.qml …), the page
// built afresh each time its section is chosen and sized to the page area. A page's presenter is made once
// for the run (PagePresenters) and handed to the page, so a page shown again finds it as it was left. The review sheet shows
// Sheets/ConfirmCleanupSheet, or Sheets/CompletionSheet once AppModel.cleanupFlow.completion is set.
ApplicationWindow {
    id: window

    // The sheet on screen now, for the screenshot tour's help capture.
    readonly property Item currentSheet: helpSheet.opened ? helpSheet.background : null
    // For tests: the page shown and the window's popups.
    readonly property alias pageItem: page.item
    readonly property alias reviewSheet: reviewSheet
    readonly property alias onboardingSheet: onboardingSheet
    readonly property alias alertDialog: alert
    readonly property alias unshownAlert: unshownAlert
    readonly property alias previewSheet: previewSheet
    readonly property alias helpSheet: helpSheet
    readonly property alias settingsWindow: settingsWindow
    readonly property alias updatesAlert: updatesAlert

    title: "Spacehound"
    width: 1280
    height: 820
    // The sidebar as wide as it is (220 at first, as the person drags it) beside the page's 720.
    minimumWidth: sidebar.width + 1 + 720
    minimumHeight: menus.implicitHeight + toolbar.implicitHeight + 560
    color: AppPalette.pageBackground

    // Closing the window quits; while a move or its record is under way the window stays up, showing that
    // the program finishes first, and closes once it has.
    onClosing: (close) => close.accepted = AppModel.cleanupFlow.requestQuit()

    palette {
        window: AppPalette.windowBackground
        windowText: AppPalette.primaryText
        base: AppPalette.cardBackground
        alternateBase: AppPalette.pageBackground
        text: AppPalette.primaryText
        button: AppPalette.cardBackground
        buttonText: AppPalette.primaryText
        brightText: AppPalette.primaryText
        highlight: AppPalette.accent
        highlightedText: AppPalette.onAccent
        toolTipBase: AppPalette.cardBackground
        toolTipText: AppPalette.primaryText
        placeholderText: AppPalette.tertiaryText
        light: AppPalette.cardBackground
        midlight: AppPalette.cardStroke
        mid: AppPalette.cardStroke
        dark: AppPalette.secondaryText
        shadow: AppPalette.tertiaryText
    }

    // A drop of URLs: only the first is opened (a folder or disk is scanned, anything else explained in
    // an alert); an empty drop is refused. Answers whether the drop was taken.
    function handleDrop(urls) {
        if (urls.length === 0)
            return false
        AppModel.open(urls[0])
        return true
    }

    function chooseFolderToScan() {
        folderChooser.open()
    }

    function showHelp() {
        show()
        raise()
        requestActivate()
        AppModel.window.showHelp(WindowState.HelpTopic.overview)
    }

    menuBar: MainMenuBar {
        id: menus
        onChooseFolder: window.chooseFolderToScan()
        onShowSettings: settingsWindow.showAndRaise()
        onShowHelp: window.showHelp()
        onCheckForUpdates: updatesAlert.check()
        onQuit: Qt.quit()
    }

    SplitView {
        id: split
        anchors.fill: parent
        handle: Rectangle {
            implicitWidth: 1
            color: AppPalette.cardStroke
        }

        Sidebar {
            id: sidebar
            SplitView.minimumWidth: 200
            SplitView.preferredWidth: 220
            SplitView.maximumWidth: 280
        }

        Item {
            id: detail
            objectName: "detail"
            SplitView.minimumWidth: 720
            SplitView.fillWidth: true

            MainToolbar {
                id: toolbar
                anchors { left: parent.left; right: parent.right; top: parent.top }
                onChooseFolder: window.chooseFolderToScan()
            }

            Loader {
                id: page
                anchors { left: parent.left; right: parent.right; top: toolbar.bottom; bottom: parent.bottom }
                readonly property int section: AppModel.window.section
                onSectionChanged: window.showPage(section)
                Component.onCompleted: window.showPage(section)
            }
        }
    }

    // The pages by file, in WindowState.AppSection order, so that a page's types are loaded when it is first
    // shown rather than all at start (3 to 4 MB for the pages not shown).
    readonly property list<string> pageFiles: [
        "Overview/OverviewPage.qml",
        "Breakdown/BreakdownPage.qml",
        "Map/MapPage.qml",
        "Find/FindPage.qml",
        "Suggestions/SuggestionsPage.qml",
        "Duplicates/DuplicatesPage.qml",
        "Applications/ApplicationsPage.qml",
        "Compress/CompressPage.qml",
        "History/HistoryPage.qml"
    ]
    readonly property list<QtObject> pagePresenters: [
        PagePresenters.overview,
        PagePresenters.breakdown,
        PagePresenters.map,
        PagePresenters.find,
        PagePresenters.suggestions,
        PagePresenters.duplicates,
        PagePresenters.applications,
        PagePresenters.compress,
        PagePresenters.history
    ]

    function showPage(section: int) {
        page.setSource(pageFiles[section], { presenter: pagePresenters[section] })
    }

    DropHighlight {
        anchors.fill: parent
        shown: dropArea.containsDrag
    }

    // Beneath the pages, so a page's own drop area (the compress page's) takes a drop over it first.
    DropArea {
        id: dropArea
        anchors.fill: parent
        z: -1
        keys: ["text/uri-list"]
        onDropped: (drop) => {
            if (window.handleDrop(drop.urls))
                drop.accept()
        }
    }

    // The sheets, from the innermost to the outermost, which is drawn in front.
    Sheet {
        id: reviewSheet
        z: 1
        shown: AppModel.window.isConfirmingCleanup
        // Nothing closes the review while its items move to the Trash.
        dismissable: !AppModel.cleanupFlow.isCleaning
        onDismissed: AppModel.cleanupFlow.dismissCompletion()
        Loader {
            sourceComponent: AppModel.cleanupFlow.hasCompletion ? completionSheet : confirmSheet
            focus: true

            Component {
                id: confirmSheet
                ConfirmCleanupSheet {}
            }
            Component {
                id: completionSheet
                CompletionSheet {}
            }
        }
    }

    Sheet {
        id: onboardingSheet
        z: 2
        shown: AppModel.window.showOnboarding
        dismissable: false
        OnboardingView {}
    }

    AlertDialog {
        id: alert
        z: 3
        shown: AppModel.window.hasAlert
        heading: AppModel.window.alertTitle
        message: AppModel.window.alertMessage
        onDismissed: AppModel.window.dismissAlert()
    }

    Sheet {
        id: previewSheet
        z: 4
        shown: QuickLookState.isShown
        onDismissed: QuickLookState.close()
        PreviewSheet {
            path: QuickLookState.path
        }
    }

    Sheet {
        id: helpSheet
        z: 5
        shown: AppModel.window.helpShown
        onDismissed: AppModel.window.closeHelp()
        HelpSheet {
            topic: AppModel.window.helpTopic
        }
    }

    // No file manager answered "Show in File Manager": the item's path, to copy. Above the sheets, whose
    // buttons can ask for it too.
    AlertDialog {
        id: unshownAlert
        z: 6
        shown: FileActions.unshownPath.length > 0
        heading: "No file manager answered"
        message: FileActions.unshownMessage
        detail: FileActions.unshownPath
        actionText: "Copy Path"
        onActionTriggered: FileActions.copyUnshownPath()
        onDismissed: FileActions.dismissUnshown()
    }

    UpdatesAlert {
        id: updatesAlert
        objectName: "updatesAlert"
        z: 3
    }

    FileChooser {
        id: folderChooser
        objectName: "scanChooser"
        parentWindow: window
        mode: FileChooser.Mode.folder
        title: "Choose a folder or disk to scan."
        acceptLabel: "Scan"
        onChosen: (urls) => AppModel.open(urls[0])
    }

    SettingsWindow {
        id: settingsWindow
        transientParent: window
    }
}
