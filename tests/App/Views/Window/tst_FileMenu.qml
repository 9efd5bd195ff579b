import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The context menu of a file or folder row.
TestCase {
    id: test
    name: "FileMenu"
    when: windowShown
    visible: true
    width: 400
    height: 300

    property int staged: 0

    Component {
        id: menuComponent
        FileMenu {}
    }

    Component {
        id: menuWithItemsAboveComponent
        FileMenu {
            leadingItems: [
                SymbolMenuItem {
                    text: "installer.bin"
                    enabled: false
                },
                SymbolMenuItem {
                    text: "Zoom In"
                    symbol: "plus.magnifyingglass"
                }
            ]
        }
    }

    SignalSpy {
        id: previewChanges
        target: QuickLookState
        signalName: "pathChanged"
    }

    function titles(menu) {
        const shown = []
        for (let i = 0; i < menu.count; ++i) {
            const item = menu.itemAt(i)
            if (item.visible && item.text !== undefined)
                shown.push(item.text)
        }
        return shown
    }

    function separatorShown(menu) {
        for (let i = 0; i < menu.count; ++i)
            if (menu.itemAt(i).text === undefined && menu.itemAt(i).visible)
                return true
        return false
    }

    function test_staging_is_offered_only_with_an_action_where_the_page_allows_it_data() {
        return [
            { tag: "both", canStage: true, action: true, offered: true },
            { tag: "no action", canStage: true, action: false, offered: false },
            { tag: "not allowed", canStage: false, action: true, offered: false },
        ]
    }

    function test_staging_is_offered_only_with_an_action_where_the_page_allows_it(data) {
        const menu = createTemporaryObject(menuComponent, test, {
            path: WindowTest.path("Downloads/installer.bin"),
            canStage: data.canStage,
            stageAction: data.action ? () => { ++test.staged } : null
        })
        menu.popup()
        const expected = ["Show in File Manager", "Preview", "Copy Path"]
        if (data.offered)
            expected.push("Add to Cleanup")
        compare(titles(menu), expected)
        compare(separatorShown(menu), data.offered)
        if (data.offered) {
            const before = test.staged
            menu.itemAt(menu.count - 1).triggered()
            compare(test.staged, before + 1)
        }
        menu.close()
    }

    // A menu that never showed had all its rows at its top when it opened, one row tall, so the pointer
    // resting at its corner hovered the last row, which then showed highlighted at the bottom.
    function test_a_menu_opens_with_its_rows_in_place_data() {
        return [
            { tag: "file menu", component: menuComponent,
              rows: ["Show in File Manager", "Preview", "Copy Path", "Add to Cleanup"] },
            { tag: "items above", component: menuWithItemsAboveComponent,
              rows: ["installer.bin", "Zoom In", "Show in File Manager", "Preview", "Copy Path", "Add to Cleanup"] },
        ]
    }

    function test_a_menu_opens_with_its_rows_in_place(data) {
        const menu = createTemporaryObject(data.component, test, { canStage: true, stageAction: () => {} })
        menu.openFor(WindowTest.path("Downloads/installer.bin"))
        // Checked before the next frame, when the pointer is looked at.
        let bottom = 0
        for (let index = 0; index < menu.count; ++index) {
            const row = menu.itemAt(index)
            if (!row.visible)
                continue
            verify(row.y >= bottom, `row ${index} at ${row.y} lies below the one before, which ends at ${bottom}`)
            bottom = row.y + row.height
        }
        verify(menu.height >= bottom, `the menu (${menu.height}) holds its rows (${bottom})`)
        compare(titles(menu), data.rows)
        menu.close()
    }

    function test_quick_look_and_copy_path() {
        QuickLookState.close()
        const path = WindowTest.path("Documents/notes.txt")
        const menu = createTemporaryObject(menuComponent, test, { path: path })
        previewChanges.clear()
        menu.itemAt(1).triggered()
        compare(previewChanges.count, 1)
        compare(QuickLookState.path, path)
        // The same file again changes nothing.
        menu.itemAt(1).triggered()
        compare(previewChanges.count, 1)
        QuickLookState.close()
        compare(previewChanges.count, 2)

        // A path with spaces goes on the clipboard as itself, not as a URL.
        menu.path = WindowTest.path("Archive with spaces/a b.txt")
        menu.itemAt(2).triggered()
        compare(WindowTest.clipboardText(), WindowTest.home + "/Archive with spaces/a b.txt")
    }
}
