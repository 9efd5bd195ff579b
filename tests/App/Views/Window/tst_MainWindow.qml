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
        AppModel.section = AppModel.AppSection.overview
        AppModel.tray.unstageAll()
    }

    function cleanup() {
        AppModel.dismissAlert()
        AppModel.helpTopic = ""
        QuickLookState.close()
        AppModel.dismissCompletion()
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
                shown.push(AppModel.sections[section].rawValue)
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
        compare(AppModel.section, AppModel.AppSection.map)
        mouseClick(row("map"))
        compare(AppModel.section, AppModel.AppSection.map)
    }

    function test_sidebar_shows_the_tray_total_on_suggestions() {
        const badge = findChild(row("suggestions"), "trayBadge")
        verify(!badge.visible)
        compare(MainWindowModel.trayTitle, "Cleanup tray")
        AppModel.stagePaths([WindowTest.path("Downloads/installer.bin")], "Find")
        tryCompare(AppModel.tray, "count", 1)
        verify(badge.visible)
        compare(badge.text, MainWindowModel.trayBadge)
        verify(badge.text.endsWith("KB"), badge.text)
        compare(MainWindowModel.trayTitle, badge.text + " staged")
        AppModel.tray.unstageAll()
        verify(!badge.visible)
    }

    function test_ctrl_digits_switch_pages() {
        for (let digit = 9; digit >= 1; --digit) {
            WindowTest.keyClick(win, Qt.Key_0 + digit, Qt.ControlModifier)
            compare(AppModel.section, digit - 1)
            compare(win.pageItem.section, digit - 1)
        }
    }

    function test_menu_commands_by_their_shortcuts() {
        const key = (k, modifiers) => WindowTest.keyClick(win, k, modifiers)

        // Review with nothing staged shows the suggestions page.
        key(Qt.Key_C, Qt.ControlModifier | Qt.ShiftModifier)
        compare(AppModel.section, AppModel.AppSection.suggestions)
        verify(!AppModel.isConfirmingCleanup)

        // Find Files… shows the find page and asks for the search field, also when it is shown.
        const requests = AppModel.find.focusRequest
        key(Qt.Key_F, Qt.ControlModifier)
        compare(AppModel.section, AppModel.AppSection.find)
        key(Qt.Key_F, Qt.ControlModifier)
        compare(AppModel.find.focusRequest, requests + 2)

        // Scan Again scans the last target; Stop Scanning stops it, and does nothing once stopped.
        key(Qt.Key_R, Qt.ControlModifier)
        compare(AppModel.scan.phase, ScanModel.PhaseKind.scanning)
        key(Qt.Key_Period, Qt.ControlModifier)
        compare(AppModel.scan.phase, ScanModel.PhaseKind.finished)
        key(Qt.Key_Period, Qt.ControlModifier)
        compare(AppModel.scan.phase, ScanModel.PhaseKind.finished)

        key(Qt.Key_Question, Qt.ControlModifier)
        compare(AppModel.helpTopic, "overview")
        AppModel.helpTopic = ""
        tryCompare(win.helpSheet, "visible", false)

        key(Qt.Key_Comma, Qt.ControlModifier)
        tryCompare(win.settingsWindow, "visible", true)
        win.settingsWindow.close()
        win.requestActivate()
        tryVerify(() => win.active)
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

        // Only the first of several is opened, and the overview gives way to the map.
        verify(win.handleDrop([WindowTest.url("Projects/site"), WindowTest.url("Documents")]))
        compare(AppModel.scan.phase, ScanModel.PhaseKind.scanning)
        compare(AppModel.section, AppModel.AppSection.map)
        // The target follows once its folder is open, which happens off the main thread.
        tryVerify(() => AppModel.scan.target && AppModel.scan.target.kind === "folder")
        compare(AppModel.scan.target.path, WindowTest.home + "/Projects/site")
        waitForScan()
        verify(!AppModel.hasAlert)

        // A name that is not UTF-8 arrives percent-encoded and is scanned as its own bytes.
        AppModel.section = AppModel.AppSection.find
        verify(win.handleDrop([WindowTest.nonUtf8FolderUrl]))
        compare(AppModel.section, AppModel.AppSection.find)
        waitForScan()
        verify(!AppModel.hasAlert)
        compare(AppModel.scan.target.path, WindowTest.home + "/Archive \ufffdt\ufffd")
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
            compare(AppModel.section, AppModel.AppSection.overview)
            WindowTest.keyClick(win, Qt.Key_Return, Qt.NoModifier) // the OK button
            tryCompare(win.alertDialog, "visible", false)
            verify(!AppModel.hasAlert)
        }
    }

    function helpSheet() {
        tryCompare(win.helpSheet, "opened", true)
        const help = win.helpSheet.contentItem.item
        verify(help)
        wait(50) // the sheet scrolls once its layout is done
        return help
    }

    function test_help_opens_at_the_topic_asked_for() {
        AppModel.helpTopic = "overview"
        let help = helpSheet()
        compare(help.scroller.contentY, 0)
        AppModel.helpTopic = ""
        tryCompare(win.helpSheet, "visible", false)

        AppModel.helpTopic = "suggestions"
        help = helpSheet()
        verify(help.scroller.contentY > 0)
        fuzzyCompare(help.sectionTop("suggestions"), 24, 1)
        AppModel.helpTopic = ""
        tryCompare(win.helpSheet, "visible", false)

        AppModel.helpTopic = "fullDiskAccess"
        help = helpSheet()
        verify(help.scroller.contentY > 0)
        const atEnd = help.scroller.contentY >= help.scroller.contentHeight - help.scroller.height - 1
        verify(atEnd || Math.abs(help.sectionTop("fullDiskAccess") - 24) <= 1)
        help.done()
        tryCompare(win.helpSheet, "visible", false)
        compare(AppModel.helpTopic, "")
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

        WindowTest.keyClick(win, Qt.Key_Escape, Qt.NoModifier)
        tryCompare(win.previewSheet, "visible", false)
        verify(!QuickLookState.isShown)
    }

    function test_the_review_sheet_follows_the_model() {
        AppModel.requestCleanup()
        compare(AppModel.section, AppModel.AppSection.suggestions)
        verify(!win.reviewSheet.visible)

        AppModel.stagePaths([WindowTest.path("Downloads/installer.bin")], "Find")
        tryCompare(AppModel.tray, "count", 1)
        AppModel.requestCleanup()
        tryCompare(win.reviewSheet, "opened", true)
        WindowTest.keyClick(win, Qt.Key_Escape, Qt.NoModifier)
        tryCompare(win.reviewSheet, "visible", false)
        verify(!AppModel.isConfirmingCleanup)
    }

    // Pictures of the window's states for people to look at, in both appearances.
    function test_gallery() {
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            const name = (state) => ViewTest.galleryFolder + "/window-" + state + "-" + appearance + ".png"

            AppModel.stagePaths([WindowTest.path("Downloads/installer.bin")], "Find")
            tryCompare(AppModel.tray, "count", 1)
            AppModel.scanFolder(WindowTest.path("Projects"))
            verify(WindowTest.grab(win, name("scanning")))
            AppModel.scan.cancel()

            win.handleDrop([WindowTest.url("Documents/notes.txt")])
            tryCompare(win.alertDialog, "opened", true)
            verify(WindowTest.grab(win, name("alert")))
            AppModel.dismissAlert()
            tryCompare(win.alertDialog, "visible", false)

            for (const item of ["Pictures/tide.png", "Documents/notes.txt", "Projects/site"]) {
                QuickLookState.path = WindowTest.path(item)
                const shown = preview()
                tryVerify(() => shown.state !== FilePreview.Loading, 10000)
                verify(WindowTest.grab(win, name("preview-" + item.split("/")[0].toLowerCase())))
            }
            QuickLookState.close()
            tryCompare(win.previewSheet, "visible", false)

            AppModel.helpTopic = "fullDiskAccess"
            helpSheet()
            verify(WindowTest.grab(win, name("help-access")))
            AppModel.helpTopic = ""
            tryCompare(win.helpSheet, "visible", false)
            AppModel.tray.unstageAll()
        }
        ViewTest.setAppearance("light")
    }
}
