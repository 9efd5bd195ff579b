import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The map page over the real app model and a scanned home: hovering, zooming in and out, switching
// charts, staging from the node menu and the inspector as the tray changes, a cleanup, and bad input (a
// vanished centre, a tree replaced while a zoom moves or a menu is open, 100,000 children, odd names, a
// tiny window). Pictures go to the gallery.
TestCase {
    id: test
    name: "MapPage"
    when: windowShown
    visible: true
    width: 1320
    height: 780

    readonly property SpaceExplorer explorer: spacePage.presenter
    readonly property Item view: spacePage.explorerView
    readonly property int sunburstChart: AppSettings.SpaceChartMode.sunburst
    readonly property int treemapChart: AppSettings.SpaceChartMode.treemap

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

    Component {
        id: sunburstPane
        ChartPane { kind: AppSettings.SpaceChartMode.sunburst }
    }

    Component {
        id: treemapPane
        ChartPane { kind: AppSettings.SpaceChartMode.treemap }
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
        AppPalette.reduceMotion = false
        explorer.mode = sunburstChart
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
        const tooltip = sunburst().tooltip
        compare(tooltip.title, hit.name)
        verify(tooltip.figures.indexOf("%") > 0, tooltip.figures)
        compare(findChild(view.pane, "chartTooltip").content.title, hit.name)
        // In the hole nothing is hovered; at the root the label keeps its name.
        mouseMove(sunburst(), sunburst().width / 2, sunburst().height / 2)
        compare(explorer.hovered, undefined)
        verify(view.pane.hoveringHole)
    }

    // A screen reader finds one button per ring-1 segment (per depth-1 tile in the treemap), named after
    // its item, with its size (and in the sunburst its share) as the value; pressing it zooms in.
    function test_the_charts_name_their_first_level_to_screen_readers() {
        const documents = MapFixture.nodeAt("Documents")
        const size = ViewText.bytes(MapFixture.shownSize(documents))
        for (const mode of [sunburstChart, treemapChart]) {
            explorer.mode = mode
            explorer.zoom(0)
            tryVerify(() => view.pane && view.pane.chart.center === 0, 5000)
            const elements = findChild(view.pane, "chartElements")
            tryVerify(() => elements.count > 0, 5000)
            verify(elements.count <= MapFixture.visibleChildCount(0))
            let button = null
            for (let index = 0; index < elements.count; ++index) {
                if (elements.itemAt(index).node === documents)
                    button = elements.itemAt(index)
            }
            verify(button, "Documents has a button")
            compare(button.Accessible.role, Accessible.Button)
            compare(button.Accessible.name, "Documents")
            if (mode === sunburstChart)
                verify(/^[^,]+, [<0-9.]+%/.test(button.Accessible.description) && button.Accessible.description.startsWith(size + ", "),
                       button.Accessible.description)
            else
                compare(button.Accessible.description, size)
            button.Accessible.pressAction()
            tryCompare(explorer, "center", documents)
        }
        explorer.mode = sunburstChart
        explorer.zoom(0)
    }

    // The pointer rests on the chart while another folder's scan lands: no tooltip of the old tree stays;
    // one shown names what lies under the pointer now.
    function test_a_new_tree_takes_the_old_tooltip_away() {
        for (const mode of [treemapChart, sunburstChart]) {
            explorer.mode = mode
            tryVerify(() => view.pane && view.pane.chart.center === 0, 5000)
            const pane = view.pane
            const at = (x, y) => mode === sunburstChart ? pane.chart.segmentAt(x, y) : pane.chart.tileAt(x, y)
            const point = mode === sunburstChart ? ringPoint(1, 0.01) : Qt.point(12, 12)
            mouseMove(pane.chart, point.x, point.y)
            const tip = findChild(pane, "chartTooltip")
            verify(tip.shown, "a tooltip names what lies under the pointer")
            const before = tip.content.title
            trees.clear()
            AppModel.scanFolder(MapFixture.home + "/Documents")
            trees.wait(60000) // fails the test when no tree arrives
            const now = at(point.x, point.y)
            verify(now && now.name !== before, "another folder lies under the pointer")
            verify(!tip.shown || tip.content.title === now.name,
                   "the tooltip says " + (tip.shown ? tip.content.title : "nothing") + " over " + now.name)
            MapFixture.scan()
            tryVerify(() => MapFixture.ready && MapFixture.nodeAt("Documents") >= 0, 60000)
        }
        mouseMove(sunburst(), sunburst().width / 2, sunburst().height / 2)
    }

    // The same over a pane whose place stays put while the scan runs (the page's progress line moves its
    // own chart, and a move names what lies under the pointer anew): the moment the new tree is taken,
    // before anything is drawn again, no tooltip of the old tree is left.
    function test_a_new_tree_takes_the_tooltip_away_before_the_next_frame() {
        const cases = [
            { component: sunburstPane, at: (chart, point) => chart.segmentAt(point.x, point.y),
              // Ring 1, just right of twelve o'clock.
              point: (chart) => Qt.point(chart.width / 2 + 3, chart.height / 2 - (Math.min(chart.width, chart.height) / 2 - 6) * 0.334) },
            { component: treemapPane, at: (chart, point) => chart.tileAt(point.x, point.y),
              point: (chart) => Qt.point(12, 12) }
        ]
        for (const pick of cases) {
            const pane = createTemporaryObject(pick.component, page,
                                               { explorer: explorer, width: page.width, height: page.height, z: 100 })
            const point = pick.point(pane.chart)
            tryVerify(() => pick.at(pane.chart, point) !== null, 5000, "the chart was laid out")
            mouseMove(pane.chart, point.x, point.y)
            const tip = findChild(pane, "chartTooltip")
            verify(tip.shown, "a tooltip names what lies under the pointer")
            let shownAtTheChange = null
            const record = () => {
                if (shownAtTheChange === null)
                    shownAtTheChange = tip.shown ? tip.content.title : ""
            }
            explorer.treeChanged.connect(record)
            trees.clear()
            AppModel.scanFolder(MapFixture.home + "/Documents")
            trees.wait(60000) // fails the test when no tree arrives
            explorer.treeChanged.disconnect(record)
            compare(shownAtTheChange, "", "no tooltip of the old tree when the new one came")
            mouseMove(page, 1, 1)
            pane.destroy()
            MapFixture.scan()
            tryVerify(() => MapFixture.ready && MapFixture.nodeAt("Documents") >= 0, 60000)
        }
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

    function test_zooms_switch_at_once_with_less_motion() {
        AppPalette.reduceMotion = true
        explorer.zoom(MapFixture.nodeAt("Projects"))
        compare(sunburst().progress, 1)
        explorer.zoomOut()
        compare(sunburst().progress, 1)
        AppPalette.reduceMotion = false
        explorer.zoom(MapFixture.nodeAt("Projects"))
        verify(sunburst().progress < 1, "with full motion the zoom moves")
        waitForZoom()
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

        // Tab reaches the children list, whose arrows choose a row and Return opens it.
        explorer.zoom(0)
        waitForZoom()
        explorer.selected = null
        const rows = findChild(view, "childrenRows")
        rows.nextItemInFocusChain(false).forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(rows.activeFocus, "the list is a stop of the Tab chain")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        const second = rows.model.nodeAt(1)
        compare(explorer.selected, second)
        verify(rows.model.data(rows.model.index(1, 0), 264), "the second row is a folder") // isDirectory
        keyClick(Qt.Key_Return)
        compare(explorer.center, second)
    }

    function test_switching_charts_keeps_centre_and_selection() {
        const documents = MapFixture.nodeAt("Documents")
        explorer.zoom(documents)
        waitForZoom()
        explorer.selected = MapFixture.nodeAt("Documents/report.pdf")
        const picker = findChild(view, "chartPicker")
        mouseClick(picker, picker.width - 10, picker.height / 2)
        compare(explorer.mode, treemapChart)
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
        mouseClick(picker, 10, picker.height / 2)
        compare(explorer.mode, sunburstChart)
        compare(sunburst().center, documents)
        compare(explorer.selected, tile.node)
    }

    function test_stage_from_the_node_menu_recolours_the_segment() {
        explorer.zoom(MapFixture.nodeAt("Music"))
        waitForZoom()
        const album = MapFixture.nodeAt("Music/album.flac")
        verify(!MapFixture.isStaged("Music/album.flac"))
        compare(findChild(view, "childrenRows").model.countText, "1 item")
        const point = pointOf(album)
        verify(point !== null)
        compare(sunburst().segmentAt(point.x, point.y).category, "")
        mouseMove(sunburst(), point.x, point.y)
        mouseClick(sunburst(), point.x, point.y, Qt.RightButton)
        const menu = view.pane.menu
        verify(menu.opened, "the node menu opened")
        compare(menu.subject.node, album)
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
        compare(AppModel.window.hasAlert, false, AppModel.window.alertMessage)
        tryVerify(() => sunburst().segmentAt(point.x, point.y).category === "userSelected", 5000,
                  "the segment takes the staged colour")
        sunburst().hoverAt(point.x, point.y)
        compare(sunburst().tooltip.categoryLine, "In Cleanup tray")
        // Its row in the list takes the colour and the tray mark too.
        const rows = findChild(view, "childrenRows")
        compare(rows.model.nodeAt(0), album)
        compare(rows.model.data(rows.model.index(0, 0), 262), "userSelected") // category
        compare(rows.model.data(rows.model.index(0, 0), 263), true) // staged
        save("map-staged-light")
    }

    function inspectorButton(name) {
        return findChild(findChild(view, "inspector"), name)
    }

    // The row item of `node` in the children list.
    function rowOf(node) {
        const rows = findChild(view, "childrenRows")
        for (let row = 0; row < rows.count; ++row) {
            if (rows.model.nodeAt(row) === node)
                return rows.itemAtIndex(row)
        }
        return null
    }

    // A secondary click on a row opens that row's menu and leaves the selection where it was.
    function test_a_right_click_on_a_row_opens_its_menu_and_selects_nothing() {
        explorer.zoom(MapFixture.nodeAt("Documents"))
        waitForZoom()
        const rows = findChild(view, "childrenRows")
        const selected = rows.model.nodeAt(1)
        explorer.selected = selected
        const row = rows.itemAtIndex(0)
        mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
        const menu = findChild(view, "childMenu")
        tryVerify(() => menu.opened, 5000, "the row's menu opened")
        compare(menu.subject.node, rows.model.nodeAt(0))
        compare(explorer.selected, selected)
        menu.close()
        tryCompare(menu, "visible", false)
        explorer.selected = null
    }

    // Opens the children list's menu on the row of `node`, scrolled into view.
    function openRowMenu(node) {
        const rows = findChild(view, "childrenRows")
        let index = -1
        for (let row = 0; row < rows.count; ++row) {
            if (rows.model.nodeAt(row) === node)
                index = row
        }
        verify(index >= 0, "node " + node + " has a row")
        rows.positionViewAtIndex(index, ListView.Contain)
        const row = rows.itemAtIndex(index)
        mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
        const menu = findChild(view, "childMenu")
        tryVerify(() => menu.opened, 5000, "the row's menu opened")
        compare(menu.subject.node, node)
        return menu
    }

    // The menu's item titled `text`, or null.
    function menuItem(menu, text) {
        for (let index = 0; index < menu.count; ++index) {
            const item = menu.itemAt(index)
            if (item && item.text === text)
                return item
        }
        return null
    }

    // A menu left open while a scan of another folder lands: that tree numbers its nodes afresh, so the
    // menu's old number names another item there. The menu finds its item again by its path and stages
    // that, or, when the new tree does not hold it, closes and offers nothing.
    function test_a_menu_open_across_a_new_tree_acts_on_the_item_it_showed() {
        for (const item of [{ relative: "Documents/report.pdf", inNewTree: true },
                            { relative: "Music/album.flac", inNewTree: false }]) {
            AppModel.tray.unstageAll()
            explorer.zoom(MapFixture.nodeAt(item.relative.split("/")[0]))
            waitForZoom()
            const node = MapFixture.nodeAt(item.relative)
            const menu = openRowMenu(node)
            trees.clear()
            AppModel.scanFolder(MapFixture.home + "/Documents")
            trees.wait(60000) // fails the test when no tree arrives
            verify(MapFixture.nodeAt(item.relative) !== node, "the number names another item now")
            if (item.inNewTree) {
                verify(menu.opened, "the menu stays open on its item")
                compare(menu.subject.node, MapFixture.nodeAt(item.relative))
                compare(menu.subject.name, "report.pdf")
                const add = menuItem(menu, "Add to Cleanup")
                verify(add && add.visible)
                add.triggered()
                menu.close()
                tryVerify(() => MapFixture.isStaged(item.relative), 10000, "the item the menu showed was staged")
                compare(AppModel.tray.count, 1, "and nothing else")
            } else {
                tryVerify(() => !menu.visible, 5000, "the menu closed with its item gone")
                verify(!menu.subject.hasNode)
                verify(!menu.offersStaging, "nothing is left to stage")
            }
            tryVerify(() => MapFixture.ready, 60000)
            MapFixture.scan()
            tryVerify(() => MapFixture.ready && MapFixture.nodeAt("Documents") >= 0, 60000)
        }
        AppModel.tray.unstageAll()
    }

    // A folder holding one file, staged after the file: the tray's count and total stay as they were, yet
    // the inspector, the list and the chart show the folder staged at once. The file, now inside a staged
    // folder, says so instead of offering an "Add to Cleanup" that would add nothing.
    function test_a_folder_staged_in_place_of_its_only_file_shows_at_once() {
        MapFixture.makeManyFiles("Lone", 0)
        MapFixture.scan()
        tryVerify(() => MapFixture.ready && MapFixture.nodeAt("Lone/sized.bin") >= 0, 60000)
        AppModel.tray.unstageAll()
        const folder = MapFixture.nodeAt("Lone")
        const file = MapFixture.nodeAt("Lone/sized.bin")
        const inspector = findChild(view, "inspector")
        const add = inspectorButton("addToCleanup")
        explorer.showInspector = true
        explorer.zoom(folder)
        waitForZoom()
        explorer.selected = file
        tryVerify(() => add.visible, 10000, "the guard lets the file go")
        add.clicked()
        tryVerify(() => MapFixture.isStaged("Lone/sized.bin"), 10000)
        const total = AppModel.tray.totalBytes

        explorer.zoom(0)
        waitForZoom()
        explorer.selected = folder
        compare(inspector.model.title, "Lone")
        tryVerify(() => add.visible, 10000, "the guard lets the folder go")
        const point = pointOf(folder)
        add.clicked()
        tryVerify(() => MapFixture.isStaged("Lone"), 10000, "the folder was staged")
        verify(!MapFixture.isStaged("Lone/sized.bin"), "in place of its file")
        compare(AppModel.tray.count, 1)
        // The folder's own blocks count beside its file's.
        verify(AppModel.tray.totalBytes >= total, "the folder holds its file")
        compare(inspector.model.reclaimTitle, "In the Cleanup tray")
        verify(inspectorButton("removeFromCleanup").visible, "Remove from Cleanup shows")
        verify(!add.visible, "Add to Cleanup goes")
        verify(rowOf(folder).isStaged, "the row takes the tray mark")
        if (point !== null)
            compare(sunburst().segmentAt(point.x, point.y).category, "userSelected")
        save("map-folder-staged-light")

        // The file inside it: not staged itself, its folder takes it along.
        explorer.zoom(folder)
        waitForZoom()
        explorer.selected = file
        compare(inspector.model.reclaimTitle, "Reclaimable \u00B7 Your picks")
        verify(!inspectorButton("removeFromCleanup").visible)
        verify(!add.visible, "no Add to Cleanup that would add nothing")
        const note = inspectorButton("insideStaged")
        verify(note.visible)
        compare(inspector.model.insideStagedText, "Inside \u201CLone\u201D, which is in the Cleanup tray.")
        const menu = openRowMenu(file)
        verify(!menu.offersStaging)
        verify(menuItem(menu, "Inside a staged folder").visible, "the menu says why it offers no staging")
        save("map-inside-staged-folder-light")
        menu.close()
        tryCompare(menu, "visible", false)
        AppModel.tray.unstageAll()
        explorer.selected = null
    }

    // The inspector's buttons, its note and the row's tray mark follow the tray at once, both ways.
    function test_stage_from_the_inspector_swaps_its_buttons() {
        explorer.showInspector = true
        const inspector = findChild(view, "inspector")
        const add = inspectorButton("addToCleanup")
        const remove = inspectorButton("removeFromCleanup")
        explorer.zoom(MapFixture.nodeAt("Documents"))
        waitForZoom()
        const report = MapFixture.nodeAt("Documents/report.pdf")
        explorer.selected = report
        compare(inspector.model.title, "report.pdf")
        tryVerify(() => add.visible, 10000, "the guard lets it go")
        verify(!remove.visible)

        add.clicked()
        tryVerify(() => MapFixture.isStaged("Documents/report.pdf"), 10000, "the report was staged")
        verify(remove.visible, "Remove from Cleanup shows once it is staged")
        verify(!add.visible, "Add to Cleanup goes once it is staged")
        compare(inspector.model.reclaimTitle, "In the Cleanup tray")
        verify(rowOf(report).isStaged, "the row takes the tray mark")

        remove.clicked()
        verify(!MapFixture.isStaged("Documents/report.pdf"))
        verify(add.visible, "Add to Cleanup comes back")
        verify(!remove.visible)
        verify(!rowOf(report).isStaged, "the row loses the tray mark")
        explorer.selected = null
    }

    // Stages only `relative`, a file of the test's own, so that the cleanup moves nothing another test reads.
    function stageOnly(relative) {
        AppModel.tray.unstageAll()
        AppModel.staging.stagePaths([MapFixture.home + "/" + relative], "Map")
        tryVerify(() => MapFixture.isStaged(relative), 10000, relative + " was staged")
    }

    // A folder of the test's own, scanned.
    function scannedFolder(relative) {
        MapFixture.makeManyFiles(relative, 1)
        MapFixture.scan()
        tryVerify(() => MapFixture.ready && MapFixture.nodeAt(relative + "/sized.bin") >= 0, 60000)
        return MapFixture.nodeAt(relative)
    }

    function test_cleanup_hides_what_moved_and_sizes_drop() {
        const folder = scannedFolder("Cleaned")
        const moved = MapFixture.nodeAt("Cleaned/sized.bin")
        stageOnly("Cleaned/sized.bin")
        explorer.zoom(folder)
        waitForZoom()
        const point = pointOf(moved)
        verify(point !== null)
        const rootBefore = MapFixture.shownSize(0)
        const folderBefore = MapFixture.shownSize(folder)
        explorer.showInspector = true
        explorer.selected = moved
        tryVerify(() => inspectorButton("removeFromCleanup").visible, 5000)
        MapFixture.cleanUp()
        tryVerify(() => !MapFixture.exists("Cleaned/sized.bin"), 20000, "the file went to the Trash")
        tryVerify(() => MapFixture.ready, 20000)
        tryVerify(() => MapFixture.shownSize(moved) === 0, 5000)
        verify(MapFixture.shownSize(folder) < folderBefore)
        verify(MapFixture.shownSize(0) < rootBefore)
        compare(explorer.center, folder, "the centre stays where it was")
        compare(pointOf(moved), null, "no segment is left for the file")
        compare(explorer.centerSizeText, ViewText.bytes(MapFixture.shownSize(folder)))
        compare(findChild(view, "childrenRows").count, MapFixture.visibleChildCount(folder))
        // The file left the tree shown and the selection went with it, as after a rescan: the inspector
        // describes the centre, which stays.
        compare(explorer.selected, undefined)
        compare(explorer.inspected, folder)
        compare(findChild(view, "inspector").model.title, "Cleaned")
        verify(!inspectorButton("removeFromCleanup").visible)
    }

    // A cleanup that skips everything still empties the tray: no row keeps the tray mark and the
    // inspector offers no "Remove from Cleanup".
    function test_a_cleanup_that_moves_nothing_leaves_no_tray_marks() {
        const folder = scannedFolder("Skipped")
        const skipped = MapFixture.nodeAt("Skipped/sized.bin")
        AppModel.tray.unstageAll()
        explorer.showInspector = true
        explorer.zoom(folder)
        waitForZoom()
        explorer.selected = skipped
        tryVerify(() => inspectorButton("addToCleanup").visible, 10000)
        inspectorButton("addToCleanup").clicked()
        tryVerify(() => MapFixture.isStaged("Skipped/sized.bin"), 10000)
        verify(rowOf(skipped).isStaged)
        // Gone before the move: the cleanup skips it.
        MapFixture.remove("Skipped/sized.bin")
        MapFixture.cleanUp()
        tryVerify(() => MapFixture.ready && !MapFixture.isStaged("Skipped/sized.bin"), 20000)
        verify(!rowOf(skipped).isStaged, "the row loses the tray mark")
        verify(!inspectorButton("removeFromCleanup").visible, "no Remove from Cleanup for what left the tray")
        explorer.selected = null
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
        explorer.mode = treemapChart
        tryVerify(() => view.pane.chart.tileCount > 0)
        explorer.mode = sunburstChart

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
