import QtQuick
import QtQuick.Layouts
import QtTest
import Spacehound
import SpacehoundTest

// The shared components over real data, in light and dark; the gallery pictures go to build/view-gallery.
TestCase {
    id: test
    name: "Components"
    when: windowShown
    visible: true
    width: 760
    height: 900

    // The model behind the gallery's tabs, and whether it takes what the user picks.
    property int pickedTab: 0
    property bool acceptsPicks: true
    readonly property string longName: "A".repeat(400) + "\u00e9\ufffd" + "B".repeat(598)

    Rectangle {
        id: page
        width: 760
        height: gallery.implicitHeight + 40
        color: AppPalette.pageBackground

        GridLayout {
            id: gallery
            x: 20
            y: 20
            width: 720
            columns: 2
            columnSpacing: 20
            rowSpacing: 16

            PageHeader {
                id: header
                title: "Overview"
                subtitle: "What fills your disk, and what you can safely clean up."
                Layout.columnSpan: 2
                Layout.fillWidth: true
                ProminentButtonStyle {
                    text: "Scan Home Folder"
                }
            }
            Card {
                id: card
                padding: 16
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Text {
                    text: "Reclaimable"
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.callout
                    font.weight: Font.DemiBold
                }
                CountingBytes {
                    id: counting
                    bytes: 1499.5
                    Layout.topMargin: 4
                }
                SizeBar {
                    id: sizeBar
                    fraction: 0.5
                    color: AppPalette.categoryFills["caches"]
                    barHeight: 6
                    Layout.fillWidth: true
                    Layout.topMargin: 10
                }
                SizeBar {
                    id: emptyBar
                    fraction: -1
                    barHeight: 6
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                }
            }
            StatTile {
                id: tile
                title: "Free space"
                symbol: "internaldrive"
                value: "1,234.5 GB"
                detail: "of 2 TB on Disk"
                tint: AppPalette.accent
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
            }
            StatTile {
                id: longTile
                title: "Largest folder"
                symbol: "folder"
                value: "Quite a long figure that cannot fit"
                Layout.fillWidth: true
            }
            Card {
                padding: 14
                Layout.columnSpan: 2
                Layout.fillWidth: true
                RowLayout {
                    spacing: 10
                    Repeater {
                        model: ["caches", "logs", "developer", "oldDownloads", "duplicates", "appLeftovers",
                            "iosBackups", "mailAttachments", "trash", "userSelected"]
                        CategoryIcon {
                            required property string modelData
                            category: modelData
                            size: 26
                        }
                    }
                }
            }
            Card {
                padding: 14
                Layout.columnSpan: 2
                Layout.fillWidth: true
                RowLayout {
                    spacing: 10
                    CategoryDot {
                        size: 10
                        color: AppPalette.categoryFills["duplicates"]
                    }
                    CategoryIcon {
                        id: replacedIcon
                        category: "caches"
                        symbol: "sparkles"
                        size: 26
                    }
                    FileIcon {
                        id: folderIcon
                        path: ViewTest.galleryFolder
                        size: 22
                    }
                    FileIcon {
                        id: fileIcon
                        path: "/nonexistent/report.pdf"
                        size: 22
                    }
                    StagedBadge {
                        id: badge
                        text: "2.3 GB"
                    }
                    StagedButtonStyle {
                        id: stagedButton
                        text: "2.3 GB staged"
                        symbol: "tray.full"
                    }
                }
            }
            SegmentedTabs {
                id: tabs
                currentIndex: test.pickedTab
                onActivated: (index) => { if (test.acceptsPicks) test.pickedTab = index }
                tabs: [{ title: "Cleanups", symbol: "clock.arrow.circlepath" }, { title: "Snapshots", symbol: "" }]
            }
            FlowLayout {
                id: flow
                spacing: 8
                rowSpacing: 6
                Layout.fillWidth: true
                Repeater {
                    model: ["Caches", "Developer files", "Old downloads & files", "Duplicates", "Mail attachments"]
                    StagedBadge {
                        required property string modelData
                        text: modelData
                    }
                }
            }
            FieldGuideCard {
                id: guideCard
                match: ViewText.fieldGuideCard(ViewTest.homeFolder + "/.cache/pip/http/wheels")
                Layout.fillWidth: true
            }
            EmptyState {
                id: empty
                symbol: "camera.metering.matrix"
                title: "No snapshots"
                message: "Save one now and another later to see which folders grew in between."
                Layout.columnSpan: 2
                Layout.fillWidth: true
                ProminentButtonStyle {
                    text: "Save Snapshot"
                }
            }
            PageHeader {
                id: longHeader
                title: test.longName
                Layout.columnSpan: 2
                Layout.fillWidth: true
            }
        }
    }

    function grab(item, file) {
        let saved = false
        item.grabToImage(function (result) {
            saved = result.saveToFile(ViewTest.galleryFolder + "/" + file)
        })
        tryVerify(() => saved, 5000, "saved " + file)
    }

    function test_gallery_in_light_and_dark() {
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            compare(AppPalette.isDark, appearance === "dark")
            grab(page, "components-" + appearance + ".png")
        }
        ViewTest.setAppearance("light")
    }

    function test_colours_follow_the_appearance() {
        ViewTest.setAppearance("dark")
        compare(AppPalette.cardBackground, "#10172a")
        compare(badge.color, "#d6f23a")
        ViewTest.setAppearance("highContrastLight")
        compare(AppPalette.stagedText, "#435600")
        compare(AppPalette.categoryTexts["userSelected"], "#435600")
        ViewTest.setAppearance("light")
        compare(AppPalette.cardBackground, "#ffffff")
        compare(AppPalette.textsOnCategory["developer"], "#ffffff")
    }

    function test_byte_figures() {
        compare(counting.parts.value, "1.5")
        compare(counting.parts.unit, "KB")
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
        compare(sizeBar.children[1].width, sizeBar.width / 2)
        compare(emptyBar.children[1].width, 6)
    }

    function test_symbols_have_glyphs() {
        for (const name of Symbols.names)
            verify(Symbols.fontHasGlyph(name), name)
        compare(Symbols.glyph("no.such.symbol"), Symbols.glyph(""))
        verify(Symbols.fontHasGlyph("no.such.symbol"))
    }

    function test_file_icons_are_looked_up_once_per_type() {
        tryCompare(folderIcon, "status", Image.Ready)
        tryCompare(fileIcon, "status", Image.Ready)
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
        verify(guideCard.visible)
        compare(guideCard.match.subtitle, "Inside pip")
        compare(guideCard.match.regrowthSymbol, "arrow.down.circle")
        compare(ViewText.fieldGuideCard("/"), undefined)
        compare(ViewText.fieldGuideShortNote("/"), "")
    }

    function test_flow_layout_wraps_chips() {
        verify(flow.implicitHeight > flow.children[0].height)
        const last = flow.children[flow.children.length - 2]
        verify(last.x + last.width <= flow.width)
    }

    function test_long_names_are_cut_with_an_ellipsis() {
        verify(longHeader.children[0].children[0].truncated)
        verify(longHeader.width <= gallery.width)
        verify(longTile.width <= gallery.width)
    }

    // The tabs show what their model holds: after picks, a change made elsewhere and a pick the model
    // refuses.
    function test_tabs_follow_their_model_after_picks() {
        compare(tabs.currentIndex, 0)
        mouseClick(tabs, tabs.width - 10, tabs.height / 2)
        compare(test.pickedTab, 1)
        compare(tabs.currentIndex, 1)
        test.pickedTab = 0
        compare(tabs.currentIndex, 0)
        mouseClick(tabs, tabs.width - 10, tabs.height / 2)
        test.pickedTab = 0
        compare(tabs.currentIndex, 0)
        test.acceptsPicks = false
        mouseClick(tabs, tabs.width - 10, tabs.height / 2)
        compare(tabs.currentIndex, 0)
        test.acceptsPicks = true
    }
}
