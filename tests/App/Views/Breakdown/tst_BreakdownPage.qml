import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The breakdown page over the real app model, a fixture home and fixture system places: it measures by
// itself when it comes into view, shows the step while it measures, then the summary, the groups with
// their rows and, once the home folder has been scanned, what it cannot see. Pictures go to the gallery.
TestCase {
    id: test
    name: "BreakdownPage"
    when: windowShown
    visible: true
    width: 1000
    height: 1400

    readonly property BreakdownPresenter presenter: breakdown.presenter

    Rectangle {
        id: page
        anchors.fill: parent
        color: AppPalette.pageBackground

        BreakdownPage {
            id: breakdown
            anchors.fill: parent
            presenter: BreakdownPresenter {
                app: AppModel
            }
        }
    }

    function child(name) {
        const found = findChild(breakdown, name)
        verify(found !== null, "the page has " + name)
        return found
    }

    function save(name) {
        waitForRendering(page)
        grabImage(page).save(ViewTest.galleryFolder + "/" + name + ".png")
    }

    // Runs first (tests run by name): coming into view without a report measures, and shows the step.
    function test_a_the_page_measures_when_it_comes_into_view() {
        verify(presenter.isMeasuring || presenter.hasReport, "the page started a measurement")
        if (presenter.isMeasuring) {
            verify(child("measuring").visible)
            verify(presenter.stepText.endsWith("\u2026"))
            verify(!child("measureAgain").enabled, "Measure Again waits for the measurement")
        }
        tryVerify(() => BreakdownFixture.idle && presenter.hasReport, 60000, "the breakdown was measured")
        verify(!child("measuring").visible)
        verify(child("measureAgain").enabled)
        compare(child("headline").text, "40 GB used of 100 GB")
    }

    function test_b_groups_rows_and_the_home_scan_card() {
        tryVerify(() => BreakdownFixture.idle && presenter.hasReport, 60000)
        verify(presenter.showsHomeScanCard, "the home folder was not scanned yet")
        verify(!child("unseenCard").visible)
        verify(child("scanHome").visible)
        const system = child("group-macos")
        compare(system.title, "The system")
        const operating = findChild(system, "item-macos-system")
        verify(operating !== null, "the operating system has a row")
        compare(operating.title, "Operating system")
        const size = findChild(operating, "size").text
        verify(size !== "\u2014" && size.length > 0, "the fixture's /usr was measured: " + size)
        verify(child("group-shared") !== null)
        // What holds nothing has no row: the fixture has no /boot and no apps, so no such row or group.
        compare(findChild(system, "item-macos-startup"), null)
        compare(findChild(breakdown, "group-apps"), null)
        save("breakdown-before-home-scan")
    }

    function test_c_after_a_home_scan_the_unseen_card_explains_the_rest() {
        tryVerify(() => BreakdownFixture.idle && presenter.hasReport, 60000)
        child("scanHome").clicked()
        verify(presenter.isScanning)
        verify(!child("measureAgain").enabled, "Measure Again waits for the scan")
        tryVerify(() => BreakdownFixture.idle && !presenter.showsHomeScanCard, 60000,
                  "the breakdown measured again after the scan")
        verify(child("unseenCard").visible)
        verify(child("unaccounted").text !== "\u2014", "the disk's blocks in use are reckoned against the rows")
        verify(findChild(breakdown, "unseen-system") !== null)
        verify(findChild(breakdown, "unseen-changes") !== null)
        compare(findChild(breakdown, "unseen-access"), null, "every folder is open on Linux")
        verify(findChild(breakdown, "unseen-reserve") !== null, "the volume's reserve is named")
        verify(presenter.footnote.startsWith("Spacehound can account for "))
        // The bar's pieces add up to the headline's used figure, and with the free space to the disk.
        let pieces = 0
        for (const segment of presenter.barSegments)
            pieces += segment.bytes
        compare(pieces, presenter.used)
        compare(child("headline").text, "40 GB used of 100 GB")
    }

    function test_d_the_legend_highlights_a_piece_of_the_bar() {
        tryVerify(() => BreakdownFixture.idle && presenter.hasReport, 60000)
        const bar = child("bar")
        const free = child("legend-free")
        mouseMove(free, free.width / 2, free.height / 2)
        tryCompare(presenter, "highlighted", "free")
        compare(bar.highlighted, "free")
        presenter.enterLegendEntry("macos")
        presenter.leaveLegendEntry("free")
        compare(presenter.highlighted, "macos", "moving straight on keeps the new entry")
        mouseMove(page, 1, 1)
        presenter.leaveLegendEntry("macos")
        compare(bar.highlighted, "")
    }

    // Every swatch of the legend (the five groups, "Can't see", the free space) reads apart from the
    // others on its card, light and dark.
    function test_d_the_legend_swatches_are_told_apart() {
        tryVerify(() => BreakdownFixture.idle && presenter.hasReport, 60000)
        BreakdownFixture.addApplication()
        presenter.measure()
        tryVerify(() => BreakdownFixture.idle && presenter.hasReport && presenter.legend.count === 7, 60000,
                  "the applications are a group of their own")
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            for (let first = 0; first < presenter.legend.count; ++first) {
                for (let second = first + 1; second < presenter.legend.count; ++second) {
                    const a = ViewTest.row(presenter.legend, first)
                    const b = ViewTest.row(presenter.legend, second)
                    const apart = ViewTest.difference(a.fill, b.fill, AppPalette.cardBackground)
                    verify(apart >= 10, `${appearance}: ${a.key} and ${b.key} differ by ${apart.toFixed(1)}`)
                }
            }
        }
        ViewTest.setAppearance("light")
    }

    function test_e_a_row_with_parts_expands() {
        tryVerify(() => BreakdownFixture.idle && presenter.hasReport, 60000)
        let found = null
        for (const group of ["macos", "apps", "your-files", "library", "shared"]) {
            const section = findChild(breakdown, "group-" + group)
            for (let index = 0; section !== null && index < section.items.count && found === null; ++index) {
                const row = findChild(section, "item-" + ViewTest.row(section.items, index).key)
                if (row !== null && row.parts.length > 0)
                    found = row
            }
        }
        verify(found !== null, "some row has parts")
        const expand = findChild(found, "expand")
        verify(expand.visible)
        compare(expand.Accessible.name, "Show what's inside")
        verify(!findChild(found, "parts").visible)
        expand.clicked()
        compare(expand.Accessible.name, "Hide what's inside")
        verify(findChild(found, "parts").visible)
        expand.clicked()
        compare(expand.Accessible.name, "Show what's inside")
        verify(!findChild(found, "parts").visible)

        // The chevron turns on its way open, and at once when the desktop asks for less motion.
        const chevron = expand.contentItem
        expand.clicked()
        verify(chevron.rotation < 90, "the chevron turns")
        tryCompare(chevron, "rotation", 90)
        expand.clicked()
        tryCompare(chevron, "rotation", 0)
        AppPalette.reduceMotion = true
        expand.clicked()
        compare(chevron.rotation, 90)
        expand.clicked()
        compare(chevron.rotation, 0)
        AppPalette.reduceMotion = false
    }

    // The keyboard reaches a row's button that shows it in the file manager, which shows while the row
    // has the focus, as it does under the pointer, also on a row with nothing to expand.
    function test_e_the_reveal_button_is_reached_by_tab() {
        tryVerify(() => BreakdownFixture.idle && presenter.hasReport, 60000)
        mouseMove(page, 1, 1)
        let row = null
        const findRow = () => {
            for (const group of ["macos", "apps", "your-files", "library", "shared"]) {
                const section = findChild(breakdown, "group-" + group)
                for (let index = 0; section !== null && index < section.items.count && row === null; ++index) {
                    const candidate = findChild(section, "item-" + ViewTest.row(section.items, index).key)
                    if (candidate !== null && candidate.exists && candidate.parts.length === 0)
                        row = candidate
                }
            }
            return row !== null
        }
        // Whether an item is there comes from the disk a moment after the report.
        tryVerify(findRow, 5000, "some row shows an item without parts")
        const reveal = findChild(row, "reveal")
        compare(reveal.opacity, 0, "hidden while neither the pointer nor the keyboard is on the row")
        breakdown.flickable.forceActiveFocus(Qt.TabFocusReason)
        for (let step = 0; step < 300 && !reveal.activeFocus; ++step)
            keyClick(Qt.Key_Tab)
        verify(reveal.activeFocus, "Tab reached the row's button")
        compare(reveal.opacity, 1)
        keyClick(Qt.Key_Tab)
        verify(!reveal.activeFocus)
        compare(reveal.opacity, 0)
        mouseMove(row, row.width / 2, 10)
        tryCompare(reveal, "opacity", 1)
        mouseMove(page, 1, 1)
        tryCompare(reveal, "opacity", 0)
    }

    // Each section ends above the next, and each row inside its section's card.
    function verifyStacked(pageItem) {
        let below = 0
        for (const group of ["macos", "apps", "your-files", "library", "shared"]) {
            const section = findChild(pageItem, "group-" + group)
            if (section === null || !section.visible)
                continue
            const top = section.mapToItem(pageItem, 0, 0).y
            verify(top >= below - 0.5, group + " starts below the section before it: " + top + " < " + below)
            below = top + section.height
            for (let index = 0; index < section.items.count; ++index) {
                const row = findChild(section, "item-" + ViewTest.row(section.items, index).key)
                const bottom = row.mapToItem(pageItem, 0, row.height).y
                verify(bottom <= below + 0.5, row.objectName + " ends inside its section: " + bottom + " > " + below)
                verify(row.height >= row.implicitHeight - 0.5, row.objectName + " has the height it needs")
                const divider = findChild(row, "divider")
                compare(divider.visible, index < section.items.count - 1, "a divider after every row but the last")
                if (divider.visible) {
                    const line = divider.mapToItem(row, 0, 0)
                    verify(line.y >= 0 && line.y + divider.height <= row.height + 0.5, row.objectName
                           + "'s divider lies at its foot: " + line.y + " of " + row.height)
                    compare(line.x, 16)
                }
            }
        }
        // The reasons of what the page cannot see stand one below the other, each as tall as it needs.
        const unseen = findChild(pageItem, "unseenCard")
        if (unseen === null || !unseen.visible)
            return
        const reasons = ["system", "changes", "access", "reserve"].map(key => findChild(unseen, "unseen-" + key))
                                                                 .filter(reason => reason !== null)
        verify(reasons.length > 1, "the card names its reasons")
        const top = (reason) => reason.mapToItem(pageItem, 0, 0).y
        reasons.sort((a, b) => top(a) - top(b))
        for (let index = 0; index < reasons.length; ++index) {
            const reason = reasons[index]
            verify(reason.height >= reason.implicitHeight - 0.5, reason.objectName + " has the height it needs")
            if (index > 0) {
                const above = reasons[index - 1]
                verify(top(reason) >= top(above) + above.height - 0.5, reason.objectName + " starts below "
                       + above.objectName + ": " + top(reason) + " < " + (top(above) + above.height))
            }
        }
    }

    // The window makes a page when it is shown, so the page may come into view over a finished report.
    function test_f_a_page_made_over_a_report_stacks_its_sections() {
        tryVerify(() => BreakdownFixture.idle && presenter.hasReport, 60000)
        verifyStacked(breakdown)
        // The pointer over an entry when the page went away never left it: the new page has no highlight.
        presenter.enterLegendEntry("macos")
        const made = createTemporaryObject(laterPage, page)
        verify(made !== null)
        waitForRendering(made)
        tryVerify(() => findChild(made, "group-macos") !== null)
        waitForRendering(made)
        verify(findChild(made, "unseenCard").visible, "the home folder was scanned before, so the card is there")
        verifyStacked(made)
        compare(presenter.highlighted, "")
    }

    Component {
        id: laterPage

        BreakdownPage {
            anchors.fill: parent
            presenter: test.presenter
        }
    }

    // A note badge takes its tone's colour in each appearance, not the one it was first drawn in.
    function test_f_note_badges_follow_the_appearance() {
        tryVerify(() => BreakdownFixture.idle && presenter.hasReport, 60000)
        let badge = null
        let note = null
        for (const group of ["macos", "apps", "your-files", "library", "shared"]) {
            const section = findChild(breakdown, "group-" + group)
            for (let index = 0; section !== null && index < section.items.count && badge === null; ++index) {
                const row = findChild(section, "item-" + ViewTest.row(section.items, index).key)
                if (row !== null && row.notes.length > 0) {
                    note = row.notes[0]
                    badge = findChild(row, "badge-" + note.text)
                }
            }
        }
        verify(badge !== null, "some row has a note badge")
        for (const appearance of ["dark", "light"]) {
            ViewTest.setAppearance(appearance)
            verify(Qt.colorEqual(badge.tone, AppPalette.toneColors[note.tone]), appearance + ": " + badge.tone)
        }
    }

    function test_g_gallery() {
        tryVerify(() => BreakdownFixture.idle && presenter.hasReport, 60000)
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            save("breakdown-" + appearance)
        }
        ViewTest.setAppearance("light")
    }
}
