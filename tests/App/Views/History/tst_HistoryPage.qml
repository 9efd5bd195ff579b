import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The history page over the real app model, whose cleanups moved the fixture home's files to its real
// Trash: the cards newest first with their totals, putting back one item and undoing a whole cleanup, an
// item emptied from the Trash by hand, an old place taken or turned into a link, space that lasts after
// the clock moved on, and snapshots saved, compared and forgotten, with snapshots of two folders, of a
// folder that vanished and unreadable ones. The cleanups and the snapshots are each one story whose steps
// build on each other; every test makes what it reads. Pictures go to the gallery.
TestCase {
    id: test
    name: "HistoryPage"
    when: windowShown
    visible: true
    width: 1100
    height: 820

    HistoryPresenter {
        id: presenter
        app: AppModel
    }

    Component {
        id: pageComponent
        Rectangle {
            property alias page: historyPage
            color: AppPalette.pageBackground
            HistoryPage {
                id: historyPage
                anchors.fill: parent
                presenter: test.shownPresenter
            }
        }
    }

    // The page's own property would hide the id inside it.
    readonly property HistoryPresenter shownPresenter: presenter
    property Item holder: null
    readonly property Item page: holder ? holder.page : null
    readonly property string dateAndTime: "^[A-Z][a-z]{2} \\d{1,2}, \\d{4}, \\d{1,2}:\\d{2}\\s?[AP]M"

    // The page as the window builds it on each visit.
    function showPage() {
        if (holder)
            holder.destroy()
        holder = pageComponent.createObject(test, { width: test.width, height: test.height })
        verify(holder.page)
        wait(0)
    }

    // Before any cleanup or snapshot: the state every test starts from, checked once.
    function initTestCase() {
        showPage()
        anEmptyHistory()
    }

    function find(name, parent) {
        const found = findChild(parent ?? page, name)
        verify(found, name)
        return found
    }

    function list() {
        return page.flickable
    }

    // The card of the cleanup at `index` (0 is the newest), scrolled into view.
    function card(index) {
        list().positionViewAtIndex(index, ListView.Contain)
        let item = null
        tryVerify(() => (item = list().itemAtIndex(index)) !== null, 5000, "card " + index)
        return item
    }

    function cleanUp(relatives, source) {
        const before = presenter.cards.count
        HistoryFixture.cleanUp(relatives, source)
        tryVerify(() => HistoryFixture.idle, 30000, "the cleanup ended")
        tryCompare(presenter.cards, "count", before + 1, 5000)
    }

    function expand(cardItem) {
        if (!find("cardItems", cardItem).active)
            mouseClick(find("disclosure", cardItem))
        tryVerify(() => find("cardItems", cardItem).active, 5000)
    }

    function itemRow(cardItem, name) {
        let row = null
        tryVerify(() => (row = findChild(cardItem, "item-" + name)) !== null, 5000, name)
        return row
    }

    function sameBytes(one, other) {
        const a = new Uint8Array(one)
        const b = new Uint8Array(other)
        return a.length === b.length && a.every((value, index) => value === b[index])
    }

    // Right-clicks `row` and answers the menu that opened: its shown items' titles and the path it holds.
    function menuOf(row, menuName) {
        scrollTo(row)
        mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
        const menu = find(menuName)
        tryCompare(menu, "opened", true, 5000)
        const titles = []
        for (let index = 0; index < menu.count; ++index) {
            const item = menu.itemAt(index)
            if (item.visible && item.text)
                titles.push(item.text)
        }
        const path = menu.path
        menu.close()
        tryCompare(menu, "visible", false)
        return { titles: titles, path: path }
    }

    function scrollTo(item) {
        const list = test.list()
        const y = item.mapToItem(list.contentItem, 0, 0).y
        if (y < list.contentY || y + item.height > list.contentY + list.height)
            list.contentY = Math.max(list.originY, y - 60)
        wait(0)
    }

    function click(item) {
        scrollTo(item)
        mouseClick(item)
    }

    // Picks exactly the rows `wanted` of the snapshot list, whatever was picked before.
    function pickOnly(wanted) {
        const rows = find("snapshotRows")
        for (let index = 0; index < rows.count; ++index) {
            if (rows.itemAt(index).picked && !wanted.includes(index))
                mouseClick(find("pick", rows.itemAt(index)))
        }
        for (const index of wanted) {
            if (!rows.itemAt(index).picked)
                mouseClick(find("pick", rows.itemAt(index)))
        }
        wanted.forEach(index => verify(rows.itemAt(index).picked, "row " + index + " picked"))
    }

    function grab(name) {
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            waitForRendering(page)
            grabImage(holder).save(ViewTest.galleryFolder + "/" + name + "-" + appearance + ".png")
        }
        ViewTest.setAppearance("light")
    }

    function anEmptyHistory() {
        verify(find("noCleanups").visible)
        verify(!find("lastingCard").visible)
        compare(find("historyTabs").currentIndex, 0)
        verify(findChild(page, "errorBanner").visible === false)
        compare(presenter.subtitle,
                "Everything Spacehound moved to the Trash. Put any of it back while it's still in the Trash.")
        presenter.tab = HistoryPresenter.Tab.snapshots
        compare(presenter.subtitle, "Save a snapshot of a scan, then compare later to see what grew.")
        verify(find("noSnapshots").visible)
        compare(find("saveSnapshot").enabled, false, "nothing to save before a scan")
        verify(!find("growthChart").visible)
        presenter.tab = HistoryPresenter.Tab.cleanups
    }

    function cleanupsNewestFirstWithTheirTotals() {
        cleanUp(["Downloads/old-installer.zip", "Downloads/manual.pdf"], "Find")
        verify(!HistoryFixture.exists("Downloads/manual.pdf"))
        // Before the first check, the space that lasts says what waits for it.
        verify(find("lastingCard").visible)
        const firstCheck = find("firstCheck")
        verify(firstCheck.visible)
        verify(/^The first check is a day after a cleanup\. [\d.]+ KB is waiting for it\.$/.test(firstCheck.text),
               firstCheck.text)

        cleanUp(["Documents/draft.txt"], "Map")
        verify(!find("noCleanups").visible)
        const newest = card(0)
        compare(find("cardTitle", newest).text, "1 item from Map")
        verify(new RegExp(dateAndTime + "$").test(find("cardSubtitle", newest).text), find("cardSubtitle", newest).text)
        compare(find("cardTotal", newest).text, newest.totalText)
        verify(find("cardTotal", newest).text.endsWith("KB"))
        const older = card(1)
        compare(find("cardTitle", older).text, "2 items from Find")
        compare(find("cardSymbol", older).symbol, "trash.circle.fill")
        tryCompare(find("undoButton", older), "visible", true, 5000)
        compare(find("undoButton", older).text, "Undo")
        compare(find("disclosure", older).Accessible.name, "Show items")

        expand(older)
        compare(find("disclosure", older).Accessible.name, "Hide items")
        verify(!find("cutShortNote", older).visible)
        const installer = itemRow(older, "old-installer.zip")
        compare(installer.place, "~/Downloads/old-installer.zip")
        tryCompare(installer, "status", CleanupItems.Status.inTrash, 5000)
        verify(find("putBackButton", installer).visible)
        verify(!find("notInTrash", installer).visible)
    }

    function putBackOneItemThenUndoTheRest() {
        const cleanup = card(1)
        expand(cleanup)
        const total = find("cardTotal", cleanup).text
        const installer = itemRow(cleanup, "old-installer.zip")
        const inTrash = menuOf(installer, "itemTrashMenu")
        compare(inTrash.titles, ["Show in Trash"])
        verify(sameBytes(inTrash.path, installer.trashPath))
        click(find("putBackButton", installer))
        tryCompare(installer, "status", CleanupItems.Status.putBack, 10000)
        verify(HistoryFixture.exists("Downloads/old-installer.zip"))
        verify(find("putBackLabel", installer).visible)
        compare(installer.tooltip, "Restored to ~/Downloads/old-installer.zip")
        // A right click offers the file where it came back.
        const putBack = menuOf(installer, "restoredMenu")
        compare(putBack.titles, ["Show in File Manager", "Preview", "Copy Path"])
        verify(sameBytes(putBack.path, HistoryFixture.path("Downloads/old-installer.zip")))
        verify(find("cardSubtitle", cleanup).text.endsWith(" \u00B7 1 put back"), find("cardSubtitle", cleanup).text)
        tryCompare(find("undoButton", cleanup), "text", "Restore 1", 5000)
        // The card kept its state through the put back.
        verify(find("cardItems", cleanup).active)

        click(find("undoButton", cleanup))
        tryVerify(() => HistoryFixture.exists("Downloads/manual.pdf"), 10000)
        tryVerify(() => find("cardSubtitle", cleanup).text.endsWith(" \u00B7 Put back"), 5000)
        compare(find("cardSymbol", cleanup).symbol, "arrow.uturn.backward.circle.fill")
        tryCompare(find("undoButton", cleanup), "visible", false, 5000)
        compare(find("cardTotal", cleanup).text, total, "the total counts what was put back too")
        compare(itemRow(cleanup, "manual.pdf").status, CleanupItems.Status.putBack)
    }

    function anOldPlaceTakenGetsTheItemBesideIt() {
        HistoryFixture.write("Documents/draft.txt", 500)
        const cleanup = card(0)
        expand(cleanup)
        const draft = itemRow(cleanup, "draft.txt")
        tryCompare(draft, "status", CleanupItems.Status.inTrash, 5000)
        click(find("putBackButton", draft))
        tryCompare(draft, "status", CleanupItems.Status.putBack, 10000)
        verify(HistoryFixture.exists("Documents/draft (restored).txt"))
        compare(draft.tooltip, "Restored to ~/Documents/draft (restored).txt")
        verify(find("cardSubtitle", cleanup).text.endsWith(" \u00B7 Put back"))
        // Everything moved so far came back: the space that lasts waits for nothing.
        tryCompare(find("firstCheck"), "text", "The first check is a day after a cleanup. 0 bytes is waiting for it.", 5000)
    }

    function anItemEmptiedFromTheTrashIsGone() {
        cleanUp(["Projects/site/build/bundle.js", "Projects/site/build/styles.css", "Documents/r\u00E9sum\u00E9.txt"],
                "Suggestions")
        HistoryFixture.emptyFromTrash("Projects/site/build/styles.css")
        const cleanup = card(0)
        expand(cleanup)
        const styles = itemRow(cleanup, "styles.css")
        tryCompare(styles, "status", CleanupItems.Status.gone, 10000)
        verify(find("notInTrash", styles).visible)
        verify(!find("putBackButton", styles).visible)
        verify(find("cardSubtitle", cleanup).text.endsWith(" \u00B7 1 no longer in the Trash"))
        compare(find("undoButton", cleanup).text, "Restore 2")
        // The name that is not UTF-8 is shown with its stand-in character.
        verify(findChild(cleanup, "item-r\uFFFDsum\uFFFD.txt") !== null)

        click(find("undoButton", cleanup))
        tryVerify(() => HistoryFixture.exists("Projects/site/build/bundle.js"), 10000)
        tryVerify(() => find("errorBanner").visible, 10000)
        verify(find("errorText").text.indexOf("styles.css") >= 0, find("errorText").text)
        // The card says what didn't come back and why; what did shows in its rows and subtitle.
        tryVerify(() => find("notRestoredLoader", cleanup).active, 5000)
        compare(presenter.notRestoredTitle, "1 item didn't come back")
        compare(presenter.notRestored.count, 1)
        compare(ViewTest.row(presenter.notRestored, 0).name, "styles.css")
        compare(ViewTest.row(presenter.notRestored, 0).reason, "\u201Cstyles.css\u201D is no longer in the Trash.")
        verify(!find("notRestoredLoader", card(1)).active, "only on the card of that undo")
        card(0)
        grab("history-not-restored")
        compare(styles.status, CleanupItems.Status.gone)
        verify(!HistoryFixture.exists("Projects/site/build/styles.css"))
        tryVerify(() => find("cardSubtitle", cleanup).text.endsWith(" \u00B7 2 put back \u00B7 1 no longer in the Trash"), 5000)
        compare(find("undoButton", cleanup).visible, false)

        // The error stands on both tabs until dismissed.
        presenter.tab = HistoryPresenter.Tab.snapshots
        verify(find("errorBanner").visible)
        presenter.tab = HistoryPresenter.Tab.cleanups
        mouseClick(find("dismissError"))
        tryVerify(() => !find("errorBanner").visible, 5000)
    }

    function aFolderThatBecameALinkIsNeverPutBackThrough() {
        HistoryFixture.write("Projects/app/dist/app.js", 8000)
        cleanUp(["Projects/app/dist/app.js"], "Find")
        HistoryFixture.replaceWithLink("Projects/app/dist")
        const cleanup = card(0)
        expand(cleanup)
        const app = itemRow(cleanup, "app.js")
        tryCompare(app, "status", CleanupItems.Status.inTrash, 5000)
        click(find("putBackButton", app))
        tryVerify(() => find("errorBanner").visible, 10000)
        compare(find("errorText").text, "A folder on its path is a symbolic link, and Spacehound never moves an item through one.")
        tryVerify(() => find("notRestoredLoader", cleanup).active, 5000)
        compare(ViewTest.row(presenter.notRestored, 0).name, "app.js")
        compare(ViewTest.row(presenter.notRestored, 0).reason, find("errorText").text)
        // Nothing moved: the item waits in the Trash for its folder to come back.
        compare(app.status, CleanupItems.Status.inTrash)
        verify(!HistoryFixture.exists("Projects/app/dist (moved)/app.js"))
        compare(find("undoButton", cleanup).text, "Undo")
        mouseClick(find("dismissError"))
        tryVerify(() => !find("errorBanner").visible, 5000)
    }

    function aCleanupCutShortSaysSoAndCanBeUndone() {
        HistoryFixture.write("Downloads/old-setup.iso", 60000)
        HistoryFixture.write("Downloads/old-notes.txt", 6000)
        const before = presenter.cards.count
        HistoryFixture.cleanUpCutShort(["Downloads/old-setup.iso", "Downloads/old-notes.txt"], "Suggestions")
        tryCompare(presenter.cards, "count", before + 1, 10000)
        verify(!HistoryFixture.exists("Downloads/old-setup.iso"))
        const cleanup = card(0)
        compare(find("cardTitle", cleanup).text, "2 items from Suggestions")
        const subtitle = find("cardSubtitle", cleanup)
        verify(new RegExp(dateAndTime + " \u00B7 Cut short$").test(subtitle.text), subtitle.text)
        tryCompare(find("undoButton", cleanup), "text", "Undo", 5000)
        expand(cleanup)
        verify(find("cutShortNote", cleanup).visible)

        click(find("undoButton", cleanup))
        tryVerify(() => HistoryFixture.exists("Downloads/old-setup.iso") && HistoryFixture.exists("Downloads/old-notes.txt"), 10000)
        tryVerify(() => subtitle.text.endsWith(" \u00B7 Cut short \u00B7 Put back"), 5000)
        // Everything came back: no card says what didn't, the last one's included.
        verify(!find("notRestoredLoader", cleanup).active)
        verify(!find("notRestoredLoader", card(1)).active)
        compare(presenter.notRestored.count, 0)
    }

    function spaceThatLastsAfterAWeek() {
        HistoryFixture.write(".cache/thumbnails/large/sheet.png", 200000)
        cleanUp([".cache/thumbnails"], "Suggestions")
        // A place that grew back beyond what was freed.
        HistoryFixture.write("Projects/site/build/styles.css", 400000)
        HistoryFixture.passDays(8)
        const lasting = find("lastingCard")
        const rows = presenter.lastingRows
        let grewBack = null
        let stayed = null
        // The checks are measured one rule after another: wait for both verdicts.
        tryVerify(() => {
            grewBack = null
            stayed = null
            for (let index = 0; index < rows.count; ++index) {
                const row = ViewTest.row(rows, index)
                if (row.verdict === "Mostly came back")
                    grewBack = row
                if (row.verdict === "All stayed free")
                    stayed = row
            }
            return grewBack !== null && stayed !== null
        }, 10000, "the checks of day 7 were measured")
        verify(find("lastingTotals").visible)
        verify(!find("firstCheck").visible)
        verify(grewBack, "a rule whose place came back")
        verify(grewBack.verdictIsWarning)
        verify(/ freed \u00B7 .+ came back within a week$/.test(grewBack.figures), grewBack.figures)
        verify(stayed, "a rule whose place stayed free")
        verify(!stayed.verdictIsWarning)
        verify(/ freed \u00B7 nothing came back within a week$/.test(stayed.figures), stayed.figures)
        // All green, nothing grey.
        const stayedRow = find("lasting-" + stayed.key, lasting)
        compare(find("stayedPart", stayedRow).width, find("stayedPart", stayedRow).parent.width)
        compare(find("cameBackPart", stayedRow).visible, false)
        compare(find("stayedPart", find("lasting-" + grewBack.key, lasting)).visible, false)
        verify(find("freedFigure", lasting).value.length > 0)
        list().positionViewAtBeginning()
        grab("history-cleanups")
    }

    function thePageScrollsWithTheKeys() {
        const page = list()
        const end = () => page.originY + page.contentHeight + page.bottomMargin - page.height
        tryVerify(() => end() > page.originY + 100, 5000, "the page is longer than the window")
        verify(page.activeFocusOnTab, "Tab stops on the page")
        page.forceActiveFocus()
        keyClick(Qt.Key_Home)
        compare(page.contentY, page.originY)
        keyClick(Qt.Key_Down)
        verify(page.contentY > page.originY)
        keyClick(Qt.Key_PageDown)
        verify(page.contentY > page.originY + 100)
        keyClick(Qt.Key_End)
        tryCompare(page, "contentY", end(), 5000)
        keyClick(Qt.Key_Up)
        verify(page.contentY < end())
        keyClick(Qt.Key_PageUp)
        keyClick(Qt.Key_Home)
        compare(page.contentY, page.originY)
    }

    // The dates under the growth chart read on its card, 4.5 : 1 at least, light and dark: the labels'
    // most contrasting pixels as drawn.
    function growthLabelsRead() {
        const chart = find("growthView")
        const strip = chart.mapToItem(holder, 0, chart.height - 16)
        for (const appearance of ["dark", "light"]) {
            ViewTest.setAppearance(appearance)
            waitForRendering(holder)
            const picture = grabImage(holder)
            let best = 1
            for (let y = Math.round(strip.y); y < Math.min(picture.height, Math.round(strip.y) + 16); ++y) {
                for (let x = Math.round(strip.x); x < Math.min(picture.width, strip.x + chart.width); ++x)
                    best = Math.max(best, ViewTest.contrast(picture.pixel(x, y), AppPalette.cardBackground))
            }
            verify(best >= 4.5, appearance + ": the dates read at " + best.toFixed(2) + " : 1")
        }
        ViewTest.setAppearance("light")
    }

    function snapshotsSavedComparedAndForgotten() {
        HistoryFixture.scan()
        tryVerify(() => AppModel.scan.hasTree && HistoryFixture.idle, 60000)
        // The tabs are at the top of the page, above the cards the last steps scrolled to.
        list().positionViewAtBeginning()
        const tabs = find("historyTabs")
        mouseClick(tabs, tabs.width * 0.75, tabs.height / 2)
        compare(presenter.tab, HistoryPresenter.Tab.snapshots)
        tryCompare(find("saveSnapshot"), "enabled", true, 5000)
        mouseClick(find("saveSnapshot"))
        tryCompare(presenter.snapshots, "count", 1, 10000)
        verify(!find("growthChart").visible, "one snapshot draws no chart")
        verify(find("savedSnapshots").visible)
        compare(find("pickHint").text, "Pick two to compare")

        HistoryFixture.write("Videos/trip.mov", 12000000)
        HistoryFixture.scan()
        tryVerify(() => HistoryFixture.idle && AppModel.scan.phase === ScanModel.PhaseKind.finished, 60000)
        mouseClick(find("saveSnapshot"))
        tryCompare(presenter.snapshots, "count", 2, 10000)
        tryVerify(() => find("growthChart").visible, 5000)
        compare(presenter.growthTitle, "Growth of " + HistoryFixture.home.split("/").pop())
        compare(presenter.growth.count, 2)
        // Both snapshots' point marks lie inside the date axis, the last one too.
        const growth = presenter.growth
        const dates = [0, 1].map(row => growth.data(growth.index(row, 0)))
        verify(growth.firstDate.getTime() < dates[0] && dates[1] < growth.lastDate.getTime(),
               growth.firstDate.getTime() + " < " + dates + " < " + growth.lastDate.getTime())
        growthLabelsRead()

        const rows = find("snapshotRows")
        const newer = rows.itemAt(0)
        const older = rows.itemAt(1)
        verify(/ \u00B7 [\d,]+ files$/.test(find("snapshotDetail", newer).text), find("snapshotDetail", newer).text)
        compare(find("compare").enabled, false)
        mouseClick(find("pick", newer))
        mouseClick(find("pick", older))
        compare(find("pickHint").text, "")
        compare(find("compare").enabled, true)
        mouseClick(find("compare"))
        tryVerify(() => find("comparison").visible, 10000)
        verify(find("comparisonDates").text.indexOf(" \u2192 ") > 0)
        verify(/ changed by \+1\d(\.\d)? MB$/.test(find("comparisonChange").text), find("comparisonChange").text)
        compare(presenter.comparisonGrew, true)
        compare(ViewTest.row(presenter.grew, 0).name, "Videos")
        verify(ViewTest.row(presenter.grew, 0).deltaText.startsWith("+"))
        verify(find("nothing", find("shrankColumn")).visible)
        grab("history-snapshots")

        // A third snapshot after the video left: picking it drops the earliest pick.
        HistoryFixture.remove("Videos/trip.mov")
        HistoryFixture.scan()
        tryVerify(() => HistoryFixture.idle && AppModel.scan.phase === ScanModel.PhaseKind.finished, 60000)
        mouseClick(find("saveSnapshot"))
        tryCompare(presenter.snapshots, "count", 3, 10000)
        compare(presenter.growth.count, 3)
        mouseClick(find("pick", rows.itemAt(0)))
        compare(rows.itemAt(0).picked, true)
        compare(rows.itemAt(1).picked, false, "the first pick went")
        compare(rows.itemAt(2).picked, true)
        mouseClick(find("pick", rows.itemAt(2)))
        mouseClick(find("pick", rows.itemAt(1)))
        mouseClick(find("compare"))
        tryVerify(() => presenter.shrank.count > 0, 10000)
        compare(ViewTest.row(presenter.shrank, 0).name, "Videos")
        verify(ViewTest.row(presenter.shrank, 0).deltaText.startsWith("\u2212"))
        compare(presenter.comparisonGrew, false)

        // Forgetting a compared snapshot takes the comparison and the pick with it.
        mouseClick(find("forget", rows.itemAt(1)))
        tryCompare(presenter.snapshots, "count", 2, 10000)
        tryVerify(() => !find("comparison").visible, 5000)
        compare(find("compare").enabled, false)
        compare(find("pickHint").text, "Pick two to compare")
    }

    function snapshotsOfTwoFoldersAreNotCompared() {
        HistoryFixture.scanFolder("Documents")
        tryVerify(() => HistoryFixture.idle && AppModel.scan.phase === ScanModel.PhaseKind.finished, 60000)
        mouseClick(find("saveSnapshot"))
        tryCompare(presenter.snapshots, "count", 3, 10000)
        verify(!find("growthChart").visible, "one snapshot of this folder")
        const rows = find("snapshotRows")
        compare(rows.itemAt(0).name, "Documents")
        pickOnly([0, 1])
        mouseClick(find("compare"))
        tryVerify(() => find("errorBanner").visible, 10000)
        verify(find("errorText").text.startsWith("Snapshots of different folders can't be compared"), find("errorText").text)
        verify(!find("comparison").visible)
        mouseClick(find("dismissError"))
    }

    function aVanishedFolderAndUnreadableSnapshots() {
        // The folder of a snapshot is gone: its snapshots are still listed and compared.
        mouseClick(find("saveSnapshot"))
        tryCompare(presenter.snapshots, "count", 4, 10000)
        HistoryFixture.remove("Documents")
        const rows = find("snapshotRows")
        pickOnly([0, 1])
        mouseClick(find("compare"))
        tryVerify(() => find("comparison").visible, 10000)
        compare(find("comparisonChange").text, "Documents changed by 0 bytes")
        verify(find("nothing", find("grewColumn")).visible)
        mouseClick(find("closeComparison"))
        tryVerify(() => !find("comparison").visible, 5000)

        // Files that cannot be read: the list stays, the comparison says so.
        HistoryFixture.damageSnapshotFiles()
        mouseClick(find("compare"))
        tryVerify(() => find("errorBanner").visible, 10000)
        compare(find("errorText").text, "That snapshot couldn't be read.")
        compare(presenter.snapshots.count, 4)
        mouseClick(find("dismissError"))
    }

    // The cleanups of the home, in the order a person meets them: two cleanups, putting back and undoing,
    // a place taken, an item emptied from the Trash, a folder turned into a link, a cleanup cut short, a
    // week later, and a page long enough to scroll.
    function test_cleanups_put_back_undone_and_a_week_later() {
        cleanupsNewestFirstWithTheirTotals()
        putBackOneItemThenUndoTheRest()
        anOldPlaceTakenGetsTheItemBesideIt()
        anItemEmptiedFromTheTrashIsGone()
        aFolderThatBecameALinkIsNeverPutBackThrough()
        aCleanupCutShortSaysSoAndCanBeUndone()
        spaceThatLastsAfterAWeek()
        thePageScrollsWithTheKeys()
    }

    // Snapshots of the home saved, compared and forgotten, then of another folder, of a folder that
    // vanished, and files that can't be read.
    function test_snapshots_saved_compared_and_forgotten() {
        snapshotsSavedComparedAndForgotten()
        snapshotsOfTwoFoldersAreNotCompared()
        aVanishedFolderAndUnreadableSnapshots()
    }

    // A card expanded and another tab shown, then the page made again as the window does on each visit.
    // The cleanup it makes is undone, so that nothing it moved waits for the space-that-lasts checks.
    function test_a_page_built_again_starts_afresh() {
        HistoryFixture.write("Downloads/page-again.txt", 2000)
        cleanUp(["Downloads/page-again.txt"], "Find")
        expand(card(0))
        presenter.tab = HistoryPresenter.Tab.snapshots
        const cleanupsBefore = presenter.cards.count
        showPage()
        compare(presenter.tab, HistoryPresenter.Tab.cleanups)
        compare(find("historyTabs").currentIndex, 0)
        compare(presenter.canCompare, false)
        compare(presenter.cards.count, cleanupsBefore)
        const newest = card(0)
        compare(find("cardItems", newest).active, false, "every card starts collapsed")

        tryCompare(find("undoButton", newest), "visible", true, 5000)
        click(find("undoButton", newest))
        tryVerify(() => HistoryFixture.exists("Downloads/page-again.txt"), 10000)
        tryVerify(() => find("cardSubtitle", newest).text.endsWith(" \u00B7 Put back"), 5000)
    }
}
