import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The four painted charts over real data: a scanned home-like folder (the map charts through explorers
// of their own, with its colouring), and the startup disk's volume. Each is grabbed in light and dark
// into the gallery, for a person to look at.
TestCase {
    id: test
    name: "Charts"
    when: windowShown
    visible: true
    width: 1100
    height: 560

    SpaceExplorer {
        id: sunburstExplorer
        app: ChartFixture.app
    }
    SpaceExplorer {
        id: treemapExplorer
        app: ChartFixture.app
    }

    Rectangle {
        id: page
        anchors.fill: parent
        color: AppPalette.pageBackground

        SunburstChart {
            id: sunburst
            x: 10; y: 10; width: 520; height: 420
            explorer: sunburstExplorer
        }
        TreemapChart {
            id: treemap
            x: 540; y: 10; width: 550; height: 420
            explorer: treemapExplorer
        }
        DiskBreakdownModel {
            id: breakdown
            volume: ChartFixture.rootVolume
            // Shares of the real disk, so every category shows.
            readonly property double disk: ChartFixture.rootVolume.totalCapacity
            categoryBytes: ({ "developer": disk * 0.08, "caches": disk * 0.05, "logs": disk * 0.015,
                              "trash": disk * 0.03 })
        }
        DiskUsageRing {
            id: ring
            x: 10; y: 440; width: 110; height: 110
            slices: breakdown.slices
            bracketed: breakdown.categoryIds
            thickness: 14
            bracketWidth: 6
            bracketGap: 3
        }
        DiskBar {
            id: bar
            x: 140; y: 480; width: 950; height: 22
            segments: ChartFixture.barSegments
            capacity: ChartFixture.rootBytes * 1.4
            used: ChartFixture.rootBytes
        }
    }

    Component {
        id: ringComponent
        DiskUsageRing {
            width: 110
            height: 110
        }
    }

    SignalSpy {
        id: transitions
        target: sunburst
        signalName: "transitionStarted"
    }

    function initTestCase() {
        ChartFixture.scan()
        tryVerify(() => ChartFixture.ready, 60000, "the fixture home was scanned and analysed")
    }

    function save(item, name) {
        const image = grabImage(item)
        image.save(ViewTest.galleryFolder + "/" + name + ".png") // throws when it cannot write
    }

    function test_sunburst_rings_and_hits() {
        verify(sunburst.segmentCount > 5)
        compare(sunburst.centerSize, ChartFixture.rootBytes)
        compare(sunburst.segmentAt(sunburst.width / 2, sunburst.height / 2), null) // the hole
        // Straight above the centre, on the first ring: the largest child, from twelve o'clock.
        const top = sunburst.segmentAt(sunburst.width / 2, sunburst.height / 2 - 70)
        verify(top !== null)
        compare(top.depth, 1)
        compare(top.name, "Projects")
        compare(sunburst.segmentAt(2, 2), null) // outside the rings
    }

    // A new tree comes before its colouring: until the explorer has coloured it, the old tree's colouring
    // is drawn on none of its nodes.
    function test_a_colouring_of_another_tree_is_not_drawn() {
        const above = () => sunburst.segmentAt(sunburst.width / 2, sunburst.height / 2 - 70)
        ChartFixture.stageAsTrash("Projects", true)
        tryVerify(() => above().category === "trash", 10000, "the staged folder takes the Trash colour")
        let atTheNewTree = null
        const record = () => {
            if (atTheNewTree === null)
                atTheNewTree = above().category
        }
        sunburstExplorer.treeChanged.connect(record)
        const scans = ChartFixture.scansFinished
        ChartFixture.scan()
        tryVerify(() => ChartFixture.scansFinished > scans, 20000, "the folder was scanned again")
        sunburstExplorer.treeChanged.disconnect(record)
        compare(atTheNewTree, "")
        compare(above().category, "trash", "once coloured, the new tree is drawn in its colours")
        ChartFixture.stageAsTrash("Projects", false)
        tryVerify(() => above().category === "", 10000)
    }

    function test_rescan_starts_over_at_the_root() {
        sunburstExplorer.zoom(ChartFixture.nodeAt("Videos"))
        sunburst.progress = 1
        sunburstExplorer.selected = ChartFixture.nodeAt("Videos/clip.mov")
        treemapExplorer.zoom(ChartFixture.nodeAt("Documents"))
        const scans = ChartFixture.scansFinished
        ChartFixture.scan()
        tryVerify(() => ChartFixture.scansFinished > scans, 20000, "the folder was scanned again")
        compare(sunburst.center, 0)
        compare(sunburst.selected, undefined)
        compare(treemap.center, 0)
        compare(sunburst.centerSize, ChartFixture.rootBytes)
    }

    function test_sunburst_zoom_in_and_out() {
        const videos = ChartFixture.nodeAt("Videos")
        transitions.clear()
        sunburstExplorer.zoom(videos)
        compare(sunburst.transition, "zoomIn")
        compare(sunburst.progress, 0)
        compare(transitions.count, 1)
        compare(sunburst.segmentAt(sunburst.width / 2, sunburst.height / 2 - 70), null, "no hits while moving")
        sunburst.progress = 1
        compare(sunburst.segmentCount, 2)
        sunburstExplorer.zoom(0)
        compare(sunburst.transition, "zoomOut")
        sunburst.progress = 1
    }

    function test_treemap_tiles() {
        verify(treemap.tileCount > 5)
        const first = treemap.tileAt(5, 5)
        verify(first !== null)
        compare(first.name, "Projects")
        compare(first.depth, 1, "the header strip of a framed folder finds the folder")
        compare(treemap.tileAt(-5, 5), null)
        const staged = ChartFixture.nodeAt("Downloads/old-installer.zip")
        verify(staged > 0)
    }

    function test_ring_and_bar() {
        verify(breakdown.slices.length >= 3)
        compare(breakdown.slices[breakdown.slices.length - 1].id, "free")
        compare(breakdown.categoryIds[0], "developer")
        const piece = bar.pieceAt(3, 10)
        verify(piece !== null)
        verify(piece.tooltip.indexOf(": ") > 0, piece.tooltip)
    }

    // A screen reader meets the ring as one chart holding an element per slice in order, named by its
    // label with its detail as the value: also a slice of nothing or less, which draws no arc; none
    // without slices.
    function test_the_ring_names_its_slices_to_screen_readers() {
        const drawn = { id: "caches", label: "Caches", value: 5e9, color: "red", detail: "5 GB" }
        const empty = { id: "logs", label: "Logs", value: 0, color: "blue", detail: "Zero KB" }
        const negative = { id: "odd", label: "Odd", value: -3, color: "green", detail: "nothing" }
        const cases = [breakdown.slices, [drawn, empty, negative, drawn], []]
        for (const slices of cases) {
            const made = createTemporaryObject(ringComponent, page, { slices: slices })
            compare(made.Accessible.role, Accessible.Chart)
            compare(made.Accessible.name, "Disk usage chart")
            const elements = findChild(made, "sliceElements")
            compare(elements.count, slices.length)
            for (let index = 0; index < slices.length; ++index) {
                const element = elements.itemAt(index)
                compare(element.Accessible.name, slices[index].label)
                compare(element.Accessible.description, slices[index].detail)
            }
        }
    }

    function test_gallery() {
        sunburstExplorer.selected = ChartFixture.nodeAt("Projects")
        sunburstExplorer.hovered = ChartFixture.nodeAt("Music")
        treemapExplorer.selected = ChartFixture.nodeAt("Videos/holiday.mp4")
        ring.highlighted = ""
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            waitForRendering(page)
            save(page, "charts-" + appearance)
        }
        // Inside Documents the tiles are large enough for labels: the 255-byte name is cut with an
        // ellipsis and the name that is not UTF-8 shows a replacement character.
        treemapExplorer.zoom(ChartFixture.nodeAt("Documents"))
        verify(treemap.tileCount > 3)
        waitForRendering(treemap)
        save(treemap, "treemap-documents-" + "dark")
        treemapExplorer.zoom(0)
        ViewTest.setAppearance("light")
    }
}
