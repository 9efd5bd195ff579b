import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The duplicates page over the real app model and a scanned home with copies: the search's progress and
// stop, the groups and their picks under each keep strategy, the refused tick, the selection bar and
// staging, one copy kept of a group staged in full (also through its folder), a cleanup, and bad input (a
// copy deleted by hand, a new scan during a search, a failed search). Pictures go to the gallery.
TestCase {
    id: test
    name: "DuplicatesPage"
    when: windowShown
    visible: true
    width: 1100
    height: 860

    readonly property DuplicatesPresenter presenter: duplicatesPage.presenter
    readonly property ListView list: duplicatesPage.list

    Rectangle {
        id: background
        anchors.fill: parent
        color: AppPalette.pageBackground

        DuplicatesPage {
            id: duplicatesPage
            anchors.fill: parent
            presenter: DuplicatesPresenter {
                app: AppModel
            }
        }
    }

    // The review and the completion as their sheets show them, made by the tests that need them.
    Component {
        id: reviewComponent
        ConfirmCleanupModel {}
    }
    Component {
        id: completionComponent
        CompletionModel {}
    }

    function item(name) {
        const found = findChild(duplicatesPage, name)
        verify(found !== null, name)
        return found
    }

    function save(name) {
        waitForRendering(background)
        grabImage(background).save(ViewTest.galleryFolder + "/" + name + ".png")
    }

    // The home as laid out and scanned again (an earlier test may have cleaned copies up or scanned
    // while they were gone), searched again, with every copy but the newest of each group picked.
    function freshGroups() {
        DuplicatesFixture.restore()
        DuplicatesFixture.scan()
        tryVerify(() => DuplicatesFixture.ready, 60000)
        AppModel.tray.unstageAll()
        presenter.keepNewest()
        presenter.findDuplicates()
        tryCompare(presenter, "content", DuplicatesPresenter.Content.groups, 30000)
        compare(presenter.groups.count, 3)
        list.positionViewAtBeginning()
    }

    function card(index) {
        list.positionViewAtIndex(index, ListView.Contain)
        const found = list.itemAtIndex(index)
        verify(found !== null, "card " + index)
        return found
    }

    function copyRows(groupCard) {
        const repeater = findChild(groupCard, "copies")
        const rows = []
        for (let index = 0; index < repeater.count; ++index)
            rows.push(repeater.itemAt(index))
        return rows
    }

    function foldersOf(groupCard) {
        return copyRows(groupCard).map(row => row.folderText)
    }

    function pickedFolders() {
        const picked = []
        for (let index = 0; index < presenter.groups.count; ++index) {
            for (const row of copyRows(card(index))) {
                if (row.selected)
                    picked.push(row.folderText)
            }
        }
        return picked.sort()
    }

    function initTestCase() {
        // Before any scan: an invitation to scan, and nothing to search.
        compare(presenter.content, DuplicatesPresenter.Content.scanFirst)
        verify(item("scanFirst").visible)
        verify(item("findButton").visible)
        verify(!item("findButton").enabled)
        verify(!item("summary").visible)
        verify(!item("selectionBar").visible)
        save("duplicates-scan-first")
        mouseClick(item("scanHomeButton"))
        tryVerify(() => DuplicatesFixture.ready, 60000, "the home was scanned and analysed")
        compare(presenter.content, DuplicatesPresenter.Content.idle)
        verify(item("findButton").enabled)
        compare(item("idleState").message,
                "Spacehound compares files at least 1 MB in Home folder. Apps, libraries and system files are never included.")
        save("duplicates-idle")
    }

    function cleanup() {
        // What one test adds to the home goes, even when it failed half way.
        DuplicatesFixture.remove("Documents/report-link.pdf")
        DuplicatesFixture.remove(".stash")
    }

    function rowsOf(review) {
        const rows = []
        for (let index = 0; index < review.items.count; ++index)
            rows.push(ViewTest.row(review.items, index))
        return rows
    }

    function init() {
        DuplicatesFixture.releaseSearch()
        AppModel.window.dismissAlert()
        AppModel.tray.unstageAll()
        tryVerify(() => DuplicatesFixture.ready, 60000)
    }

    function test_the_search_shows_its_stages_and_stops() {
        DuplicatesFixture.holdSearch()
        presenter.findDuplicates()
        // Collecting: the stage and the explanation, no bar and no count yet.
        compare(presenter.content, DuplicatesPresenter.Content.running)
        compare(item("stageText").text, "Collecting files\u2026")
        verify(!presenter.showsProgressBar)
        verify(item("stopButton").visible)
        verify(!item("lookAgainButton").visible)
        verify(!item("findButton").visible)
        verify(!item("selectionBar").visible)
        tryCompare(item("stageText"), "text", "Comparing first and last 64 KB\u2026", 10000)
        verify(item("searchProgress").visible)
        compare(item("progressCount").text, "1 of 3")
        // The spinner turns at the size it is given, not shrunk to a dot by the style's padding.
        verify(item("searchSpinner").running)
        compare(item("searchSpinner").contentItem.width, item("searchSpinner").width)
        verify(item("searchSpinner").width >= 16)
        fuzzyCompare(item("searchProgress").value, 1 / 3, 0.001)
        save("duplicates-running")

        mouseClick(item("stopButton"))
        compare(presenter.content, DuplicatesPresenter.Content.idle)
        verify(item("findButton").visible)
        compare(presenter.groups.count, 0)
    }

    function test_groups_list_copies_newest_first_and_keep_the_newest() {
        freshGroups()
        verify(item("lookAgainButton").visible)
        verify(item("summary").visible)
        verify(item("selectionBar").visible)
        compare(item("groupsTile").value, "3")

        // Largest reclaimable space first; within a group the newest copy first, and kept.
        const beach = card(0)
        compare(findChild(beach, "leadName").text, "beach.jpg")
        compare(findChild(beach, "copiesLine").text, "3 copies \u00B7 1.5 MB each")
        compare(foldersOf(beach), ["~/Pictures/Copies", "~/Pictures/Trip", "~/Pictures"])
        compare(copyRows(beach).map(row => row.selected), [false, true, true])
        verify(findChild(copyRows(beach)[0], "keepBadge").visible)
        verify(!findChild(copyRows(beach)[1], "keepBadge").visible)
        compare(foldersOf(card(1)), ["~/Backup", "~/Documents"])
        compare(foldersOf(card(2)), ["~/Projects/app/build", "~/Projects/app/dist"])
        // Only the copy inside a build folder carries the badge, on a fill as faint as the quaternary
        // style's at 60 %.
        const badge = findChild(copyRows(card(2))[0], "buildBadge")
        verify(badge.visible)
        verify(!findChild(copyRows(card(2))[1], "buildBadge").visible)
        fuzzyCompare(badge.color.a, AppPalette.quaternaryText.a * 0.6, 0.01)
        // Names and folders with room to spare are shown whole.
        for (let index = 0; index < presenter.groups.count; ++index) {
            const groupCard = card(index)
            verify(!findChild(groupCard, "leadName").truncated, findChild(groupCard, "leadName").text)
            for (const row of copyRows(groupCard))
                verify(!findChild(row, "folderText").truncated, row.folderText)
        }
        compare(pickedFolders(), ["~/Documents", "~/Pictures", "~/Pictures/Trip", "~/Projects/app/dist"])
        compare(item("selectedTile").detail, "4 copies \u00B7 Keep newest")
        list.positionViewAtBeginning()
        save("duplicates-groups")
    }

    function test_a_strategy_replaces_every_pick() {
        freshGroups()
        // A pick by hand first.
        mouseClick(findChild(copyRows(card(0))[1], "copyCheckBox"))
        compare(copyRows(card(0))[1].selected, false)

        mouseClick(item("strategyButton"))
        const menu = item("strategyMenu")
        tryVerify(() => menu.opened, 20000)
        compare(menu.itemAt(1).text, "Keep Oldest")
        menu.itemAt(1).triggered()
        menu.close()
        compare(item("strategyButton").text, "Keep oldest")
        compare(pickedFolders(), ["~/Backup", "~/Pictures/Copies", "~/Pictures/Trip", "~/Projects/app/build"])
        compare(item("selectedTile").detail, "4 copies \u00B7 Keep oldest")

        // A folder, picked in a chooser of its own at the home folder whose selected row reads: its copy
        // stays; a group with no copy there keeps its newest.
        mouseClick(item("strategyButton"))
        tryVerify(() => menu.opened, 20000)
        compare(menu.itemAt(3).text, "Keep Copies in Folder\u2026")
        menu.itemAt(3).triggered()
        menu.close()
        tryVerify(() => ViewTest.openChooser(duplicatesPage.Window.window).open, 5000, "the chooser opened")
        const chooser = ViewTest.openChooser(duplicatesPage.Window.window)
        verify(chooser.folderOnly)
        verify(chooser.overWindow)
        compare(chooser.folder, ViewTest.homeFolder)
        compare(chooser.acceptLabel, "Prefer")
        verify(chooser.selectedRowContrast >= 4.5, "selected row: " + chooser.selectedRowContrast)
        verify(ViewTest.chooseInChooser(["Pictures/Trip"]))
        tryCompare(item("strategyButton"), "text", "Keep in \u201CTrip\u201D")
        compare(pickedFolders(), ["~/Documents", "~/Pictures", "~/Pictures/Copies", "~/Projects/app/dist"])
        presenter.keepNewest()
        compare(pickedFolders(), ["~/Documents", "~/Pictures", "~/Pictures/Trip", "~/Projects/app/dist"])
    }

    function test_ticking_the_last_kept_copy_is_refused() {
        freshGroups()
        const report = card(1)
        const refusal = findChild(report, "refusal")
        verify(!refusal.visible)
        mouseClick(findChild(copyRows(report)[0], "copyCheckBox"))
        compare(copyRows(report).map(row => row.selected), [false, true], "the selection stays")
        tryVerify(() => refusal.visible && refusal.opacity === 1, 5000)
        save("duplicates-refused")
        tryVerify(() => !refusal.visible, 15000, "the note goes again")

        // Unticking is never refused, and then the other copy may be ticked.
        mouseClick(findChild(copyRows(report)[1], "copyCheckBox"))
        mouseClick(findChild(copyRows(report)[0], "copyCheckBox"))
        compare(copyRows(report).map(row => row.selected), [true, false])
        verify(!report.refused)
    }

    function test_the_bar_sums_the_picks_and_stages_them() {
        freshGroups()
        const picked = ["Pictures/Trip/beach.jpg", "Pictures/beach.jpg", "Documents/report.pdf", "Projects/app/dist/app.bin"]
        const bytes = picked.reduce((sum, path) => sum + DuplicatesFixture.allocated(path), 0)
        compare(AppModel.duplicates.selectedBytes, bytes)
        compare(item("selectionLine").text, "4 copies selected \u00B7 " + ViewText.bytes(bytes))
        compare(item("selectedTile").value, ViewText.bytes(bytes))
        compare(item("barStatus").text, "Not in Cleanup yet. Add them, or review to add and check them in one step.")
        compare(item("addButton").text, "Add to Cleanup")
        verify(item("addButton").enabled)

        mouseClick(item("addButton"))
        tryVerify(() => picked.every(path => DuplicatesFixture.isStaged(path)), 30000)
        verify(!DuplicatesFixture.isStaged("Pictures/Copies/beach.jpg"))
        compare(item("barStatus").text, "All in Cleanup, waiting for your review")
        compare(item("addButton").text, "Added to Cleanup")
        verify(!item("addButton").enabled)
        const beach = copyRows(card(0))
        verify(!findChild(beach[0], "stagedText").visible)
        verify(findChild(beach[0], "keepBadge").visible)
        verify(findChild(beach[1], "stagedText").visible)
        list.positionViewAtBeginning()
        save("duplicates-staged")

        AppModel.tray.unstagePath(DuplicatesFixture.path("Pictures/beach.jpg"))
        compare(item("barStatus").text, "3 copies in Cleanup, 1 copy not added yet")
        verify(item("addButton").enabled)
    }

    function test_review_stages_then_opens_the_review() {
        freshGroups()
        compare(AppModel.window.isConfirmingCleanup, false)
        mouseClick(item("reviewButton"))
        tryVerify(() => AppModel.window.isConfirmingCleanup, 30000)
        verify(DuplicatesFixture.isStaged("Documents/report.pdf"))
        AppModel.cleanupFlow.dismissCompletion()
        // With nothing picked and nothing staged there is nothing to review.
        AppModel.tray.unstageAll()
        presenter.toggle(DuplicatesFixture.path("Documents/report.pdf"))
        presenter.toggle(DuplicatesFixture.path("Projects/app/dist/app.bin"))
        presenter.toggle(DuplicatesFixture.path("Pictures/beach.jpg"))
        presenter.toggle(DuplicatesFixture.path("Pictures/Trip/beach.jpg"))
        compare(item("selectionLine").text, "0 copies selected \u00B7 0 bytes")
        compare(item("barStatus").text, "Tick the copies you don't need. One copy of each file always stays.")
        verify(!item("addButton").enabled)
        verify(!item("reviewButton").enabled)
    }

    function test_a_group_staged_in_full_keeps_one_copy_and_moved_copies_leave() {
        freshGroups()
        // Every copy of the report, one of them through its folder, and every copy of the picture.
        AppModel.staging.stagePaths([DuplicatesFixture.path("Backup"), DuplicatesFixture.path("Documents/report.pdf")], "Map")
        AppModel.staging.stageDuplicatePaths([DuplicatesFixture.path("Pictures/beach.jpg"),
                                      DuplicatesFixture.path("Pictures/Trip/beach.jpg"),
                                      DuplicatesFixture.path("Pictures/Copies/beach.jpg")], false)
        tryVerify(() => DuplicatesFixture.isStaged("Backup") && DuplicatesFixture.isStaged("Pictures/Copies/beach.jpg"), 30000)
        AppModel.cleanupFlow.performCleanup()
        tryCompare(AppModel.window, "alertTitle", "Kept one copy of each duplicate", 30000)
        tryVerify(() => !AppModel.cleanupFlow.isCleaning && AppModel.cleanupFlow.hasCompletion, 60000)
        // The newest copy of each stays: the backup (its folder left the tray) and the copy of the picture.
        verify(DuplicatesFixture.exists("Backup/report.pdf"))
        verify(!DuplicatesFixture.exists("Documents/report.pdf"))
        verify(DuplicatesFixture.exists("Pictures/Copies/beach.jpg"))
        verify(!DuplicatesFixture.exists("Pictures/beach.jpg"))
        verify(!DuplicatesFixture.exists("Pictures/Trip/beach.jpg"))
        // Groups left with one copy go; the summary and the bar follow.
        compare(presenter.groups.count, 1)
        compare(findChild(card(0), "leadName").text, "app.bin")
        compare(item("groupsTile").value, "1")
        compare(item("selectionLine").text,
                "1 copy selected \u00B7 " + ViewText.bytes(DuplicatesFixture.allocated("Projects/app/dist/app.bin")))
        AppModel.cleanupFlow.dismissCompletion()
    }

    // A copy unticked after staging stays staged, and another ticked: every copy of the picture is in the
    // tray. The copy the page marks "Keep" is the one that stays: the review lists it apart, and promises
    // the count and total the move has.
    function test_the_review_promises_what_the_move_does() {
        freshGroups()
        mouseClick(item("addButton"))
        tryVerify(() => presenter.allInCleanup, 30000)
        const beach = copyRows(card(0))
        mouseClick(findChild(beach[1], "copyCheckBox"))
        mouseClick(findChild(beach[0], "copyCheckBox"))
        compare(copyRows(card(0)).map(row => row.selected), [true, false, true])
        verify(DuplicatesFixture.isStaged("Pictures/Trip/beach.jpg"))
        mouseClick(item("reviewButton"))
        tryVerify(() => AppModel.window.isConfirmingCleanup, 30000)
        verify(DuplicatesFixture.isStaged("Pictures/Copies/beach.jpg"))
        compare(AppModel.tray.count, 5)

        const review = createTemporaryObject(reviewComponent, test, { app: AppModel })
        const moving = ["Pictures/beach.jpg", "Pictures/Copies/beach.jpg", "Documents/report.pdf",
                        "Projects/app/dist/app.bin"]
        const bytes = moving.reduce((sum, path) => sum + DuplicatesFixture.allocated(path), 0)
        compare(review.title, "Move 4 items to the Trash?")
        compare(review.totalText, ViewText.bytes(bytes))
        const rows = rowsOf(review)
        compare(rows.length, 5)
        const kept = rows[4]
        compare(kept.path, DuplicatesFixture.path("Pictures/Trip/beach.jpg"))
        verify(kept.kept)
        compare(kept.section, "kept")
        compare(kept.detail, "~/Pictures/Trip/beach.jpg")
        compare(review.sectionInfo["kept"].title, "One copy of each duplicate stays")
        compare(review.sectionInfo["duplicates"].totalText, ViewText.bytes(bytes))
        verify(rows.slice(0, 4).every(row => !row.kept))

        const promised = review.totalText
        review.moveToTrash()
        tryVerify(() => AppModel.cleanupFlow.hasCompletion && !AppModel.cleanupFlow.isCleaning, 60000)
        compare(AppModel.window.alertTitle, "Kept one copy of each duplicate")
        const completion = createTemporaryObject(completionComponent, test, { app: AppModel })
        compare(completion.countLine, "4 items \u00B7 Undo anytime from History while they're in the Trash")
        compare(ViewText.bytes(completion.totalBytes), promised)
        verify(DuplicatesFixture.exists("Pictures/Trip/beach.jpg"))
        verify(moving.every(path => !DuplicatesFixture.exists(path)))
        AppModel.cleanupFlow.dismissCompletion()
    }

    // A copy with two names is one copy: its row names the other, staging it stages both, and the review
    // counts its space once. A copy with a name the search does not see (in a hidden folder) frees nothing
    // when moved: its row and the review say so, and the figures leave it out.
    function test_the_names_of_one_file_are_one_copy() {
        DuplicatesFixture.link("Documents/report.pdf", "Documents/report-link.pdf")
        DuplicatesFixture.link("Projects/app/dist/app.bin", ".stash/app-link.bin")
        freshGroups()
        const report = copyRows(card(1))
        compare(foldersOf(card(1)), ["~/Backup", "~/Documents"])
        compare(report[0].otherNames, "")
        // Whichever name the scan counted stands for the file, and the row names the other.
        verify(["Also named ~/Documents/report-link.pdf", "Also named ~/Documents/report.pdf"]
               .includes(report[1].otherNames), report[1].otherNames)
        verify(findChild(report[1], "otherNamesText").visible)
        const app = copyRows(card(2))
        compare(app[1].otherNames, "It has a name outside this search, so moving it frees no space.")
        const picked = ["Pictures/Trip/beach.jpg", "Pictures/beach.jpg", "Documents/report.pdf"]
        const bytes = picked.reduce((sum, path) => sum + DuplicatesFixture.allocated(path), 0)
        compare(AppModel.duplicates.selectedBytes, bytes)
        save("duplicates-names")

        mouseClick(item("reviewButton"))
        tryVerify(() => AppModel.window.isConfirmingCleanup, 30000)
        verify(DuplicatesFixture.isStaged("Documents/report-link.pdf"))
        verify(!DuplicatesFixture.isStaged(".stash/app-link.bin"))
        const review = createTemporaryObject(reviewComponent, test, { app: AppModel })
        compare(review.title, "Move 5 items to the Trash?")
        compare(review.totalText, ViewText.bytes(bytes))
        const detailOf = relative => ViewTest.row(review.items, review.items.indexOf(DuplicatesFixture.path(relative))).detail
        const sizeOf = relative => ViewTest.row(review.items, review.items.indexOf(DuplicatesFixture.path(relative))).sizeText
        compare(detailOf("Projects/app/dist/app.bin"), "Another name of this file stays, so moving this one frees no space.")
        compare(sizeOf("Projects/app/dist/app.bin"), "0 bytes")
        const reportNames = ["Documents/report.pdf", "Documents/report-link.pdf"]
        compare(reportNames.map(sizeOf).sort(),
                ["0 bytes", ViewText.bytes(DuplicatesFixture.allocated("Documents/report.pdf"))].sort())
        verify(reportNames.map(detailOf).includes("Another name of this file is in the list, so its space counts once."))
        AppModel.cleanupFlow.dismissCompletion()
    }

    function test_a_copy_deleted_by_hand_is_refused_and_leaves_its_group() {
        freshGroups()
        DuplicatesFixture.remove("Pictures/Trip/beach.jpg")
        mouseClick(item("addButton"))
        tryVerify(() => AppModel.window.hasAlert, 30000)
        compare(AppModel.window.alertTitle, "\u201Cbeach.jpg\u201D can't be cleaned up")
        compare(AppModel.window.alertMessage, "This item no longer exists.")
        compare(foldersOf(card(0)), ["~/Pictures/Copies", "~/Pictures"])
        compare(item("barStatus").text, "All in Cleanup, waiting for your review")
        compare(item("selectionLine").text.startsWith("3 copies selected"), true)
    }

    function test_a_new_scan_stops_the_search() {
        DuplicatesFixture.holdSearch()
        presenter.findDuplicates()
        compare(presenter.content, DuplicatesPresenter.Content.running)
        DuplicatesFixture.scan()
        compare(presenter.content, DuplicatesPresenter.Content.idle)
        compare(presenter.groups.count, 0)
        verify(!item("selectionBar").visible)
        tryVerify(() => DuplicatesFixture.ready, 60000)
        verify(item("findButton").visible && item("findButton").enabled)
    }

    function test_a_failed_search_and_a_search_that_finds_nothing() {
        DuplicatesFixture.failNextSearch("The disk went away.")
        presenter.findDuplicates()
        tryCompare(presenter, "content", DuplicatesPresenter.Content.failed, 30000)
        verify(item("failedState").visible)
        verify(item("failedState").message.indexOf("The disk went away.") >= 0)
        verify(item("findButton").visible && item("findButton").enabled)
        save("duplicates-failed")

        AppModel.settings.duplicateMinimumSize = 10000000
        presenter.findDuplicates()
        tryCompare(presenter, "content", DuplicatesPresenter.Content.noDuplicates, 30000)
        verify(item("noDuplicates").visible)
        verify(!item("selectionBar").visible)
        verify(item("findButton").visible)
        AppModel.settings.duplicateMinimumSize = 1000000
    }
}
