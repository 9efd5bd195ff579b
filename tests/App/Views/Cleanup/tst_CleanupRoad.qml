import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The cleanup road through the real window over a real app model on the fixture home: the suggestions
// page, its check boxes and tray bar, the review sheet, the move with its progress, the completion sheet
// with skipped items and their reasons, and undo; then the Trash as trash-cli sees it.
TestCase {
    id: test
    name: "CleanupRoad"
    when: windowShown
    visible: true
    width: 100
    height: 100

    property var win
    readonly property string appCaches: "App caches"
    // The app caches found: the fixture's 41 and whatever the test program itself keeps in ~/.cache.
    property int cacheCount: 0

    Component {
        id: mainWindow
        Main {}
    }

    SignalSpy {
        id: newTree
        target: AppModel.scan
        signalName: "treeChanged"
    }

    SignalSpy {
        id: progress
        target: AppModel.cleanupFlow
        signalName: "cleaningProgressChanged"
    }

    function initTestCase() {
        win = mainWindow.createObject(null)
        win.show()
        win.requestActivate()
        tryVerify(() => win.active, 5000)
        AppModel.scanHome()
        tryCompare(AppModel.scan, "phase", ScanModel.PhaseKind.finished, 30000)
        tryCompare(AppModel.cleanup, "isAnalyzing", false, 30000)
        tryVerify(() => AppModel.autoStagedAnalysis !== null, 30000)
        AppModel.window.section = WindowState.AppSection.suggestions
        tryVerify(() => win.pageItem && win.pageItem.presenter, 5000)
        cacheCount = cacheCandidates().length
        verify(cacheCount >= 41)
        groupsWithTheirSizes()
    }

    // Every test starts on the page at rest: no analysis running, and the sheet of a cleanup before has
    // faded out (until then its shade takes the clicks).
    function init() {
        tryCompare(AppModel.cleanup, "isAnalyzing", false, 30000)
        tryCompare(win.reviewSheet, "visible", false, 5000)
    }

    function cleanupTestCase() {
        CleanupTest.release()
        win.destroy()
    }

    function viewModel() {
        return win.pageItem.presenter
    }

    function find(name, parent) {
        const found = findChild(parent ?? win.contentItem, name)
        verify(found, name)
        return found
    }

    function rows() {
        return viewModel().rows
    }

    // The page's list scrolled to show row `index`, and what that row shows. A list whose rows were just
    // made again makes the delegate when it next lays out.
    function rowItem(index) {
        const list = win.pageItem.flickable
        let delegate = null
        tryVerify(() => {
            list.positionViewAtIndex(index, ListView.Contain)
            delegate = list.itemAtIndex(index)
            return !!delegate && !!delegate.item
        }, 5000, "row " + index)
        return delegate.item
    }

    function group(title) {
        const index = rows().indexOf(SuggestionRowList.Kind.group, title)
        verify(index >= 0, title)
        return rowItem(index)
    }

    function groupRow(title) {
        const index = rows().indexOf(SuggestionRowList.Kind.group, title)
        return index >= 0 ? ViewTest.row(rows(), index) : null
    }

    // The rows of `kind` (of the group `title`, when given), each with its index.
    function rowsOf(kind, title) {
        const found = []
        for (let index = 0; index < rows().count; ++index) {
            const row = ViewTest.row(rows(), index)
            if (row.kind === kind && (title === undefined || row.group === title)) {
                row.index = index
                found.push(row)
            }
        }
        return found
    }

    // What the window's review sheet holds now: the review or the completion.
    function shownSheet() {
        return win.reviewSheet.contentItem.item.item
    }

    // The candidates of the rule that finds app caches, as the analysis found them.
    function cacheCandidates() {
        const groups = AppModel.cleanup.groups
        for (let g = 0; g < groups.rowCount(); ++g) {
            const index = groups.index(g, 0)
            if (groups.data(index, Qt.UserRole + 1) === appCaches)
                return groups.data(index, Qt.UserRole + 4).find(result => result.ruleID === "app-caches").candidates
        }
        return []
    }

    // The rows the page shows for the app caches' candidates.
    function cacheRows() {
        return rowsOf(SuggestionRowList.Kind.candidate, appCaches)
    }

    function candidate(detail) {
        const row = cacheRows().find(row => row.detail === detail)
        verify(row, detail)
        const item = rowItem(row.index)
        compare(item.objectName, "candidate-" + detail)
        return item
    }

    // The whole window, sheets included, in light and dark, once the tray bar's total has come to rest.
    function grabInAppearances(name) {
        const bar = find("trayBar")
        tryVerify(() => Math.abs(bar.shownTotal - AppModel.tray.totalBytes) < 1, 5000)
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            win.update()
            verify(waitForRendering(win.contentItem, 30000))
            verify(ViewTest.grabWindow(win, ViewTest.galleryFolder + "/" + name + "-" + appearance + ".png"))
        }
        ViewTest.setAppearance("light")
    }

    function scrollTo(item) {
        const flickable = win.pageItem.flickable
        const y = item.mapToItem(flickable.contentItem, 0, 0).y
        // The page's height follows its layout, which settles when it is next polished.
        tryVerify(() => flickable.contentHeight >= y + item.height, 5000)
        flickable.contentY = Math.max(0, Math.min(y - 40, flickable.contentHeight - flickable.height))
        wait(0)
    }

    // `target` is an item, or a function that finds it: a row scrolled into view may be made anew, so one
    // that is looked up is looked up again once the list has scrolled.
    function click(target) {
        const item = () => typeof target === "function" ? target() : target
        scrollTo(item())
        mouseClick(item())
    }

    // The page as the first analysis left it, which every test starts from: checked once, in the set-up.
    function groupsWithTheirSizes() {
        const sections = rowsOf(SuggestionRowList.Kind.sectionHeading)
        verify(sections.length >= 3, "sections: " + sections.length)
        for (const section of sections)
            verify(section.sizeText.length > 0)
        const groups = rowsOf(SuggestionRowList.Kind.group)
        for (const data of groups) {
            const row = group(data.title)
            verify(row.visible, data.title)
            compare(find("groupSize", row).text, data.sizeText)
            compare(find("groupSummary", row).text, data.summary)
        }
        verify(groups.length >= 4)
        // The old app caches were staged by themselves after the analysis.
        const caches = groupRow(appCaches)
        compare(caches.checkState, Qt.PartiallyChecked)
        compare(caches.summary, cacheCount + " items · 2 staged")
        verify(find("groupSize", group(appCaches)).text.endsWith("KB"))
        win.pageItem.flickable.positionViewAtBeginning()
        grabInAppearances("suggestions-page")
    }

    function groupAndCandidateCheckBoxes() {
        AppModel.tray.unstageAll()
        // The rows are made again as the list scrolls: each is looked up when it is used.
        const box = () => find("groupCheckBox", group(appCaches))
        const summary = () => find("groupSummary", group(appCaches)).text
        tryCompare(box(), "checkState", Qt.Unchecked)
        click(box)
        compare(box().checkState, Qt.Checked)
        compare(AppModel.tray.count, cacheCount)
        compare(summary(), cacheCount + " items · " + cacheCount + " staged")
        click(box)
        compare(box().checkState, Qt.Unchecked)
        compare(AppModel.tray.count, 0)

        // Expanded: the rule's first 40 rows until "Show all … items". (The page keeps a group expanded
        // between visits: another test may have left it so.)
        if (!group(appCaches).expanded)
            click(() => find("disclosure", group(appCaches)))
        verify(group(appCaches).expanded)
        compare(cacheRows().length, 40)
        const first = cacheRows()[0].detail
        verify(candidate(first).visible)
        verify(candidate(cacheRows()[39].detail).visible)
        const showAll = find("showAll", rowItem(rows().indexOf(SuggestionRowList.Kind.showAll, appCaches)))
        compare(showAll.text, "Show all " + cacheCount + " items")
        click(showAll)
        compare(cacheRows().length, cacheCount)
        verify(candidate(cacheRows()[40].detail).visible)
        compare(rows().indexOf(SuggestionRowList.Kind.showAll, appCaches), -1)
        scrollTo(group(appCaches))
        grabInAppearances("suggestions-expanded")

        // One candidate's box stages that item alone; the group's box shows the mix.
        const candidateBox = () => find("candidateCheckBox", candidate(first))
        click(candidateBox)
        compare(candidateBox().checkState, Qt.Checked)
        verify(AppModel.tray.isStaged(cacheRows()[0].path))
        compare(AppModel.tray.count, 1)
        compare(box().checkState, Qt.PartiallyChecked)
        compare(summary(), cacheCount + " items · 1 staged")
        // Mixed stages the rest; a candidate unchecked again makes it mixed again.
        click(box)
        compare(box().checkState, Qt.Checked)
        compare(AppModel.tray.count, cacheCount)
        click(candidateBox)
        compare(candidateBox().checkState, Qt.Unchecked)
        compare(box().checkState, Qt.PartiallyChecked)
        compare(AppModel.tray.count, cacheCount - 1)
        click(candidateBox)
        compare(AppModel.tray.count, cacheCount)
        // The rows kept their place: the group is still expanded and showing all.
        verify(group(appCaches).expanded)
        compare(cacheRows().length, cacheCount)
    }

    function trayBarAndOtherPagesItems() {
        // Documents staged from another page, one of them with a name that is not UTF-8.
        const documents = ["Documents/held-open.log", "Documents/vanishing.txt", "Documents/changing.txt",
                           "Documents/r\u00e9sum\u00e9.txt"]
        AppModel.staging.stagePaths(documents.map(d => CleanupTest.path(d)), "Find")
        tryCompare(AppModel.tray, "count", cacheCount + 4, 10000)
        const others = rowsOf(SuggestionRowList.Kind.otherItem)
        compare(others.length, 4)
        compare(others[0].detail, "Find · ~/Documents/held-open.log")
        const bar = find("trayBar")
        tryVerify(() => Math.abs(bar.shownTotal - AppModel.tray.totalBytes) < 1, 5000)
        compare(find("trayCount").text, (cacheCount + 4) + " items staged")
        compare(find("trayTotal").Accessible.name, ViewText.bytes(AppModel.tray.totalBytes))
        verify(find("unstageAll").visible)
        verify(find("reviewButton").enabled)
        // In the dark the bar takes the cards' navy, not the window's neutral grey.
        ViewTest.setAppearance("dark")
        verify(Qt.colorEqual(Qt.rgba(bar.color.r, bar.color.g, bar.color.b, 1), AppPalette.cardBackground))
        verify(!Qt.colorEqual(AppPalette.cardBackground, AppPalette.windowBackground))
        ViewTest.setAppearance("light")
    }

    Component {
        id: sectionComponent
        SectionHeadingRow {}
    }

    // No settings pane grants Full Disk Access on Linux: the section of the groups that wait for it shows
    // nothing at the end of its header.
    function test_the_needs_access_section_offers_no_settings() {
        const section = createTemporaryObject(sectionComponent, win.contentItem, {
            entry: { title: "Needs Full Disk Access", needsAccess: true, sizeText: "" }
        })
        verify(section)
        const trailing = find("sectionHeading", section).trailing
        verify(trailing.length > 0)
        for (let index = 0; index < trailing.length; ++index)
            verify(!trailing[index].visible, "trailing item " + index + " is hidden")
    }

    // The road itself, each step on what the one before left: the check boxes, the tray bar with items
    // from another page, then the review, the move with what it skips, the completion and undo.
    function test_the_road_from_check_boxes_to_undo() {
        groupAndCandidateCheckBoxes()
        trayBarAndOtherPagesItems()
        reviewMoveCompleteAndUndo()
    }

    function reviewMoveCompleteAndUndo() {
        // Behind the program's back: one file held open, one removed, one changed.
        verify(CleanupTest.holdOpen("Documents/held-open.log"))
        CleanupTest.remove("Documents/vanishing.txt")
        CleanupTest.write("Documents/changing.txt", 25000)
        const historyBefore = AppModel.activity.transactions.rowCount()

        mouseClick(find("reviewButton"))
        verify(AppModel.window.isConfirmingCleanup)
        tryCompare(win.reviewSheet, "opened", true)
        const sheet = shownSheet()
        const review = sheet.review
        const staged = cacheCount + 4
        compare(find("reviewTitle", sheet).text, "Move " + staged + " items to the Trash?")
        // Every staged item, with where it is (or its note) and its size.
        compare(review.items.count, staged)
        for (let i = 0; i < AppModel.tray.count; ++i) {
            const index = AppModel.tray.index(i, 0)
            const path = AppModel.tray.data(index, Qt.UserRole + 1)
            const row = ViewTest.row(review.items, review.items.indexOf(path))
            compare(row.sizeText, ViewText.bytes(AppModel.tray.data(index, Qt.UserRole + 5)))
            verify(row.detail.length > 0)
        }
        compare(review.sectionInfo["userSelected"].title, "Your picks")
        // Keeping one takes it out at once.
        const kept = CleanupTest.path(".cache/app40")
        review.keep(kept)
        compare(review.items.count, staged - 1)
        compare(find("reviewTitle", sheet).text, "Move " + (staged - 1) + " items to the Trash?")
        verify(CleanupTest.exists(".cache/app40"))
        grabInAppearances("review-sheet")

        // Confirming twice quickly moves once; Escape cannot close the sheet while the move runs.
        progress.clear()
        const move = find("moveButton", sheet)
        mouseClick(move)
        review.moveToTrash()
        compare(AppModel.cleanupFlow.isCleaning, true)
        compare(find("movingText", sheet).text, "Moving 0 of " + (staged - 1) + "\u2026")
        verify(!move.enabled)
        verify(!find("cancelButton", sheet).enabled)
        ViewTest.keyClick(win, Qt.Key_Escape)
        verify(AppModel.window.isConfirmingCleanup)
        // What is staged during the move waits for the next cleanup.
        AppModel.staging.toggleStagedPath(kept)
        verify(AppModel.tray.isStaged(kept))

        tryVerify(() => AppModel.cleanupFlow.hasCompletion, 30000)
        tryCompare(AppModel.cleanupFlow, "isCleaning", false, 30000)
        verify(progress.count > 2)
        compare(AppModel.activity.transactions.rowCount(), historyBefore + 1)
        verify(win.reviewSheet.opened)
        tryVerify(() => shownSheet().completion !== undefined)
        const done = shownSheet()
        const completion = done.completion
        compare(find("completionTitle", done).text, "Moved to the Trash")
        const movedCount = staged - 1 - 3
        compare(find("completionCountLine", done).text,
                movedCount + " items · Undo anytime from History while they're in the Trash")
        verify(find("skippedBox", done).visible)
        compare(find("skippedTitle", done).text, "3 skipped to stay safe")
        const reasons = {}
        for (let i = 0; i < completion.skipped.count; ++i)
            reasons[ViewTest.row(completion.skipped, i).name] = ViewTest.row(completion.skipped, i).reason
        compare(reasons, {
            "held-open.log": "It's open in sleep. Quit it and try again.",
            "vanishing.txt": "It was already gone.",
            "changing.txt": "It changed since it was scanned. Rescan to include it."
        })
        compare(completion.announcement, "Moved " + ViewText.bytes(completion.totalBytes) + " to the Trash")
        verify(CleanupTest.exists("Documents/held-open.log"))
        verify(CleanupTest.exists("Documents/changing.txt"))
        // Every submitted item left the tray, moved or skipped; the one staged during the move stays.
        compare(AppModel.tray.count, 1)
        verify(AppModel.tray.isStaged(kept))
        tryCompare(find("completionBytes", done), "shown", completion.totalBytes, 5000)
        grabInAppearances("completion-sheet")

        // trash-cli lists exactly what the sheet says went to the Trash.
        const moved = AppModel.cleanupFlow.completion.items.map(item => item.displayPath).sort()
        compare(moved.length, movedCount)
        compare(CleanupTest.trashListing(), moved)
        verify(moved.includes(CleanupTest.shown("Documents/r\u00e9sum\u00e9.txt")))

        // Undo puts back what is still in the Trash; what left it meanwhile is named, with why, and the
        // sheet stays until Done.
        verify(CleanupTest.removeFromTrash(".cache/app00"))
        const undo = find("undoButton", done)
        mouseClick(undo)
        verify(!undo.enabled)
        verify(find("undoProgressText", done).visible)
        tryCompare(completion, "isUndoing", false, 30000)
        verify(AppModel.window.isConfirmingCleanup)
        const notRestored = find("notRestoredBox", done)
        verify(notRestored.visible)
        compare(find("notRestoredTitle", done).text, "1 item didn't come back")
        compare(completion.notRestored.count, 1)
        compare(ViewTest.row(completion.notRestored, 0).name, "app00")
        compare(ViewTest.row(completion.notRestored, 0).reason, "\u201Capp00\u201D is no longer in the Trash.")
        grabInAppearances("completion-undo-failed")
        mouseClick(find("doneButton", done))
        tryCompare(AppModel.window, "isConfirmingCleanup", false, 30000)
        compare(CleanupTest.trashListing(), [])
        for (const name of ["Documents/r\u00e9sum\u00e9.txt", ".cache/app01", ".cache/pip"])
            verify(CleanupTest.exists(name), name)
        verify(!CleanupTest.exists(".cache/app00"))
        verify(AppModel.activity.transactions.rowCount() === historyBefore + 1)

        // The analysis after the undo shows the restored items' groups again, all of them.
        tryCompare(AppModel.cleanup, "isAnalyzing", false, 30000)
        tryVerify(() => cacheCandidates().length === cacheCount - 1, 5000)
        verify(group(appCaches).visible)
        CleanupTest.release()
    }

    function test_keeping_the_last_item_closes_the_review() {
        // The analysis after the undo may have staged its old caches again: one item alone this time.
        AppModel.tray.unstageAll()
        const kept = CleanupTest.path(".cache/app40")
        AppModel.staging.toggleStagedPath(kept)
        compare(AppModel.tray.count, 1)
        mouseClick(find("reviewButton"))
        verify(AppModel.window.isConfirmingCleanup)
        tryCompare(win.reviewSheet, "opened", true)
        const sheet = shownSheet()
        compare(find("reviewTitle", sheet).text, "Move 1 item to the Trash?")
        verify(find("moveButton", sheet).enabled)
        // A row's menu opens in front of the sheet.
        const row = find("reviewList", sheet).itemAtIndex(0)
        mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
        const menu = find("stagedMenu", sheet)
        tryCompare(menu, "opened", true)
        const menuItem = menu.background.parent
        const overlay = menuItem.parent
        const middle = menuItem.mapToItem(overlay, menuItem.width / 2, menuItem.height / 2)
        compare(overlay.childAt(middle.x, middle.y), menuItem, "the menu is drawn in front of the sheet")
        menu.close()
        tryCompare(menu, "visible", false)
        sheet.review.keep(kept)
        tryCompare(AppModel.window, "isConfirmingCleanup", false, 5000)
        tryCompare(win.reviewSheet, "opened", false, 5000)
        verify(!AppModel.cleanupFlow.hasCompletion)
        verify(CleanupTest.exists(".cache/app40"))
        verify(!find("reviewButton").enabled)
    }

    // Return presses the sheet's button that has the keyboard focus: Cancel closes the review with nothing
    // moved, and Undo on the completion puts the cleanup back.
    function test_return_presses_the_focused_cancel_and_undo() {
        AppModel.tray.unstageAll()
        const item = ".cache/app40"
        AppModel.staging.toggleStagedPath(CleanupTest.path(item))
        compare(AppModel.tray.count, 1)
        const trashed = CleanupTest.trashListing().length

        key(Qt.Key_C, Qt.ControlModifier | Qt.ShiftModifier)
        tryCompare(win.reviewSheet, "opened", true)
        tabTo(find("cancelButton", shownSheet()), "Cancel")
        key(Qt.Key_Return)
        tryCompare(AppModel.window, "isConfirmingCleanup", false, 5000)
        verify(!AppModel.cleanupFlow.hasCompletion)
        verify(CleanupTest.exists(item))
        compare(CleanupTest.trashListing().length, trashed)
        tryCompare(win.reviewSheet, "visible", false, 5000)

        key(Qt.Key_C, Qt.ControlModifier | Qt.ShiftModifier)
        tryCompare(win.reviewSheet, "opened", true)
        tabTo(find("moveButton", shownSheet()), "Move to Trash")
        key(Qt.Key_Space)
        tryVerify(() => AppModel.cleanupFlow.hasCompletion, 30000)
        tryCompare(AppModel.cleanupFlow, "isCleaning", false, 30000)
        tryVerify(() => shownSheet().completion !== undefined)
        verify(!CleanupTest.exists(item))
        tabTo(find("undoButton", shownSheet()), "Undo")
        key(Qt.Key_Return)
        tryCompare(AppModel.window, "isConfirmingCleanup", false, 30000)
        tryVerify(() => CleanupTest.exists(item), 30000, "Return on Undo put the item back")
        compare(CleanupTest.trashListing().length, trashed)
    }

    function key(k, modifiers) {
        ViewTest.keyClick(win, k, modifiers ?? Qt.NoModifier)
    }

    // Presses Tab until `item` has the keyboard focus; fails when a round of the window never reaches it.
    function tabTo(item, what) {
        for (let press = 0; press < 400 && !item.activeFocus; ++press)
            key(Qt.Key_Tab)
        verify(item.activeFocus, what + " is reached with Tab")
    }

    // The main road by the keyboard alone, without a mouse event: a scan, the suggestions page, a group
    // checked, the review, Move to Trash, Undo and Done; Tab reaches every control of both sheets.
    function test_the_road_by_keyboard_alone() {
        key(Qt.Key_3, Qt.ControlModifier)
        compare(AppModel.window.section, WindowState.AppSection.map)
        key(Qt.Key_5, Qt.ControlModifier)
        compare(AppModel.window.section, WindowState.AppSection.suggestions)
        tryVerify(() => win.pageItem && win.pageItem.presenter, 5000)
        // The scan may end within the key press: its new tree is what tells it ran.
        newTree.clear()
        key(Qt.Key_R, Qt.ControlModifier)
        tryVerify(() => newTree.count > 0, 30000, "Ctrl+R scanned again")
        tryCompare(AppModel.scan, "phase", ScanModel.PhaseKind.finished, 30000)
        tryCompare(AppModel.cleanup, "isAnalyzing", false, 30000)
        // What the new analysis staged by itself goes back first, so that the check box is what stages.
        AppModel.tray.unstageAll()
        const row = group(appCaches)
        const box = find("groupCheckBox", row)
        tryCompare(box, "checkState", Qt.Unchecked)
        tabTo(box, "the app caches' check box")
        key(Qt.Key_Space)
        compare(box.checkState, Qt.Checked)
        const staged = AppModel.tray.count
        verify(staged > 0)
        if (!row.expanded) {
            tabTo(find("disclosure", row), "the group's disclosure")
            key(Qt.Key_Space)
            verify(row.expanded)
        }

        // The page scrolls with the keys.
        const page = win.pageItem.flickable
        const end = () => page.originY + page.contentHeight + page.bottomMargin - page.height
        tryVerify(() => end() > page.originY, 5000, "the page is longer than the window")
        tabTo(page, "the page")
        key(Qt.Key_End)
        compare(page.contentY, end())
        key(Qt.Key_PageUp)
        verify(page.contentY < end())
        key(Qt.Key_Home)
        compare(page.contentY, page.originY)

        key(Qt.Key_C, Qt.ControlModifier | Qt.ShiftModifier)
        tryCompare(win.reviewSheet, "opened", true)
        const sheet = shownSheet()
        compare(ViewTest.tabMisses(win, sheet), [], "Tab reaches every control of the review and stays in it")
        tabTo(find("moveButton", sheet), "Move to Trash")
        key(Qt.Key_Space)
        tryVerify(() => AppModel.cleanupFlow.hasCompletion, 30000)
        tryCompare(AppModel.cleanupFlow, "isCleaning", false, 30000)
        tryVerify(() => shownSheet().completion !== undefined)
        const done = shownSheet()
        compare(CleanupTest.trashListing().length, staged)
        compare(ViewTest.tabMisses(win, done), [], "Tab reaches every control of the completion and stays in it")
        tabTo(find("undoButton", done), "Undo")
        key(Qt.Key_Space)
        // Everything came back: the sheet closes by itself.
        tryCompare(AppModel.window, "isConfirmingCleanup", false, 30000)
        compare(CleanupTest.trashListing(), [])
        verify(CleanupTest.exists(".cache/app01"))
    }
}
