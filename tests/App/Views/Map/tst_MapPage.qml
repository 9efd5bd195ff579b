import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The map page over the real app model and a scanned home: hovering, zooming in and out, switching
// charts, staging from the node menu, a cleanup, and bad input (a vanished centre, a tree replaced while
// a zoom moves, 100,000 children, odd names, a tiny window). Pictures go to the gallery.
TestCase {
    id: test
    name: "MapPage"
    when: windowShown
    visible: true
    width: 1320
    height: 780

    readonly property SpaceExplorer explorer: spacePage.presenter
    readonly property Item view: spacePage.explorerView

    Rectangle {
        id: page
        anchors.fill: parent
        color: AppPalette.pageBackground

        MapPage {
            id: spacePage
            anchors.fill: parent
            presenter: SpaceExplorer {
                app: AppModel
            }
        }
    }

    SignalSpy {
        id: trees
        target: explorer
        signalName: "treeChanged"
    }

    SignalSpy {
        id: resets
        signalName: "modelReset"
    }

    function initTestCase() {
        verify(findChild(spacePage, "") !== undefined)
        compare(explorer.hasTree, false, "the page invites to scan before the first scan")
        MapFixture.scan()
        tryVerify(() => explorer.isScanning || explorer.hasTree, 10000)
        tryVerify(() => MapFixture.ready, 60000, "the home was scanned and analysed")
    }

    function init() {
        explorer.modeIndex = 0
        explorer.zoom(0)
        explorer.selected = null
        tryVerify(() => view.pane && view.pane.chart.progress === 1, 5000)
    }

    function sunburst() {
        return view.pane.chart
    }

    // A point in the middle of ring 1 at `fraction` of a turn from twelve o'clock.
    function ringPoint(ring, fraction) {
        const chart = sunburst()
        const outer = Math.min(chart.width, chart.height) / 2 - 6
        const hole = outer * 0.26
        const width = (outer - hole) / 5
        const radius = hole + (ring - 0.5) * width
        const angle = fraction * 2 * Math.PI
        return Qt.point(chart.width / 2 + radius * Math.sin(angle), chart.height / 2 - radius * Math.cos(angle))
    }

    // The middle of the ring-1 segment of `node` (pointer positions are whole pixels, so not an edge),
    // found by sweeping the ring; null when it has none.
    function pointOf(node) {
        let first = -1
        let last = -1
        for (let step = 0; step < 720; ++step) {
            const point = ringPoint(1, step / 720)
            const hit = sunburst().segmentAt(point.x, point.y)
            if (hit && hit.node === node) {
                if (first < 0)
                    first = step
                last = step
            }
        }
        if (first < 0)
            return null
        const middle = ringPoint(1, (first + last) / 2 / 720)
        return Qt.point(Math.round(middle.x), Math.round(middle.y))
    }

    // Every row item the list holds shows the child of its row.
    function verifyRowsShowTheirChildren(rows) {
        for (let row = 0; row < rows.count; ++row) {
            const item = rows.itemAtIndex(row)
            verify(item === null || (item.node === rows.model.nodeAt(row) && item.name === rows.model.data(rows.model.index(row, 0), 258)),
                   "row " + row + " shows its child")
        }
    }

    function waitForZoom() {
        tryVerify(() => sunburst().progress === 1, 5000, "the zoom settled")
    }

    function save(name) {
        waitForRendering(page)
        grabImage(page).save(ViewTest.galleryFolder + "/" + name + ".png")
    }

    function test_hover_names_the_segment_under_the_pointer() {
        const point = ringPoint(1, 0.01)
        const hit = sunburst().segmentAt(point.x, point.y)
        verify(hit !== null)
        mouseMove(sunburst(), point.x, point.y)
        compare(explorer.hovered, hit.node)
        const tooltip = explorer.tooltip(hit)
        compare(tooltip.title, hit.name)
        verify(tooltip.figures.indexOf("%") > 0, tooltip.figures)
        compare(view.pane.hit.node, hit.node)
        // In the hole nothing is hovered; at the root the label keeps its name.
        mouseMove(sunburst(), sunburst().width / 2, sunburst().height / 2)
        compare(explorer.hovered, undefined)
        verify(view.pane.hoveringHole)
    }

    function test_click_zooms_in_and_the_path_and_list_follow() {
        const projects = MapFixture.nodeAt("Projects")
        const point = pointOf(projects)
        verify(point !== null, "Projects has a segment on the first ring")
        mouseClick(sunburst(), point.x, point.y)
        compare(explorer.center, projects)
        compare(sunburst().transition, "zoomIn")
        verify(sunburst().progress < 1, "the zoom is animated")
        waitForZoom()
        const crumbs = explorer.breadcrumb
        compare(crumbs.length, 2)
        compare(crumbs[1].name, "Projects")
        verify(crumbs[1].isLast)
        const rows = findChild(view, "childrenRows")
        compare(rows.count, MapFixture.visibleChildCount(projects))
        verifyRowsShowTheirChildren(rows)
        const first = rows.model.nodeAt(0)
        compare(first === MapFixture.nodeAt("Projects/stale-app") || first === MapFixture.nodeAt("Projects/site"), true)
        // The inspector describes the centre while nothing is selected.
        compare(explorer.inspected, projects)

        // A click in the hole goes back and marks the folder one came from.
        mouseClick(sunburst(), sunburst().width / 2, sunburst().height / 2)
        compare(explorer.center, 0)
        compare(sunburst().transition, "zoomOut")
        compare(explorer.selected, projects)
        waitForZoom()
        compare(explorer.breadcrumb.length, 1)
        // At the root a click in the hole does nothing more.
        mouseClick(sunburst(), sunburst().width / 2, sunburst().height / 2)
        compare(explorer.center, 0)
    }

    function test_keyboard_and_crumbs_zoom_out() {
        const stale = MapFixture.nodeAt("Projects/stale-app")
        explorer.zoom(stale)
        waitForZoom()
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        compare(explorer.center, MapFixture.nodeAt("Projects"))
        compare(explorer.selected, stale)
        keyClick(Qt.Key_Escape)
        compare(explorer.center, 0)
        explorer.zoom(stale)
        explorer.zoom(stale) // the centre again: only selected
        compare(explorer.center, stale)
        compare(explorer.selected, stale)
        explorer.zoom(MapFixture.nodeAt("Projects/stale-app/package.json")) // a file: only selected
        compare(explorer.center, stale)
    }

    function test_switching_charts_keeps_centre_and_selection() {
        const documents = MapFixture.nodeAt("Documents")
        explorer.zoom(documents)
        waitForZoom()
        explorer.selected = MapFixture.nodeAt("Documents/report.pdf")
        explorer.modeIndex = 1
        compare(explorer.mode, "treemap")
        tryVerify(() => view.pane.chart.tileCount !== undefined)
        const treemap = view.pane.chart
        compare(treemap.center, documents)
        compare(treemap.selected, explorer.selected)
        verify(treemap.tileCount > 3)
        save("map-treemap-documents-light")
        // A click selects a tile; a double click on a tile inside a frame zooms to the frame.
        const tile = treemap.tileAt(10, 10)
        mouseClick(treemap, 10, 10)
        compare(explorer.selected, tile.node)
        explorer.modeIndex = 0
        compare(explorer.mode, "sunburst")
        compare(sunburst().center, documents)
        compare(explorer.selected, tile.node)
    }

    function test_stage_from_the_node_menu_recolours_the_segment() {
        explorer.zoom(MapFixture.nodeAt("Music"))
        waitForZoom()
        const album = MapFixture.nodeAt("Music/album.flac")
        verify(!MapFixture.isStaged("Music/album.flac"))
        const point = pointOf(album)
        verify(point !== null)
        compare(sunburst().segmentAt(point.x, point.y).category, "")
        mouseMove(sunburst(), point.x, point.y)
        mouseClick(sunburst(), point.x, point.y, Qt.RightButton)
        const menu = view.pane.menu
        verify(menu.opened, "the node menu opened")
        compare(menu.facts.node, album)
        let add = null
        for (let index = 0; index < menu.count; ++index) {
            const item = menu.itemAt(index)
            if (item && item.text === "Add to Cleanup")
                add = item
        }
        verify(add && add.visible)
        add.triggered()
        menu.close()
        tryVerify(() => MapFixture.isStaged("Music/album.flac"), 10000, "the album was staged")
        compare(AppModel.hasAlert, false, AppModel.alertMessage)
        tryVerify(() => sunburst().segmentAt(point.x, point.y).category === "userSelected", 5000,
                  "the segment takes the staged colour")
        compare(explorer.tooltip(sunburst().segmentAt(point.x, point.y)).categoryLine, "In Cleanup tray")
        // Its row in the list takes the colour and the tray mark too.
        const rows = findChild(view, "childrenRows")
        compare(rows.model.nodeAt(0), album)
        compare(rows.model.data(rows.model.index(0, 0), 262), "userSelected") // category
        compare(rows.model.data(rows.model.index(0, 0), 263), true) // staged
        save("map-staged-light")
    }

    function test_z_cleanup_hides_what_moved_and_sizes_drop() {
        // Runs after staging (tests run in name order): the album and the suggested items are staged.
        verify(MapFixture.isStaged("Music/album.flac"))
        const music = MapFixture.nodeAt("Music")
        const album = MapFixture.nodeAt("Music/album.flac")
        explorer.zoom(music)
        waitForZoom()
        const point = pointOf(album)
        verify(point !== null)
        const rootBefore = MapFixture.shownSize(0)
        const musicBefore = MapFixture.shownSize(music)
        MapFixture.cleanUp()
        tryVerify(() => !MapFixture.exists("Music/album.flac"), 20000, "the album went to the Trash")
        tryVerify(() => MapFixture.ready, 20000)
        tryVerify(() => MapFixture.shownSize(album) === 0, 5000)
        verify(MapFixture.shownSize(music) < musicBefore)
        verify(MapFixture.shownSize(0) < rootBefore)
        compare(explorer.center, music, "the centre stays where it was")
        compare(pointOf(album), null, "no segment is left for the album")
        compare(explorer.centerSizeText, ViewText.bytes(MapFixture.shownSize(music)))
        compare(findChild(view, "childrenRows").count, MapFixture.visibleChildCount(music))
    }

    function test_bad_input_a_centre_vanishes_in_a_rescan() {
        MapFixture.makeManyFiles("Gone", 3)
        MapFixture.scan()
        tryVerify(() => MapFixture.ready && MapFixture.nodeAt("Gone") >= 0, 60000)
        explorer.zoom(MapFixture.nodeAt("Gone"))
        explorer.selected = MapFixture.nodeAt("Gone/sized.bin")
        MapFixture.remove("Gone")
        MapFixture.scan()
        tryVerify(() => MapFixture.ready && MapFixture.nodeAt("Gone") < 0, 60000)
        compare(explorer.center, 0)
        compare(explorer.selected, undefined)
        compare(explorer.breadcrumb.length, 1)
        verify(sunburst().segmentCount > 0)
    }

    function test_bad_input_a_tree_replaced_while_zooming() {
        // A move held at its start (the chart waits for its progress): the new tree must end it, or the
        // chart would stay blind to the pointer.
        sunburst().animated = false
        explorer.zoom(MapFixture.nodeAt("Projects"))
        compare(sunburst().transition, "zoomIn")
        compare(sunburst().progress, 0)
        trees.clear()
        MapFixture.scan()
        trees.wait(60000) // fails the test when no tree arrives
        compare(explorer.center, 0)
        compare(sunburst().transition, "none")
        compare(sunburst().progress, 1, "a new tree ends the move")
        verify(sunburst().segmentCount > 0)
        const point = ringPoint(1, 0.01)
        verify(sunburst().segmentAt(point.x, point.y) !== null, "the pointer finds segments again")
        sunburst().animated = true
        tryVerify(() => MapFixture.ready, 60000)

        // A running animation.
        explorer.zoom(MapFixture.nodeAt("Projects"))
        verify(sunburst().progress < 1)
        trees.clear()
        MapFixture.scan()
        trees.wait(60000) // fails the test when no tree arrives
        compare(explorer.center, 0)
        compare(sunburst().transition, "none")
        compare(sunburst().progress, 1)
        tryVerify(() => MapFixture.ready, 60000)
    }

    function test_hovering_leaves_the_children_list_alone() {
        explorer.zoom(MapFixture.nodeAt("Documents"))
        waitForZoom()
        const rows = findChild(view, "childrenRows")
        verify(rows.contentHeight > rows.height, "the list scrolls")
        rows.contentY = 120
        resets.target = rows.model
        resets.clear()
        for (let step = 0; step < 24; ++step) {
            const point = ringPoint(1 + step % 3, step / 24)
            mouseMove(sunburst(), point.x, point.y)
        }
        const point = ringPoint(1, 0.01)
        mouseMove(sunburst(), point.x, point.y)
        compare(explorer.hovered, sunburst().segmentAt(point.x, point.y).node)
        compare(resets.count, 0, "hovering does not rebuild the list")
        compare(rows.contentY, 120, "the list keeps its place")
        // A new centre gives the rows its children, in place, and the list starts again at the top.
        explorer.zoomOut()
        compare(resets.count, 0)
        compare(rows.count, MapFixture.visibleChildCount(0))
        verifyRowsShowTheirChildren(rows)
        verify(rows.atYBeginning, "the list starts at the top")
    }

    function test_bad_input_many_children_odd_names_and_a_tiny_window() {
        MapFixture.makeManyFiles("Many", 100000)
        MapFixture.scan()
        tryVerify(() => MapFixture.ready && MapFixture.nodeAt("Many") >= 0, 120000)
        explorer.zoom(MapFixture.nodeAt("Many"))
        waitForZoom()
        const rows = findChild(view, "childrenRows")
        compare(rows.count, 300)
        compare(rows.model.countText, "100,001 items")
        compare(rows.model.leftOutText, "99,701 smaller items")
        explorer.modeIndex = 1
        tryVerify(() => view.pane.chart.tileCount > 0)
        explorer.modeIndex = 0

        // Names that are not UTF-8 are shown with a replacement character; a long one is cut.
        const documents = MapFixture.nodeAt("Documents")
        explorer.zoom(documents)
        waitForZoom()
        const names = []
        for (let row = 0; row < rows.count; ++row)
            names.push(rows.model.data(rows.model.index(row, 0), 258))
        verify(names.some(name => name.indexOf("\uFFFD") >= 0), names.join(", "))
        verify(names.some(name => name.length > 250))
        explorer.selected = MapFixture.nodeAt("Documents/" + "n".repeat(251) + ".txt")
        save("map-documents-light")

        // The page in the smallest window (720 x 560 beside the sidebar): chart, list and inspector side
        // by side without overlapping, and the chart still answers the pointer.
        spacePage.anchors.fill = undefined
        spacePage.width = 720
        spacePage.height = 560
        explorer.showInspector = true
        waitForRendering(spacePage)
        const list = findChild(view, "childrenRows")
        const chartRight = sunburst().mapToItem(spacePage, sunburst().width, 0).x
        verify(sunburst().width >= 180 && sunburst().height >= 180, sunburst().width + " x " + sunburst().height)
        verify(chartRight <= list.mapToItem(spacePage, 0, 0).x, "the chart ends before the list")
        verify(list.mapToItem(spacePage, list.width, 0).x <= spacePage.width - 280, "the list ends before the inspector")
        verify(list.height > 100)
        let point = ringPoint(1, 0.1)
        mouseMove(sunburst(), point.x, point.y)
        const hit = sunburst().segmentAt(point.x, point.y)
        verify(hit !== null)
        compare(explorer.hovered, hit.node)

        // Smaller than any window allows: nothing breaks and the pointer still names what it is over.
        spacePage.width = 320
        spacePage.height = 200
        waitForRendering(spacePage)
        point = ringPoint(1, 0.1)
        mouseMove(sunburst(), point.x, point.y)
        const small = sunburst().segmentAt(point.x, point.y)
        compare(explorer.hovered, small ? small.node : undefined)
        mouseClick(sunburst(), point.x, point.y)
        spacePage.anchors.fill = page
    }

    function test_gallery() {
        explorer.zoom(0)
        waitForZoom()
        explorer.selected = MapFixture.nodeAt("Projects")
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            const point = pointOf(MapFixture.nodeAt("Videos"))
            if (point)
                mouseMove(sunburst(), point.x, point.y)
            save("map-sunburst-" + appearance)
        }
        ViewTest.setAppearance("light")
    }
}
