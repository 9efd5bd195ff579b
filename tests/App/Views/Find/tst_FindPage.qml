import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The find page over the real app model and a scanned home: its states, searching as the person types,
// the focus the find command asks for, the kind, size and date filters, the table's order, its rows'
// menus and staging, the cap on listed results, and bad input (a very long query, one of spaces, a
// filter combination that admits nothing, a file deleted after the search, a new scan under an open
// menu). Pictures go to the gallery.
TestCase {
    id: test
    name: "FindPage"
    when: windowShown
    visible: true
    width: 1100
    height: 760

    readonly property FindPresenter presenter: findPage.presenter
    readonly property var reports: ["Videos/report-talk.mov", "Documents/report-2024.pdf",
        "Pictures/report-chart.png", "Documents/report-draft.txt"]

    SignalSpy {
        id: answers
        target: AppModel.find
        signalName: "answered"
    }
    SignalSpy {
        id: trees
        target: AppModel.scan
        signalName: "treeChanged"
    }

    Rectangle {
        id: background
        anchors.fill: parent
        color: AppPalette.pageBackground

        FindPage {
            id: findPage
            anchors.fill: parent
            presenter: FindPresenter {
                app: AppModel
            }
        }
    }

    function item(name) {
        const found = findChild(findPage, name)
        verify(found !== null, name)
        return found
    }

    function save(name) {
        waitForRendering(background)
        grabImage(background).save(ViewTest.galleryFolder + "/" + name + ".png")
    }

    function rows() {
        return item("resultRows")
    }

    function row(index) {
        rows().positionViewAtIndex(index, ListView.Contain)
        const found = rows().itemAtIndex(index)
        verify(found !== null, "row " + index)
        return found
    }

    function shownNames() {
        const names = []
        for (let index = 0; index < presenter.results.count; ++index)
            names.push(row(index).name)
        return names
    }

    // Types `text` into the field one key at a time, as a person does, and waits for its answer. Each key
    // replaces the search of the key before, whose answer is never applied, so the first answer after the
    // last key is the answer to the whole text.
    function type(text) {
        item("searchField").forceActiveFocus()
        for (const letter of text.slice(0, -1))
            keyClick(letter)
        answers.clear()
        keyClick(text.slice(-1))
        compare(item("searchField").text, text)
        answers.wait(30000)
    }

    // Sets the query and waits for its answer.
    function search(text) {
        answers.clear()
        presenter.text = text
        answers.wait(30000)
    }

    // The item of `menu` with this object name or title.
    function menuItem(menu, name) {
        for (let index = 0; index < menu.count; ++index) {
            if (menu.itemAt(index).objectName === name || menu.itemAt(index).text === name)
                return menu.itemAt(index)
        }
        fail("no menu item " + name)
    }

    function chip(kind) {
        return item("chip-" + kind)
    }

    function initTestCase() {
        // Before any scan: an invitation to scan, whatever the query.
        compare(presenter.content, FindPresenter.Content.scanFirst)
        verify(item("scanFirst").visible)
        compare(presenter.subtitle, "Search everything Spacehound scanned, instantly.")
        verify(item("searchField").activeFocus, "the field has the keyboard when the page opens")
        save("find-scan-first")
        // Pressed from the keyboard, the button goes away with the invitation: the field takes the keys.
        item("scanHomeButton").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        verify(item("searchField").activeFocus, "the field has the keyboard once the scan starts")
        tryVerify(() => FindFixture.ready, 60000, "the home was scanned and analysed")
        verify(item("searchField").activeFocus, "and keeps it")
        compare(presenter.content, FindPresenter.Content.typeToSearch)
        verify(item("typeToSearch").visible)
        verify(/^Searching [0-9,]+ files and [0-9,]+ folders in Home folder$/.test(presenter.subtitle),
               presenter.subtitle)
        save("find-type-to-search")
    }

    function init() {
        AppModel.window.dismissAlert()
        AppModel.tray.unstageAll()
        presenter.clearText()
        AppModel.find.kinds = []
        presenter.sizeIndex = 0
        presenter.dateIndex = 0
        presenter.pageShown()
        tryCompare(presenter, "content", FindPresenter.Content.typeToSearch)
    }

    function test_typing_searches_as_you_type_and_clearing_goes_back() {
        verify(!item("clearButton").visible)
        item("searchField").forceActiveFocus()
        keyClick("r")
        verify(item("clearButton").visible, "shown from the first letter")
        keyClick(Qt.Key_Backspace)
        verify(!item("clearButton").visible, "hidden again with the field empty")
        type("report")
        tryCompare(presenter, "content", FindPresenter.Content.results)
        // Only the last query's answer is shown, largest first.
        compare(shownNames(), ["report-talk.mov", "report-2024.pdf", "report-chart.png", "report-draft.txt"])
        verify(/^4 matches \u00B7 (<1|[0-9]+) ms$/.test(item("statusText").text), item("statusText").text)
        // The Name column has room for every name: none is cut once the row is laid out for its name (a
        // row that showed another match before lays itself out anew before it is drawn).
        for (let index = 0; index < presenter.results.count; ++index) {
            const name = findChild(row(index), "nameText")
            tryVerify(() => !name.truncated, 5000, name.text)
        }
        save("find-results")

        // Return searches the same query again; the clear button empties the field and keeps its focus.
        keyClick(Qt.Key_Return)
        tryCompare(presenter.results, "count", 4)
        mouseClick(item("clearButton"))
        compare(item("searchField").text, "")
        verify(!item("clearButton").visible)
        tryCompare(presenter, "content", FindPresenter.Content.typeToSearch)
        verify(item("searchField").activeFocus)
    }

    function test_the_find_command_puts_the_cursor_in_the_field() {
        type("report")
        tryCompare(presenter, "content", FindPresenter.Content.results)
        rows().forceActiveFocus()
        verify(!item("searchField").activeFocus)
        AppModel.find.requestFocus()
        verify(item("searchField").activeFocus)
    }

    function test_filters_narrow_the_results() {
        search("report")
        compare(presenter.results.count, 4)
        // One kind: only its files; a second kind adds its own.
        mouseClick(chip("image"))
        verify(chip("image").on)
        tryCompare(presenter.results, "count", 1)
        compare(shownNames(), ["report-chart.png"])
        mouseClick(chip("video"))
        tryCompare(presenter.results, "count", 2)
        save("find-filtered")
        mouseClick(chip("image"))
        mouseClick(chip("video"))
        verify(!chip("image").on)
        tryCompare(presenter.results, "count", 4)

        const cases = [
            { size: 1, date: 0, names: ["report-talk.mov"] }, // over 10 MB
            { size: 0, date: 4, names: ["report-2024.pdf"] }, // older than a year
            { size: 0, date: 1, names: ["report-chart.png", "report-draft.txt"] }, // past week
            { size: 0, date: 2, names: ["report-chart.png", "report-draft.txt"] }, // past month
            { size: 0, date: 3, names: ["report-talk.mov", "report-chart.png", "report-draft.txt"] },
            { size: 2, date: 0, names: [] }, // over 100 MB
        ]
        for (const c of cases) {
            presenter.sizeIndex = c.size
            presenter.dateIndex = c.date
            compare(item("sizePicker").currentIndex, c.size)
            compare(item("datePicker").currentIndex, c.date)
            tryVerify(() => JSON.stringify(shownNames()) === JSON.stringify(c.names), 10000,
                      JSON.stringify(c) + " shows " + JSON.stringify(shownNames()))
        }
        // A combination that admits nothing is the "No matches" state.
        verify(item("noMatches").visible)
        presenter.sizeIndex = 0

        // Filters alone are a query; without text and filters the page asks for one again.
        presenter.clearText()
        mouseClick(chip("image"))
        tryCompare(presenter, "content", FindPresenter.Content.results)
        compare(shownNames(), ["report-chart.png"])
        mouseClick(chip("image"))
        tryCompare(presenter, "content", FindPresenter.Content.typeToSearch)
    }

    function test_the_table_sorts_by_its_columns() {
        search("report")
        const cases = [
            { header: "Name", names: ["report-2024.pdf", "report-chart.png", "report-draft.txt", "report-talk.mov"] },
            { header: "Name", names: ["report-talk.mov", "report-draft.txt", "report-chart.png", "report-2024.pdf"] },
            { header: "Size", names: ["report-draft.txt", "report-chart.png", "report-2024.pdf", "report-talk.mov"] },
            // The kind first, then the size clicked before it.
            { header: "Kind", names: ["report-draft.txt", "report-2024.pdf", "report-chart.png", "report-talk.mov"] },
            { header: "Modified", names: ["report-2024.pdf", "report-talk.mov", "report-chart.png", "report-draft.txt"] },
            { header: "Where", names: ["report-2024.pdf", "report-draft.txt", "report-chart.png", "report-talk.mov"] },
        ]
        for (const c of cases) {
            mouseClick(item("header-" + c.header))
            compare(shownNames(), c.names, c.header)
        }
        verify(findChild(item("header-Where"), "sortIndicator").visible)
        verify(!findChild(item("header-Name"), "sortIndicator").visible)
        // A new answer keeps the order; a new visit goes back to the search's order.
        presenter.search()
        tryCompare(presenter.results, "count", 4)
        compare(shownNames(), cases[cases.length - 1].names)
        presenter.pageShown()
        compare(shownNames(), ["report-talk.mov", "report-2024.pdf", "report-chart.png", "report-draft.txt"])
    }

    function test_rows_are_selected_and_staged_from_the_bar_and_the_menus() {
        search("report")
        verify(!item("addSelectedButton").visible)
        mouseClick(row(0))
        mouseClick(row(1), 10, 10, Qt.LeftButton, Qt.ControlModifier)
        compare(presenter.selectedCount, 2)
        compare(item("addSelectedButton").text, "Add 2 to Cleanup")
        mouseClick(item("addSelectedButton"))
        tryVerify(() => FindFixture.stagedFrom(reports[0]) === "Find" && FindFixture.stagedFrom(reports[1]) === "Find", 30000)
        compare(presenter.selectedCount, 2, "the selection stays")
        verify(findChild(row(0), "stagedMark").visible)
        verify(!findChild(row(2), "stagedMark").visible)
        save("find-staged")

        // The menu of a selected row acts on the whole selection.
        mouseClick(row(0), 10, 10, Qt.RightButton)
        const several = item("severalMenu")
        tryVerify(() => several.opened, 20000)
        compare(several.itemAt(1).text, "Add 2 to Cleanup")
        several.close()
        // The menu of one row offers staging only while it is not staged.
        mouseClick(row(2), 10, 10, Qt.RightButton)
        const single = item("singleMenu")
        tryVerify(() => single.opened, 20000)
        compare(presenter.menuCount, 1)
        verify(single.offersStaging)
        single.close()
        mouseClick(row(2))
        mouseClick(row(2), 10, 10, Qt.RightButton)
        tryVerify(() => single.opened, 20000)
        verify(menuItem(single, "Add to Cleanup").visible)
        menuItem(single, "Add to Cleanup").triggered()
        single.close()
        tryVerify(() => FindFixture.stagedFrom(reports[2]) === "Find", 30000)
        mouseClick(row(2), 10, 10, Qt.RightButton)
        tryVerify(() => single.opened, 20000)
        verify(!single.offersStaging)
        single.close()

        // Shift extends the selection with the arrow keys.
        mouseClick(row(0))
        rows().forceActiveFocus()
        keyClick(Qt.Key_Down, Qt.ShiftModifier)
        keyClick(Qt.Key_Down, Qt.ShiftModifier)
        compare(presenter.selectedCount, 3)
    }

    // A match inside a staged folder already goes to the Trash with it: its menu says so, as the map's does,
    // in place of an "Add to Cleanup" that would add nothing and say nothing.
    function test_a_match_inside_a_staged_folder_says_so_in_its_menu() {
        search("Notes")
        const folderRow = shownNames().indexOf("Notes")
        verify(folderRow >= 0, shownNames())
        mouseClick(row(folderRow))
        mouseClick(item("addSelectedButton"))
        tryVerify(() => FindFixture.stagedFrom("Notes") === "Find", 30000)

        search("memo-599")
        compare(shownNames(), ["memo-599.txt"])
        mouseClick(row(0), 10, 10, Qt.RightButton)
        const single = item("singleMenu")
        tryVerify(() => single.opened, 20000)
        verify(!single.offersStaging, "no silent Add to Cleanup inside a staged folder")
        const inside = menuItem(single, "insideStaged")
        verify(inside.visible)
        compare(inside.text, "Inside a staged folder")
        save("find-inside-staged-folder")
        single.close()
        verify(!FindFixture.isStaged("Notes/memo-599.txt"))

        // Once the folder leaves the tray, the file can be staged on its own again.
        AppModel.tray.unstageAll()
        mouseClick(row(0), 10, 10, Qt.RightButton)
        tryVerify(() => single.opened, 20000)
        verify(single.offersStaging)
        verify(!menuItem(single, "insideStaged").visible)
        single.close()
    }

    function test_the_table_lists_at_most_five_hundred_matches() {
        search("memo")
        tryCompare(presenter.results, "count", 500)
        verify(/^Top 500 of 600 matches \u00B7 /.test(item("statusText").text), item("statusText").text)
        // Scrolled to the end, the next letter's answer is read from its first row, each row showing its
        // own match.
        rows().positionViewAtEnd()
        verify(!rows().atYBeginning)
        search("memo-5")
        verify(presenter.results.count > 100, presenter.results.count)
        verify(rows().atYBeginning, "the new answer shows from its first row")
        const model = rows().model
        for (let index = 0; index < presenter.results.count; index += 10)
            compare(row(index).name, model.data(model.index(index, 0), Qt.UserRole + 1))
    }

    function test_bad_input_gives_a_state_and_no_stale_rows() {
        search("report")
        compare(presenter.results.count, 4)
        // A thousand letters: no match, and the rows of the last query are gone.
        search("x".repeat(1000))
        tryCompare(presenter, "content", FindPresenter.Content.noMatches)
        compare(presenter.results.count, 0)
        // Only spaces: a query that names nothing, so every item is a match, largest first.
        search("   ")
        tryCompare(presenter, "content", FindPresenter.Content.results)
        verify(/^Top 500 of /.test(item("statusText").text), item("statusText").text)

        // A file deleted by hand after the search is refused when staged, with the reason.
        search("lost")
        compare(shownNames(), ["lost-page.txt"])
        FindFixture.remove("Documents/lost-page.txt")
        mouseClick(row(0))
        mouseClick(item("addSelectedButton"))
        tryVerify(() => AppModel.window.hasAlert, 30000)
        compare(AppModel.window.alertTitle, "\u201Clost-page.txt\u201D can't be cleaned up")
        compare(AppModel.window.alertMessage, "This item no longer exists.")
        AppModel.window.dismissAlert()

        // A new scan: the selection made in the old tree goes, with the menu open on it, and the query
        // runs on the new one.
        search("report")
        mouseClick(row(0))
        compare(presenter.selectedCount, 1)
        mouseClick(row(0), 10, 10, Qt.RightButton)
        const single = item("singleMenu")
        tryVerify(() => single.opened, 20000)
        trees.clear()
        FindFixture.scan()
        trees.wait(60000)
        tryVerify(() => !single.visible, 5000, "the menu of a row of the old tree closed")
        tryVerify(() => FindFixture.ready, 60000)
        compare(presenter.selectedCount, 0)
        tryCompare(presenter.results, "count", 4)
        compare(shownNames(), ["report-talk.mov", "report-2024.pdf", "report-chart.png", "report-draft.txt"])
    }
}
