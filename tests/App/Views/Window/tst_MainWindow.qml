import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The main window over a real app model on the fixture home.
TestCase {
    id: test
    name: "MainWindow"
    when: windowShown
    visible: true
    width: 100
    height: 100

    property var win
    property var phases: []

    Connections {
        target: AppModel.scan
        function onPhaseChanged() { test.phases.push(AppModel.scan.phase) }
    }

    Component {
        id: mainWindow
        Main {}
    }

    function initTestCase() {
        win = mainWindow.createObject(null)
        win.show()
        win.requestActivate()
        tryVerify(() => win.active, 5000)
        AppModel.scanHome()
        tryCompare(AppModel.scan, "phase", ScanModel.PhaseKind.finished, 20000)
        tryCompare(AppModel.cleanup, "isAnalyzing", false, 20000)
    }

    function cleanupTestCase() {
        win.destroy()
    }

    function init() {
        AppModel.window.section = WindowState.AppSection.overview
        AppModel.tray.unstageAll()
    }

    function cleanup() {
        AppModel.window.dismissAlert()
        AppModel.window.closeHelp()
        QuickLookState.close()
        AppModel.cleanupFlow.dismissCompletion()
        tryCompare(win.alertDialog, "visible", false)
        tryCompare(win.helpSheet, "visible", false)
        tryCompare(win.previewSheet, "visible", false)
        tryCompare(win.reviewSheet, "visible", false)
    }

    function row(raw) {
        return findChild(win.contentItem, "sidebarRow-" + raw)
    }

    function waitForScan() {
        tryCompare(AppModel.scan, "phase", ScanModel.PhaseKind.finished, 20000)
    }

    function test_sidebar_lists_the_sections_in_their_groups() {
        const groups = MainWindowModel.sidebarGroups
        compare(groups.map(g => g.title), ["", "Why is my disk full?", "Make room", "What changed"])
        compare(groups.map(g => g.sections.length), [1, 3, 4, 1])
        const shown = []
        for (const group of groups)
            for (const section of group.sections)
                shown.push(AppModel.window.sections[section].rawValue)
        compare(shown, ["overview", "breakdown", "map", "find", "suggestions", "duplicates", "applications",
                        "compress", "history"])
        for (const raw of shown) {
            const r = row(raw)
            verify(r && r.visible, raw)
        }
        compare(row("history").Accessible.description, "Ctrl+9")
        verify(row("overview").selected)

        // Choosing a row shows its page; choosing it again changes nothing.
        mouseClick(row("map"))
        compare(AppModel.window.section, WindowState.AppSection.map)
        mouseClick(row("map"))
        compare(AppModel.window.section, WindowState.AppSection.map)
    }

    function test_sidebar_shows_the_tray_total_on_suggestions() {
        const badge = findChild(row("suggestions"), "trayBadge")
        verify(!badge.visible)
        compare(MainWindowModel.trayTitle, "Cleanup tray")
        AppModel.staging.stagePaths([WindowTest.path("Downloads/installer.bin")], "Find")
        tryCompare(AppModel.tray, "count", 1)
        verify(badge.visible)
        compare(badge.text, MainWindowModel.trayBadge)
        verify(badge.text.endsWith("KB"), badge.text)
        compare(MainWindowModel.trayTitle, badge.text + " staged")
        AppModel.tray.unstageAll()
        verify(!badge.visible)
    }

    // At the smallest size the window allows, the page keeps its 720 points and the toolbar's buttons,
    // the tray's longest title among them, lie inside the window.
    function test_the_smallest_window_shows_the_whole_toolbar() {
        AppModel.staging.stagePaths([WindowTest.path("Downloads/installer.bin")], "Find")
        tryCompare(AppModel.tray, "count", 1)
        win.width = win.minimumWidth
        win.height = win.minimumHeight
        tryCompare(win, "width", win.minimumWidth)
        const toolbar = findChild(win.contentItem, "mainToolbar")
        tryVerify(() => toolbar.width >= 720, 5000, "the page area keeps its width")
        for (const name of ["scanMenuArrow", "trayButton"]) {
            const button = findChild(toolbar, name)
            const corner = button.mapToItem(win.contentItem, button.width, button.height)
            verify(corner.x <= win.contentItem.width && corner.y <= win.contentItem.height,
                   name + " ends at " + corner.x + " in a window " + win.contentItem.width + " wide")
        }
        win.width = 1280
        win.height = 820
    }

    // The sidebar is one stop of the Tab key whose arrow keys choose the row above or below, and so the
    // page; a click on a row gives it the keyboard. (Find takes the keyboard into its field when shown.)
    function test_the_sidebar_moves_with_the_arrow_keys() {
        const list = findChild(win.contentItem, "sidebarList")
        const key = (k) => ViewTest.keyClick(win, k, Qt.NoModifier)
        mouseClick(row("breakdown"))
        verify(list.activeFocus, "the click gave the sidebar the keyboard")
        key(Qt.Key_Up)
        compare(AppModel.window.section, WindowState.AppSection.overview)
        key(Qt.Key_Up)
        compare(AppModel.window.section, WindowState.AppSection.overview, "the top row stays selected")
        mouseClick(row("suggestions"))
        key(Qt.Key_Down)
        compare(AppModel.window.section, WindowState.AppSection.duplicates)
        for (let press = 0; press < 6; ++press)
            key(Qt.Key_Down)
        compare(AppModel.window.section, WindowState.AppSection.history, "the last row stays selected")
        // Tab leaves the sidebar and comes round to it again.
        key(Qt.Key_Tab)
        verify(!list.activeFocus)
        for (let press = 0; press < 200 && !list.activeFocus; ++press)
            key(Qt.Key_Tab)
        verify(list.activeFocus, "Tab comes back to the sidebar")
        key(Qt.Key_Up)
        compare(AppModel.window.section, WindowState.AppSection.compress)
    }

    function test_ctrl_digits_switch_pages() {
        for (let digit = 9; digit >= 1; --digit) {
            ViewTest.keyClick(win, Qt.Key_0 + digit, Qt.ControlModifier)
            compare(AppModel.window.section, digit - 1)
            compare(win.pageItem.section, digit - 1)
        }
    }

    function test_menu_commands_by_their_shortcuts() {
        const key = (k, modifiers) => ViewTest.keyClick(win, k, modifiers)

        // Review with nothing staged shows the suggestions page.
        key(Qt.Key_C, Qt.ControlModifier | Qt.ShiftModifier)
        compare(AppModel.window.section, WindowState.AppSection.suggestions)
        verify(!AppModel.window.isConfirmingCleanup)

        // Find Files… shows the find page and asks for the search field, also when it is shown.
        const requests = AppModel.find.focusRequest
        key(Qt.Key_F, Qt.ControlModifier)
        compare(AppModel.window.section, WindowState.AppSection.find)
        key(Qt.Key_F, Qt.ControlModifier)
        compare(AppModel.find.focusRequest, requests + 2)

        // Scan Again scans the last target (the fixture's scan may end within the key press, so the start is
        // seen in the phases passed through); Stop Scanning stops a scan, and does nothing once stopped.
        test.phases = []
        key(Qt.Key_R, Qt.ControlModifier)
        verify(test.phases.includes(ScanModel.PhaseKind.scanning), "Scan Again started a scan")
        waitForScan()
        AppModel.scanHome()
        key(Qt.Key_Period, Qt.ControlModifier)
        compare(AppModel.scan.phase, ScanModel.PhaseKind.finished)
        key(Qt.Key_Period, Qt.ControlModifier)
        compare(AppModel.scan.phase, ScanModel.PhaseKind.finished)

        key(Qt.Key_Question, Qt.ControlModifier)
        verify(AppModel.window.helpShown)
        compare(AppModel.window.helpTopic, WindowState.HelpTopic.overview)
        AppModel.window.closeHelp()
        tryCompare(win.helpSheet, "visible", false)

        // Scan Folder… opens a folder chooser over the window at the home folder.
        key(Qt.Key_O, Qt.ControlModifier)
        tryVerify(() => ViewTest.openChooser(win).open, 5000, "the chooser opened")
        const chooser = ViewTest.openChooser(win)
        verify(chooser.folderOnly && chooser.overWindow)
        compare(chooser.folder, ViewTest.homeFolder)
        compare(chooser.acceptLabel, "Scan")
        verify(ViewTest.cancelChooser())
        win.requestActivate()
        tryVerify(() => win.active)

        key(Qt.Key_Comma, Qt.ControlModifier)
        tryCompare(win.settingsWindow, "visible", true)
        win.settingsWindow.close()
        win.requestActivate()
        tryVerify(() => win.active)
    }

    // Every item of the menu bar whose command has a shortcut shows it, and the two that can be unusable
    // ("Stop Scanning" without a scan, "Unstage Everything" with an empty tray) are drawn faded then.
    function test_menus_show_their_shortcuts_and_fade_what_cannot_be_used() {
        const shortcuts = {
            "Scan Again": "Ctrl+R", "Scan Home Folder": "Ctrl+Shift+H", "Scan Whole Computer": "",
            "Scan Folder\u2026": "Ctrl+O", "Stop Scanning": "Ctrl+.", "Settings\u2026": "Ctrl+,", "Quit": "Ctrl+Q",
            "Find Files\u2026": "Ctrl+F", "Overview": "Ctrl+1", "Breakdown": "Ctrl+2", "Map": "Ctrl+3", "Find": "Ctrl+4",
            "Suggestions": "Ctrl+5", "Duplicates": "Ctrl+6", "Applications": "Ctrl+7", "Compress": "Ctrl+8",
            "History": "Ctrl+9", "Review Cleanup\u2026": "Ctrl+Shift+C", "Look for Things to Clean Up": "",
            "Unstage Everything": "", "Spacehound Help": "Ctrl+?", "Check for Updates\u2026": "",
        }
        const bar = win.menuBar
        const shown = {}
        for (let menuIndex = 0; menuIndex < bar.count; ++menuIndex) {
            const menu = bar.menuAt(menuIndex)
            menu.open()
            tryCompare(menu, "opened", true)
            for (let index = 0; index < menu.count; ++index) {
                const item = menu.itemAt(index)
                if (!item.action)
                    continue
                verify(item.text in shortcuts, item.text)
                const shortcut = findChild(item, "shortcut")
                verify(shortcut, item.text + " has room for its shortcut")
                compare(shortcut.visible ? shortcut.text : "", shortcuts[item.text], item.text)
                verify(shortcut.mapToItem(item, shortcut.width, 0).x <= item.width, item.text + "'s shortcut fits the menu")
                shown[item.text] = item
            }
            menu.close()
            tryCompare(menu, "visible", false)
        }
        compare(Object.keys(shown).sort(), Object.keys(shortcuts).sort(), "every command of the five menus was seen")
        verify(AppModel.scan.phase !== ScanModel.PhaseKind.scanning)
        compare(AppModel.tray.count, 0)
        for (const name of ["Stop Scanning", "Unstage Everything"]) {
            verify(!shown[name].enabled, name)
            verify(shown[name].contentItem.opacity < 0.5, name + " is drawn faded")
        }
        verify(shown["Scan Again"].contentItem.opacity === 1)
        AppModel.staging.stagePaths([WindowTest.path("Downloads/installer.bin")], "Find")
        tryCompare(AppModel.tray, "count", 1)
        verify(shown["Unstage Everything"].enabled)
        compare(shown["Unstage Everything"].contentItem.opacity, 1)
    }

    // Alt and a title's marked letter open each menu of the menu bar, so the keyboard alone reaches them.
    function test_alt_and_a_letter_open_each_menu() {
        const bar = win.menuBar
        const letters = [Qt.Key_F, Qt.Key_E, Qt.Key_G, Qt.Key_C, Qt.Key_H]
        compare(bar.count, letters.length)
        for (let index = 0; index < letters.length; ++index) {
            const menu = bar.menuAt(index)
            ViewTest.keyClick(win, letters[index], Qt.AltModifier)
            tryCompare(menu, "opened", true, 5000, menu.title)
            ViewTest.keyClick(win, Qt.Key_Escape)
            tryCompare(menu, "visible", false)
        }
    }

    // The answer to an update check shows over the window it was asked from: the main window's menu, or the
    // settings window's Updates tab, which the main window leaves alone.
    function test_an_update_check_answers_over_the_window_that_asked() {
        win.menuBar.checkForUpdates()
        tryCompare(win.updatesAlert, "opened", true)
        ViewTest.keyClick(win, Qt.Key_Return)
        tryCompare(win.updatesAlert, "visible", false)

        AppModel.window.settingsTab = WindowState.SettingsTab.updates
        const settings = win.settingsWindow
        settings.showAndRaise()
        tryVerify(() => settings.active, 5000)
        const button = findChild(settings.contentItem, "checkNowButton")
        verify(button)
        mouseClick(button)
        const alert = findChild(settings.contentItem, "settingsTab").item.updatesAlert
        verify(alert)
        tryCompare(alert, "opened", true)
        verify(!win.updatesAlert.visible, "the main window shows nothing")
        verify(alert.y >= 0 && alert.y + alert.height <= settings.height, "the alert fits the settings window")
        ViewTest.grabWindow(settings, ViewTest.galleryFolder + "/settings-updates-alert-light.png")
        mouseClick(findChild(alert.contentItem, "okButton"))
        tryCompare(alert, "visible", false)
        settings.close()
        AppModel.window.settingsTab = WindowState.SettingsTab.general
        win.requestActivate()
        tryVerify(() => win.active)
    }

    // The settings window opens centred over the main window, wherever that stands.
    function test_settings_open_centred_over_the_main_window() {
        const settings = win.settingsWindow
        for (const corner of [Qt.point(0, 0), Qt.point(140, 90)]) {
            win.x = corner.x
            win.y = corner.y
            settings.showAndRaise()
            tryVerify(() => settings.active, 5000)
            const across = settings.x + settings.width / 2 - (win.x + win.width / 2)
            const down = settings.y + settings.height / 2 - (win.y + win.height / 2)
            verify(Math.abs(across) <= 1 && Math.abs(down) <= 1, "off centre by " + across + ", " + down)
            settings.close()
            win.requestActivate()
            tryVerify(() => win.active, 5000)
        }
    }

    // Return and Enter press the button that has the keyboard focus, as Space does, on every page.
    function test_return_and_enter_press_the_focused_button() {
        // With the tray empty, the toolbar's tray button leads to the suggestions.
        const cases = [
            { key: Qt.Key_Return, button: "history", goes: WindowState.AppSection.history },
            { key: Qt.Key_Enter, button: "biggest-Projects", goes: WindowState.AppSection.map },
            { key: Qt.Key_Return, button: "trayButton", goes: WindowState.AppSection.suggestions },
        ]
        for (const c of cases) {
            AppModel.window.section = WindowState.AppSection.overview
            const button = findChild(win.contentItem, c.button)
            verify(button, c.button)
            button.forceActiveFocus(Qt.TabFocusReason)
            verify(button.activeFocus, c.button + " has the focus")
            ViewTest.keyClick(win, c.key)
            compare(AppModel.window.section, c.goes, c.button + " was pressed")
        }
    }

    function test_a_scan_shows_progress_and_stop_keeps_the_previous_tree() {
        const stop = findChild(win.contentItem, "stopButton")
        const spinner = findChild(win.contentItem, "scanSpinner")
        verify(AppModel.scan.hasTree)
        verify(!stop.visible && !spinner.visible)

        AppModel.scanFolder(WindowTest.path("Projects"))
        compare(AppModel.scan.phase, ScanModel.PhaseKind.scanning)
        verify(stop.visible && spinner.visible && spinner.running)
        tryCompare(MainWindowModel, "scanningTooltip", "Scanning Projects")
        stop.clicked()
        compare(AppModel.scan.phase, ScanModel.PhaseKind.finished)
        verify(AppModel.scan.hasTree)
        verify(!stop.visible && !spinner.visible)

        AppModel.scanHome()
        tryCompare(MainWindowModel, "scanningTooltip", "Scanning Home folder")
        waitForScan()
    }

    function test_a_dropped_folder_is_scanned() {
        verify(!win.handleDrop([]))
        compare(AppModel.scan.phase, ScanModel.PhaseKind.finished)

        // Only the first of several is opened, and the overview gives way to the map. What was dropped is
        // looked at off the main thread, and the scan's target follows once its folder is open, which
        // happens off the main thread too.
        verify(win.handleDrop([WindowTest.url("Projects/site"), WindowTest.url("Documents")]))
        tryCompare(AppModel.window, "section", WindowState.AppSection.map)
        tryVerify(() => AppModel.scan.target && AppModel.scan.target.path === WindowTest.home + "/Projects/site")
        waitForScan()
        verify(!AppModel.window.hasAlert)

        // A name that is not UTF-8 arrives percent-encoded and is scanned as its own bytes.
        AppModel.window.section = WindowState.AppSection.find
        verify(win.handleDrop([WindowTest.nonUtf8FolderUrl]))
        tryVerify(() => AppModel.scan.target.path === WindowTest.home + "/Archive \ufffdt\ufffd")
        waitForScan()
        compare(AppModel.window.section, WindowState.AppSection.find)
        verify(!AppModel.window.hasAlert)
    }

    function test_a_drop_that_is_not_a_folder_shows_the_alert() {
        const cases = [WindowTest.url("Documents/notes.txt"), "https://example.com/folder",
                       WindowTest.url("Documents/vanished")]
        for (const url of cases) {
            verify(win.handleDrop([url]))
            tryCompare(win.alertDialog, "opened", true)
            compare(win.alertDialog.heading, "Spacehound scans folders and disks")
            compare(win.alertDialog.message, "Drop a folder or a disk to see what's inside.")
            compare(AppModel.scan.phase, ScanModel.PhaseKind.finished)
            compare(AppModel.window.section, WindowState.AppSection.overview)
            ViewTest.keyClick(win, Qt.Key_Return, Qt.NoModifier) // the OK button
            tryCompare(win.alertDialog, "visible", false)
            verify(!AppModel.window.hasAlert)
        }
    }

    function helpSheet() {
        tryCompare(win.helpSheet, "opened", true)
        const help = win.helpSheet.contentItem.item
        verify(help)
        // The sheet scrolls once its layout is done, which a frame drawn after it opened has seen.
        win.update()
        verify(waitForRendering(help, 30000))
        return help
    }

    function test_help_opens_at_the_topic_asked_for() {
        AppModel.window.showHelp(WindowState.HelpTopic.overview)
        let help = helpSheet()
        compare(help.scroller.contentY, 0)
        AppModel.window.closeHelp()
        tryCompare(win.helpSheet, "visible", false)

        // The sheet scrolls again while its text is laid out, until the heading stands where it belongs.
        const headingAtTop = (topic) => Math.abs(help.sectionTop(topic) - 24) <= 1
        AppModel.window.showHelp(WindowState.HelpTopic.suggestions)
        help = helpSheet()
        tryVerify(() => help.scroller.contentY > 0 && headingAtTop(WindowState.HelpTopic.suggestions))
        AppModel.window.closeHelp()
        tryCompare(win.helpSheet, "visible", false)

        AppModel.window.showHelp(WindowState.HelpTopic.fullDiskAccess)
        help = helpSheet()
        const atEnd = () => help.scroller.contentY >= help.scroller.contentHeight - help.scroller.height - 1
        tryVerify(() => help.scroller.contentY > 0 && (atEnd() || headingAtTop(WindowState.HelpTopic.fullDiskAccess)))
        help.done()
        tryCompare(win.helpSheet, "visible", false)
        verify(!AppModel.window.helpShown)
    }

    // The help speaks of this computer: what the rule book here checks for you, what the guard here
    // refuses and what it can read, naming nothing of a Mac.
    function test_help_names_nothing_of_a_mac() {
        AppModel.window.showHelp(WindowState.HelpTopic.overview)
        const help = helpSheet()
        compare(ViewTest.macWords(help), [])
        help.done()
        tryCompare(win.helpSheet, "visible", false)
    }

    // A desktop where neither a file manager's service nor xdg-open answers: "Show in File Manager" says
    // so and offers the item's path, which "Copy Path" puts on the clipboard.
    function test_show_in_file_manager_without_one_offers_the_path() {
        WindowTest.removeFileManagers()
        const path = WindowTest.path("Documents/notes.txt")
        FileActions.reveal(path)
        tryCompare(win.unshownAlert, "opened", true, 20000)
        compare(win.unshownAlert.heading, "No file manager answered")
        compare(FileActions.unshownMessage,
                "Spacehound couldn't show “notes.txt” in a file manager. Copy its path to find it another way.")
        compare(FileActions.unshownPath, WindowTest.home + "/Documents/notes.txt")
        verify(findChild(win.unshownAlert.contentItem, "alertDetail").visible)
        verify(ViewTest.grabWindow(win, ViewTest.galleryFolder + "/window-no-file-manager.png"))
        mouseClick(findChild(win.unshownAlert.contentItem, "alertAction"))
        tryCompare(win.unshownAlert, "visible", false)
        compare(WindowTest.clipboardText(), WindowTest.home + "/Documents/notes.txt")
        compare(FileActions.unshownPath, "")
        WindowTest.restoreFileManagers()
    }

    function preview() {
        tryCompare(win.previewSheet, "opened", true)
        return win.previewSheet.contentItem.item.preview
    }

    function test_preview_shows_a_picture_a_text_and_a_folder() {
        QuickLookState.path = WindowTest.path("Pictures/tide.png")
        let shown = preview()
        tryCompare(shown, "state", FilePreview.Picture, 10000)
        compare(shown.name, "tide.png")
        const picture = findChild(win.previewSheet.contentItem.item, "previewPicture")
        compare(picture.implicitWidth, 64)
        compare(picture.paintedSize, Qt.size(64, 48))

        QuickLookState.path = WindowTest.path("Documents/notes.txt")
        tryCompare(shown, "state", FilePreview.Text, 10000)
        verify(shown.text.startsWith("First line of the notes."))
        compare(shown.textNote, "")

        QuickLookState.path = WindowTest.path("Projects/site")
        tryCompare(shown, "state", FilePreview.Facts, 10000)
        const contains = shown.facts.find(fact => fact.label === "Contains")
        compare(contains.value, "2 items")

        QuickLookState.path = WindowTest.path("Documents/vanished")
        tryCompare(shown, "state", FilePreview.Missing, 10000)
        verify(shown.message.includes("is no longer there"))

        ViewTest.keyClick(win, Qt.Key_Escape, Qt.NoModifier)
        tryCompare(win.previewSheet, "visible", false)
        verify(!QuickLookState.isShown)
    }

    // Tab reaches every control of the help, preview and onboarding sheets and stays inside each.
    function test_tab_goes_round_every_sheet() {
        AppModel.window.showHelp(WindowState.HelpTopic.overview)
        compare(ViewTest.tabMisses(win, helpSheet()), [])
        AppModel.window.closeHelp()
        tryCompare(win.helpSheet, "visible", false)

        QuickLookState.path = WindowTest.path("Projects/site")
        tryCompare(preview(), "state", FilePreview.Facts, 10000)
        compare(ViewTest.tabMisses(win, win.previewSheet.contentItem.item), [])
        QuickLookState.close()
        tryCompare(win.previewSheet, "visible", false)

        AppModel.window.showOnboarding = true
        tryCompare(win.onboardingSheet, "opened", true)
        compare(ViewTest.tabMisses(win, win.onboardingSheet.contentItem.item), [])
        AppModel.window.showOnboarding = false
        tryCompare(win.onboardingSheet, "visible", false)
    }

    function test_the_review_sheet_follows_the_model() {
        AppModel.staging.requestCleanup()
        compare(AppModel.window.section, WindowState.AppSection.suggestions)
        verify(!win.reviewSheet.visible)

        AppModel.staging.stagePaths([WindowTest.path("Downloads/installer.bin")], "Find")
        tryCompare(AppModel.tray, "count", 1)
        AppModel.staging.requestCleanup()
        tryCompare(win.reviewSheet, "opened", true)
        ViewTest.keyClick(win, Qt.Key_Escape, Qt.NoModifier)
        tryCompare(win.reviewSheet, "visible", false)
        verify(!AppModel.window.isConfirmingCleanup)
    }

    // Pictures of the window's states for people to look at, in both appearances.
    // At the window's smallest width the page keeps its 720 beside the sidebar, inside the window.
    function test_the_smallest_window_holds_the_whole_page() {
        const wide = win.width
        win.width = win.minimumWidth
        const detail = findChild(win.contentItem, "detail")
        verify(detail)
        // The window takes its new width when the platform says so.
        tryVerify(() => win.contentItem.width === win.minimumWidth, 5000)
        tryVerify(() => detail.mapToItem(win.contentItem, detail.width, 0).x <= win.width, 5000,
                  "the page ends inside the window")
        verify(detail.width >= 720, "the page is " + detail.width + " wide")
        win.width = wide
    }

    function test_gallery() {
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            const name = (state) => ViewTest.galleryFolder + "/window-" + state + "-" + appearance + ".png"

            AppModel.staging.stagePaths([WindowTest.path("Downloads/installer.bin")], "Find")
            tryCompare(AppModel.tray, "count", 1)
            AppModel.scanFolder(WindowTest.path("Projects"))
            verify(ViewTest.grabWindow(win, name("scanning")))
            AppModel.scan.cancel()

            // The File menu with nothing to stop: "Stop Scanning" faded, every shortcut at the edge; over
            // the overview's ring once it has swept open.
            tryCompare(findChild(win.pageItem, "ring"), "progress", 1, 5000)
            const fileMenu = win.menuBar.menuAt(0)
            fileMenu.open()
            tryCompare(fileMenu, "opened", true)
            verify(ViewTest.grabWindow(win, name("file-menu")))
            fileMenu.close()
            tryCompare(fileMenu, "visible", false)

            win.handleDrop([WindowTest.url("Documents/notes.txt")])
            tryCompare(win.alertDialog, "opened", true)
            verify(ViewTest.grabWindow(win, name("alert")))
            AppModel.window.dismissAlert()
            tryCompare(win.alertDialog, "visible", false)

            for (const item of ["Pictures/tide.png", "Documents/notes.txt", "Projects/site"]) {
                QuickLookState.path = WindowTest.path(item)
                const shown = preview()
                tryVerify(() => shown.state !== FilePreview.Loading, 10000)
                verify(ViewTest.grabWindow(win, name("preview-" + item.split("/")[0].toLowerCase())))
            }
            QuickLookState.close()
            tryCompare(win.previewSheet, "visible", false)

            AppModel.window.showHelp(WindowState.HelpTopic.fullDiskAccess)
            helpSheet()
            verify(ViewTest.grabWindow(win, name("help-access")))
            AppModel.window.closeHelp()
            tryCompare(win.helpSheet, "visible", false)
            AppModel.tray.unstageAll()
        }
        ViewTest.setAppearance("light")
    }
}
