import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The overview page over the real app model and the map tests' fixture home: the state before the first
// scan, "Open the map" starting one and following it, the figures after it against the models, the legend's
// highlight and its way to the suggestions, and a cleanup showing up in the cards. Pictures go to the
// gallery.
TestCase {
    id: test
    name: "OverviewPage"
    when: windowShown
    visible: true
    width: 1100
    height: 1100

    readonly property OverviewPresenter presenter: overview.presenter

    Rectangle {
        id: page
        anchors.fill: parent
        color: AppPalette.pageBackground

        OverviewPage {
            id: overview
            anchors.fill: parent
            presenter: OverviewPresenter {
                app: AppModel
            }
        }
    }

    function child(name) {
        const found = findChild(overview, name)
        verify(found !== null, "the page has " + name)
        return found
    }

    function save(name) {
        waitForRendering(page)
        grabImage(page).save(ViewTest.galleryFolder + "/" + name + ".png")
    }

    function legendIds() {
        const ids = []
        for (let row = 0; row < presenter.legend.count; ++row)
            ids.push(ViewTest.row(presenter.legend, row).key)
        return ids
    }

    // Every test reads the scanned fixture home. The scan is started here, the way a person starts the
    // first one: before it the page invites one, and "Open the map" starts it.
    function initTestCase() {
        // The pictures show the page at rest; one test looks at its motion.
        AppPalette.reduceMotion = true
        tryVerify(() => !AppModel.cleanup.isAnalyzing, 30000, "the first analysis ran")
        AppModel.window.section = WindowState.AppSection.overview
        beforeTheFirstScanThePageInvitesOne()
    }

    function beforeTheFirstScanThePageInvitesOne() {
        compare(presenter.scanCard, OverviewPresenter.ScanCard.startScan)
        verify(child("scanHome").visible)
        compare(presenter.scannedValue, "\u2014")
        compare(presenter.scannedDetail, "Not scanned yet")
        compare(child("biggestTitle").text, "Biggest in your scan")
        compare(child("biggestEmpty").text, "Scan to see your biggest folders.")
        verify(child("recentEmpty").visible)
        // The first analysis stages what it preselects, before any scan.
        verify(AppModel.tray.count > 0, "the fixture home's stale project was staged")
        compare(presenter.trayValue, ViewText.bytes(AppModel.tray.totalBytes))
        compare(presenter.trayDetail, AppModel.tray.count === 1 ? "1 item, waiting for your review"
                                                                 : AppModel.tray.count + " items, waiting for your review")
        AppModel.tray.unstageAll()
        compare(presenter.trayDetail, "Nothing staged")
        compare(presenter.stayedFreeValue, "\u2014")
        compare(presenter.stayedFreeDetail, "Measured again after each cleanup")
        verify(presenter.subtitle.length > 0, "the startup disk describes itself")
        compare(legendIds().slice(-2), ["kept", "free"])
        save("overview-before-scan")

        child("openMap").clicked()
        compare(AppModel.window.section, WindowState.AppSection.map, "the map is shown at once")
        compare(presenter.scanCard, OverviewPresenter.ScanCard.progress, "the scan started")
        verify(presenter.progressTitle.startsWith("Scanning "))
        compare(child("biggestEmpty").text, "Measuring\u2026")
        tryVerify(() => MapFixture.ready, 60000, "the home was scanned and analysed")
        AppModel.window.section = WindowState.AppSection.overview
    }

    // In the window's smallest page the four figures stand level and equally tall, though the narrow tiles
    // wrap the longest detail ("Measured again after each cleanup", shown until a cleanup). Runs before
    // the cleanup test (tests run by name).
    function test_a_at_the_smallest_size_the_figures_stand_level() {
        page.anchors.fill = undefined
        page.width = 720
        const tiles = ["freeTile", "scannedTile", "trayTile", "stayedFreeTile"].map(child)
        tryVerify(() => tiles[0].width < 160, 5000, "the tiles are narrow")
        waitForRendering(page)
        for (const tile of tiles) {
            compare(tile.y, tiles[0].y, tile.objectName + " starts level with the first")
            compare(tile.height, tiles[0].height, tile.objectName + " is as tall as the first")
            verify(tile.height >= tile.implicitHeight, tile.objectName + " has the height it needs")
        }
        save("overview-smallest")
        page.anchors.fill = test
    }

    function test_the_figures_are_the_models() {
        tryVerify(() => MapFixture.ready, 60000)
        compare(presenter.scanCard, OverviewPresenter.ScanCard.none)
        const volume = AppModel.scan.volume
        compare(presenter.freeValue, ViewText.bytes(volume.availableCapacity))
        verify(presenter.subtitle.startsWith(volume.name + " \u00B7 "))
        compare(presenter.scannedValue, ViewText.bytes(MapFixture.shownSize(0)))
        verify(presenter.scannedDetail.startsWith("Home folder \u00B7 "))
        compare(child("biggestTitle").text, "Biggest in Home folder")
        compare(presenter.biggest.count, Math.min(6, MapFixture.visibleChildCount(0)))
        compare(ViewTest.row(presenter.biggest, 0).name, "Projects")
        compare(ViewTest.row(presenter.biggest, 0).sizeText, ViewText.bytes(MapFixture.shownSize(MapFixture.nodeAt("Projects"))))
        verify(AppModel.cleanup.reclaimableBytes > 0, "the fixture has something to suggest")
        compare(presenter.headline, "You could free " + ViewText.bytes(presenter.reclaimable) + ".")
        compare(child("centerCaption").text, "reclaimable")
        verify(legendIds().indexOf("caches") >= 0, "the caches have a legend row")
        verify(child("seeSuggestions").enabled)

        // A row of the biggest items leads to the map; the history link to the history.
        child("biggest-Projects").clicked()
        compare(AppModel.window.section, WindowState.AppSection.map)
        AppModel.window.section = WindowState.AppSection.overview
        child("history").clicked()
        compare(AppModel.window.section, WindowState.AppSection.history)
        AppModel.window.section = WindowState.AppSection.overview
        // With a tree, "Open the map" only switches the page.
        child("openMap").clicked()
        compare(AppModel.window.section, WindowState.AppSection.map)
        compare(AppModel.scan.phase, ScanModel.PhaseKind.finished)
        AppModel.window.section = WindowState.AppSection.overview
    }

    function test_the_legend_highlights_the_row_under_the_pointer() {
        tryVerify(() => MapFixture.ready, 60000)
        const ring = child("ring")
        const caches = child("legend-caches")
        mouseMove(caches, caches.width / 2, caches.height / 2)
        tryCompare(presenter, "highlighted", "caches")
        compare(ring.highlighted, "caches")
        // Straight onto the next row: whichever event comes first, the new row stays highlighted.
        presenter.enterLegendRow("kept")
        presenter.leaveLegendRow("caches")
        compare(presenter.highlighted, "kept")
        presenter.leaveLegendRow("kept")
        compare(presenter.highlighted, "")
        compare(ring.highlighted, "")

        const free = child("legend-free")
        mouseClick(free, free.width / 2, free.height / 2)
        compare(AppModel.window.section, WindowState.AppSection.overview, "the free row is no button")
        mouseClick(caches, caches.width / 2, caches.height / 2)
        compare(AppModel.window.section, WindowState.AppSection.suggestions, "a category row opens the suggestions")
        AppModel.window.section = WindowState.AppSection.overview
        mouseMove(page, 1, 1)
        tryCompare(presenter, "highlighted", "")
    }

    // The window makes the page again on every visit, and the pointer that was over a row when the page
    // went away never left it: the new page starts without a highlight.
    function test_a_page_made_again_starts_without_a_highlight() {
        tryVerify(() => MapFixture.ready, 60000)
        presenter.enterLegendRow("caches")
        const made = createTemporaryObject(laterPage, page)
        verify(made !== null)
        compare(presenter.highlighted, "")
        compare(findChild(made, "ring").highlighted, "")
    }

    Component {
        id: laterPage

        OverviewPage {
            anchors.fill: parent
            presenter: test.presenter
        }
    }

    // The ring sweeps open, the reclaimable figure counts up and a highlight fades in, each on its own
    // curve; with the desktop's "reduce animations" the page shows each at once.
    function test_a_page_moves_unless_the_desktop_asks_for_less_motion() {
        tryVerify(() => MapFixture.ready, 60000)
        verify(presenter.reclaimable > 0, "something could be freed")
        for (const reduced of [true, false]) {
            AppPalette.reduceMotion = reduced
            const made = createTemporaryObject(laterPage, page)
            const ring = findChild(made, "ring")
            const figure = findChild(made, "reclaimable")
            tryVerify(() => figure.started, 5000)
            if (reduced) {
                compare(ring.progress, 1, "the ring is whole at once")
                compare(figure.shown, figure.bytes, "the figure is there at once")
            } else {
                verify(ring.progress < 1, "the ring sweeps open")
                verify(figure.shown < figure.bytes, "the figure counts up")
                tryCompare(ring, "progress", 1, 5000)
                tryCompare(figure, "shown", figure.bytes, 5000)
            }
            presenter.enterLegendRow("caches")
            compare(ring.highlighted, "caches")
            if (reduced)
                compare(ring.highlightProgress, 1, "the highlight shows at once")
            else
                verify(ring.highlightProgress < 1, "the highlight fades in")
            tryCompare(ring, "highlightProgress", 1, 5000)
            presenter.leaveLegendRow("caches")
        }
        AppPalette.reduceMotion = true
    }

    function test_a_cleanup_shows_in_the_tray_figure_and_the_cards() {
        tryVerify(() => MapFixture.ready, 60000)
        const before = MapFixture.shownSize(0)
        // The scan's analysis staged what it preselects: only the video is to go.
        AppModel.tray.unstageAll()
        compare(presenter.trayDetail, "Nothing staged")
        AppModel.staging.stagePaths([MapFixture.home + "/Videos/holiday.mp4"], "Map")
        tryVerify(() => MapFixture.isStaged("Videos/holiday.mp4"), 20000, "the video was staged")
        compare(presenter.trayDetail, "1 item, waiting for your review")
        compare(presenter.trayValue, ViewText.bytes(AppModel.tray.totalBytes))
        save("overview-staged")

        MapFixture.cleanUp()
        tryVerify(() => presenter.recent.count === 1, 20000, "the cleanup is listed")
        tryVerify(() => MapFixture.ready, 20000)
        compare(ViewTest.row(presenter.recent, 0).title, "1 item from Map")
        compare(ViewTest.row(presenter.recent, 0).restored, false)
        verify(!child("recentEmpty").visible)
        compare(presenter.trayDetail, "Nothing staged")
        verify(MapFixture.shownSize(0) < before, "the moved video left the scanned size")
        compare(presenter.scannedValue, ViewText.bytes(MapFixture.shownSize(0)))
        compare(presenter.stayedFreeDetail, "Measured again in a day")
    }

    // In a page shorter than its cards, Tab reaches the biggest items below the fold one after another,
    // each brought into view.
    function test_tab_brings_each_control_into_view() {
        tryVerify(() => MapFixture.ready, 60000)
        page.anchors.fill = undefined
        page.height = 480
        overview.flickable.contentY = 0
        overview.flickable.forceActiveFocus()
        const stops = ViewTest.tabStops(test.Window.window, overview, 60)
        page.anchors.fill = test
        const names = stops.map(stop => stop.name)
        for (let row = 0; row < presenter.biggest.count; ++row)
            verify(names.includes("biggest-" + ViewTest.row(presenter.biggest, row).name), names.join(", "))
        for (const stop of stops)
            verify(stop.shown, stop.name + " was brought into view")
    }

    function test_gallery() {
        tryVerify(() => MapFixture.ready, 60000)
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            const caches = child("legend-caches")
            mouseMove(caches, caches.width / 2, caches.height / 2)
            tryCompare(presenter, "highlighted", "caches")
            save("overview-" + appearance)
            mouseMove(page, 1, 1)
        }
        ViewTest.setAppearance("light")
    }
}
