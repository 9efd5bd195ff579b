import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The shared components over real data, in light and dark. Their pictures are made apart from the tests:
// `cmake --build build --target view-gallery`.
TestCase {
    id: test
    name: "Components"
    when: windowShown
    visible: true
    width: 760
    height: 900

    ComponentGallery {
        id: page
        homeFolder: ViewTest.homeFolder
    }

    function test_colours_follow_the_appearance() {
        ViewTest.setAppearance("dark")
        verify(AppPalette.isDark)
        compare(AppPalette.cardBackground, "#10172a")
        compare(page.badge.color, "#d6f23a")
        ViewTest.setAppearance("highContrastLight")
        compare(AppPalette.stagedText, "#435600")
        compare(AppPalette.categoryTexts["userSelected"], "#435600")
        ViewTest.setAppearance("light")
        verify(!AppPalette.isDark)
        compare(AppPalette.cardBackground, "#ffffff")
        compare(AppPalette.textsOnCategory["developer"], "#ffffff")
    }

    function test_byte_figures() {
        compare(page.counting.parts.value, "1.5")
        compare(page.counting.parts.unit, "KB")
        compare(ViewText.byteParts(-5).text, "0 bytes")
        compare(ViewText.byteParts(NaN).text, "0 bytes")
        compare(ViewText.byteParts(1).text, "1 byte")
    }

    function test_count_up_reaches_its_value() {
        const counter = createTemporaryObject(countUp, page, { bytes: 5e9 })
        verify(counter.shown < 5e9)
        tryCompare(counter, "shown", 5e9, 3000)
        counter.reduceMotion = true
        counter.bytes = 7e9
        compare(counter.shown, 7e9)
        // A figure made while the desktop asks for less motion shows its value as soon as it counts.
        AppPalette.reduceMotion = true
        const still = createTemporaryObject(countUp, page, { bytes: 3e9 })
        tryVerify(() => still.started)
        compare(still.shown, 3e9)
        AppPalette.reduceMotion = false
    }

    Component {
        id: countUp
        CountUpBytes {}
    }

    function test_size_bars() {
        compare(page.sizeBar.children[1].width, page.sizeBar.width / 2)
        compare(page.emptyBar.children[1].width, 6)
    }

    function test_symbols_have_glyphs() {
        for (const name of Symbols.names)
            verify(Symbols.fontHasGlyph(name), name)
        compare(Symbols.glyph("no.such.symbol"), Symbols.glyph(""))
        verify(Symbols.fontHasGlyph("no.such.symbol"))
    }

    function test_file_icons_are_looked_up_once_per_type() {
        tryCompare(page.folderIcon, "status", Image.Ready)
        tryCompare(page.fileIcon, "status", Image.Ready)
        const before = IconCache.themeLookups
        const again = createTemporaryObject(fileIconComponent, page, { path: "/elsewhere/other.pdf", size: 22 })
        tryCompare(again, "status", Image.Ready)
        compare(IconCache.themeLookups, before)
        verify(again.implicitWidth > 0)
        // No path yet, no picture: nothing is looked up.
        const empty = createTemporaryObject(fileIconComponent, page, { path: "", size: 64 })
        compare(empty.status, Image.Null)
        compare(IconCache.themeLookups, before)
    }

    Component {
        id: fileIconComponent
        FileIcon {}
    }

    // One icon on a plain square of its own, so that a picture holds nothing but the icon.
    Component {
        id: iconTile
        Rectangle {
            property alias path: tileIcon.path
            readonly property alias status: tileIcon.status
            width: 32
            height: 32
            color: "white"
            FileIcon {
                id: tileIcon
                size: 32
            }
        }
    }

    // Whether a path is a folder is asked by its exact bytes, so a folder named in any script or in bytes
    // that are not UTF-8 gets the folder icon, and a file beside them does not.
    function test_folders_of_any_name_get_the_folder_icon() {
        let slot = 0
        const shown = path => {
            const tile = createTemporaryObject(iconTile, page, { path: path, x: 40 * slot++ })
            tryCompare(tile, "status", Image.Ready)
            waitForRendering(tile)
            return grabImage(tile)
        }
        const folder = shown(IconFolders.plainFolder)
        verify(!folder.equals(shown(IconFolders.file)), "a file's icon differs from a folder's")
        const odd = IconFolders.oddFolders
        for (let index = 0; index < odd.length; ++index)
            verify(shown(odd[index]).equals(folder), "the folder icon for odd folder " + index)
    }

    Component {
        id: disabledAction
        Rectangle {
            readonly property Item button: action
            z: 10
            width: 200
            height: 60
            color: AppPalette.pageBackground
            ProminentButtonStyle {
                id: action
                x: 10
                y: 10
                text: "Uninstall\u2026"
                tint: AppPalette.destructive
                enabled: false
            }
        }
    }

    // A disabled main action fades with its title: on a dark page a white title at full strength would
    // make it read as enabled.
    function test_a_disabled_main_action_fades_its_title_too() {
        ViewTest.setAppearance("dark")
        const backdrop = createTemporaryObject(disabledAction, page)
        const button = backdrop.button
        waitForRendering(backdrop)
        // The backdrop as drawn, for the button's own opacity shows only over what lies under it.
        const image = grabImage(backdrop)
        ViewTest.setAppearance("light")
        let brightest = 0
        for (let y = button.y; y < button.y + button.height; ++y) {
            for (let x = button.x; x < button.x + button.width; ++x) {
                const colour = image.pixel(x, y)
                brightest = Math.max(brightest, colour.r + colour.g + colour.b)
            }
        }
        verify(brightest < 2, "the brightest pixel of a disabled action: " + brightest)
    }

    function test_field_guide_card() {
        verify(page.guideCard.visible)
        compare(page.guideCard.match.subtitle, "Inside pip")
        compare(page.guideCard.match.regrowthSymbol, "arrow.down.circle")
        compare(ViewText.fieldGuideCard("/"), undefined)
        compare(ViewText.fieldGuideShortNote("/"), "")
        // The regrowth symbol takes its tone's colour in each appearance, not the one it was first drawn in.
        for (const appearance of ["dark", "light"]) {
            ViewTest.setAppearance(appearance)
            verify(Qt.colorEqual(page.guideCard.tone, AppPalette.toneColors[page.guideCard.match.regrowthTone]),
                   appearance + ": " + page.guideCard.tone)
        }
    }

    function test_flow_layout_wraps_chips() {
        verify(page.flow.implicitHeight > page.flow.children[0].height)
        const last = page.flow.children[page.flow.children.length - 2]
        verify(last.x + last.width <= page.flow.width)
    }

    function test_long_names_are_cut_with_an_ellipsis() {
        verify(page.longHeader.children[0].children[0].truncated)
        verify(page.longHeader.width <= page.gallery.width)
        verify(page.longTile.width <= page.gallery.width)
    }

    // The tabs show what their model holds: after picks, a change made elsewhere and a pick the model
    // refuses.
    function test_tabs_follow_their_model_after_picks() {
        const tabs = page.tabs
        compare(tabs.currentIndex, 0)
        mouseClick(tabs, tabs.width - 10, tabs.height / 2)
        compare(page.pickedTab, 1)
        compare(tabs.currentIndex, 1)
        page.pickedTab = 0
        compare(tabs.currentIndex, 0)
        mouseClick(tabs, tabs.width - 10, tabs.height / 2)
        page.pickedTab = 0
        compare(tabs.currentIndex, 0)
        page.acceptsPicks = false
        mouseClick(tabs, tabs.width - 10, tabs.height / 2)
        compare(tabs.currentIndex, 0)
        page.acceptsPicks = true
    }
}
