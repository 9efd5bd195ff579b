import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The applications page over the real app model on the fixture: the list by size with its totals and
// filter, the detail pane with its support files and the uninstall into the tray, the usage card of an
// application that runs and then quits, the leftovers tab, the updates tab over a local feed server and
// the login items tab switching an autostart entry. Pictures go to the gallery.
TestCase {
    id: test
    name: "ApplicationsPage"
    when: windowShown
    visible: true
    width: 1180
    height: 760

    readonly property ApplicationsPresenter presenter: appsPage.presenter

    Rectangle {
        id: page
        anchors.fill: parent
        color: AppPalette.pageBackground

        ApplicationsPage {
            id: appsPage
            anchors.fill: parent
            presenter: ApplicationsPresenter {
                app: AppModel
            }
        }
    }

    function initTestCase() {
        tryVerify(() => presenter.apps.count > 0 && !AppModel.apps.isLoading, 60000,
                  "the applications were read and measured")
    }

    function init() {
        presenter.tabIndex = 0
        tryVerify(() => appsPage.tabItem && appsPage.tabItem.list !== undefined, 5000)
        presenter.filter = ""
        AppsFixture.unstageAll()
    }

    function cleanup() {
        AppsFixture.quitEditor()
    }

    function find(name, parent) {
        const found = findChild(parent ?? appsPage, name)
        verify(found, name)
        return found
    }

    function save(name) {
        waitForRendering(page)
        grabImage(page).save(ViewTest.galleryFolder + "/" + name + ".png")
    }

    function rows(model, role) {
        const values = []
        for (let row = 0; row < model.count; ++row)
            values.push(ViewTest.row(model, row)[role])
        return values
    }

    function pathOf(name) {
        for (let row = 0; row < presenter.apps.count; ++row) {
            if (ViewTest.row(presenter.apps, row).name === name)
                return ViewTest.row(presenter.apps, row).path
        }
        fail("no application " + name)
    }

    function select(name) {
        const tab = appsPage.tabItem
        const row = rows(presenter.apps, "name").indexOf(name)
        verify(row >= 0, name)
        tab.list.positionViewAtIndex(row, ListView.Contain)
        waitForRendering(tab.list)
        const item = tab.list.itemAtIndex(row)
        mouseClick(item)
        tryCompare(presenter.detail, "name", name)
        tryVerify(() => tab.detailPane && tab.detailPane.detail !== undefined, 5000)
        return tab.detailPane
    }

    function test_a_the_list_sorts_by_total_and_filters_by_name() {
        // Editor (bundle and three support files) before Viewer (a bigger bundle, no support files) before
        // the Flatpak, Broken, Notes and Silent; the link to Viewer's folder is read through, but measured as
        // the link it is. The Flatpak's garbled metadata gives its identifier as its name and no version;
        // the bundles whose Info.plist is damaged or missing are left out.
        compare(rows(presenter.apps, "name"),
                ["Editor", "Viewer", "org.example.Garbled", "Broken", "Notes", "Silent", "Linked"])
        verify(presenter.subtitle.startsWith("7 apps using "), presenter.subtitle)
        verify(presenter.subtitle.endsWith(", including their support files"), presenter.subtitle)
        const sizes = rows(presenter.apps, "sizeText")
        verify(sizes.every(size => size.length > 0), sizes)
        compare(rows(presenter.apps, "caption"), ["3.0", "2.0", "", "1.0", "4.0", "1.0", "2.0"])
        compare(rows(presenter.apps, "isApple"), [false, false, false, false, true, false, false])

        // Typing filters by name, whatever the case; an identifier or a path finds nothing.
        const tab = appsPage.tabItem
        select("Editor")
        tab.filterField.forceActiveFocus()
        keyClick("v")
        keyClick("I")
        compare(presenter.filter, "vI")
        compare(rows(presenter.apps, "name"), ["Viewer"])
        presenter.filter = "com.example"
        compare(presenter.apps.count, 0)
        compare(tab.detailPane.detail.name, "Editor", "the hidden selection keeps its detail")
        save("applications-filter-empty-light")

        // Another tab and back: the filter starts empty, the selection stays.
        presenter.tabIndex = 1
        presenter.tabIndex = 0
        tryVerify(() => appsPage.tabItem.filterField !== undefined, 5000)
        compare(appsPage.tabItem.filterField.text, "")
        compare(presenter.apps.count, 7)
        compare(presenter.selectedRow, 0)
        compare(appsPage.tabItem.detailPane.detail.name, "Editor")

        // The arrow keys move the selection.
        appsPage.tabItem.list.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(presenter.detail.name, "Viewer")
        keyClick(Qt.Key_Up)
        compare(presenter.detail.name, "Editor")
    }

    function test_b_the_detail_lists_support_files_and_uninstall_stages_the_checked_ones() {
        const pane = select("Editor")
        compare(find("detailSubtitle", pane).text, "Version 3.0 · com.example.Editor")
        const files = presenter.detail.supportFiles
        compare(files.count, 3)
        // Largest first, each with its size; the launch agent starts unchecked.
        compare(rows(files, "name"), ["com.example.Editor", "com.example.Editor", "com.example.Editor.helper.plist"])
        compare(rows(files, "place"), ["Caches", "Application Support", "Launch Agents"])
        verify(rows(files, "sizeText").every(size => size.length > 0))
        compare(rows(files, "checked"), [true, true, false])
        compare(presenter.detail.supportCountText, "3 items")
        verify(presenter.detail.canUninstall)
        save("applications-detail-light")

        // Unchecking the cache leaves the support folder; the bundle goes in as the user's choice.
        const cache = ViewTest.row(files, 0).path
        const support = ViewTest.row(files, 1).path
        const agent = ViewTest.row(files, 2).path
        presenter.detail.toggle(cache)
        compare(ViewTest.row(files, 0).checked, false)
        mouseClick(find("uninstallButton", pane))
        tryCompare(AppModel.tray, "count", 2, 30000)
        compare(AppsFixture.stagedAs(pathOf("Editor")), "Applications/userSelected")
        compare(AppsFixture.stagedAs(support), "Applications/appLeftovers")
        compare(AppsFixture.stagedAs(cache), "")
        compare(AppsFixture.stagedAs(agent), "")

        // Showing another application and coming back resets the check boxes.
        select("Viewer")
        compare(presenter.detail.hasSupportFiles, false)
        compare(presenter.detail.supportCountText, "0 items")
        select("Editor")
        compare(rows(presenter.detail.supportFiles, "checked"), [true, true, false])
    }

    // An application that comes with the system, and a Flatpak without a data folder (it has nothing that
    // could go to the Trash), show the lock with the reason instead of an "Uninstall…" that could be pressed.
    function test_c_applications_that_cannot_go_are_refused_with_the_reason_data() {
        return [
            { tag: "the system's", name: "Notes", reason: "Notes comes with the system and is protected." },
            { tag: "a Flatpak without data", name: "org.example.Garbled",
              reason: "org.example.Garbled is a Flatpak app with no data folder to move to the Trash. The app "
                      + "itself is removed with the software centre or \u201Cflatpak uninstall org.example.Garbled\u201D." },
        ]
    }

    function test_c_applications_that_cannot_go_are_refused_with_the_reason(data) {
        const pane = select(data.name)
        compare(presenter.detail.blockReason, data.reason)
        verify(!find("uninstallButton", pane).enabled)
        verify(find("revealButton", pane).enabled)
        verify(find("blockReason", pane).visible)
        verify(!find("uninstallNote", pane).visible)
        const section = AppModel.window.section
        mouseClick(find("uninstallButton", pane))
        compare(AppModel.tray.count, 0)
        compare(AppModel.window.section, section, "nothing asked for a review")
    }

    function test_d_a_running_application_shows_its_usage_and_cannot_be_uninstalled() {
        const pane = select("Editor")
        AppsFixture.startEditor()
        verify(AppsFixture.editorRuns)
        tryVerify(() => presenter.detail.usageVisible, 30000, "the editor is seen running")
        compare(presenter.detail.blockReason, "Editor is open. Quit it first, then uninstall.")
        verify(!find("uninstallButton", pane).enabled)
        const card = find("usageCard", pane)
        tryVerify(() => card.visible, 5000)
        compare(presenter.detail.usageHeading, "While Editor runs")
        tryVerify(() => presenter.detail.hasCharts, 30000, "two readings make the charts")
        verify(/^\d+% CPU · .+ memory$/.test(presenter.detail.latestReading), presenter.detail.latestReading)
        save("applications-running-light")

        // It quits while its chart is shown: the card goes and uninstalling is allowed again.
        AppsFixture.quitEditor()
        tryVerify(() => !presenter.detail.usageVisible, 30000, "the editor is seen gone")
        tryCompare(presenter.detail, "blockReason", "")
        verify(find("uninstallButton", pane).enabled)
    }

    function test_e_the_leftovers_tab_lists_and_stages_orphans() {
        presenter.tabIndex = 1
        tryVerify(() => appsPage.tabItem && appsPage.tabItem.list !== undefined, 5000)
        const leftovers = presenter.leftovers
        compare(leftovers.rows.count, 2)
        compare(rows(leftovers.rows, "name"), ["com.gone.tool", "com.gone.small.plist"])
        verify(leftovers.header.startsWith("Support files from 2 apps that aren't installed anymore · "),
               leftovers.header)
        verify(leftovers.header.endsWith(". Check that you don't use them before cleaning up."))
        compare(leftovers.buttonText, "Add 0 to Cleanup")
        verify(!find("stageButton").enabled)

        leftovers.toggle(ViewTest.row(leftovers.rows, 0).path)
        leftovers.toggle(ViewTest.row(leftovers.rows, 1).path)
        compare(leftovers.buttonText, "Add 2 to Cleanup")
        mouseClick(find("stageButton"))
        compare(leftovers.buttonText, "Add 0 to Cleanup", "staging empties the selection at once")
        tryVerify(() => rows(leftovers.rows, "staged").every(staged => staged), 30000)
        compare(rows(leftovers.rows, "checked"), [true, true])
        compare(AppsFixture.stagedAs(ViewTest.row(leftovers.rows, 0).path), "Applications/appLeftovers")
        save("applications-leftovers-light")

        // A staged row's check box unstages exactly that path.
        leftovers.toggle(ViewTest.row(leftovers.rows, 0).path)
        tryCompare(AppModel.tray, "count", 1)
        compare(rows(leftovers.rows, "staged"), [false, true])
        compare(rows(leftovers.rows, "checked"), [false, true])
    }

    function test_f_the_updates_tab_checks_the_feeds_once() {
        presenter.tabIndex = 2
        tryVerify(() => appsPage.tabItem && appsPage.tabItem.list !== undefined, 5000)
        const updates = presenter.updates
        tryVerify(() => !updates.isChecking && updates.canCheckAgain, 60000, "the feeds were read")
        // Apple's application is left out; the update available comes first. A feed that is not XML and one
        // whose server never answers (given up at the 15 s time-out) say "Couldn't check" and why.
        compare(rows(updates.rows, "name"), ["Editor", "Linked", "Viewer", "Broken", "org.example.Garbled", "Silent"])
        compare(rows(updates.rows, "updateState"), [AppsModel.UpdateState.available, AppsModel.UpdateState.upToDate,
                                                    AppsModel.UpdateState.upToDate, AppsModel.UpdateState.failed,
                                                    AppsModel.UpdateState.updatedByManager, AppsModel.UpdateState.failed])
        compare(rows(updates.rows, "statusText"), ["Version 3.1 available", "Up to date", "Up to date", "Couldn't check",
                                                   "Updated by Flatpak", "Couldn't check"])
        compare(ViewTest.row(updates.rows, 0).versionLine, "Installed 3.0")
        compare(ViewTest.row(updates.rows, 3).tooltip, "The update feed couldn't be read.")
        verify(ViewTest.row(updates.rows, 5).tooltip.includes("timed out"), ViewTest.row(updates.rows, 5).tooltip)
        save("applications-updates-light")

        // Leaving and coming back checks nothing; "Check Again" checks every row again.
        presenter.tabIndex = 0
        presenter.tabIndex = 2
        tryVerify(() => appsPage.tabItem && appsPage.tabItem.list !== undefined, 5000)
        verify(!updates.isChecking)
        mouseClick(find("checkAgain"))
        verify(updates.isChecking)
        verify(!updates.canCheckAgain)
        tryVerify(() => !updates.isChecking, 60000)
        compare(ViewTest.row(updates.rows, 0).statusText, "Version 3.1 available")
    }

    function test_g_the_login_items_tab_switches_an_autostart_entry() {
        presenter.tabIndex = 3
        tryVerify(() => appsPage.tabItem && appsPage.tabItem.list !== undefined, 5000)
        const items = presenter.loginItems
        tryCompare(items.rows, "count", 2)
        compare(rows(items.rows, "label"), ["Agent", "Indexer"])
        compare(rows(items.rows, "isOn"), [true, true])
        compare(ViewTest.row(items.rows, 0).detail, "agent · Runs at login")
        verify(items.canSwitch)
        // The switch is drawn without its title, in the accent colour while on.
        const toggle = find("enabledSwitch")
        compare(toggle.width, toggle.indicator.width)
        compare(toggle.indicator.color, AppPalette.accent)
        save("applications-login-items-light")

        // Off writes the user's entry and shows once the entries are read again.
        items.setEnabled(ViewTest.row(items.rows, 0).plistPath, false)
        tryVerify(() => ViewTest.row(items.rows, 0).isOn === false, 30000)
        verify(AppsFixture.userAutostart("agent.desktop").includes("Hidden=true"))
        items.setEnabled(ViewTest.row(items.rows, 0).plistPath, true)
        tryVerify(() => ViewTest.row(items.rows, 0).isOn === true, 30000)

        // A switch that fails raises the page's alert and leaves the row as it was.
        AppsFixture.breakAutostart(true)
        items.setEnabled(ViewTest.row(items.rows, 1).plistPath, false)
        tryVerify(() => presenter.hasLaunchItemError, 30000)
        verify(find("loginItemAlert").shown)
        compare(ViewTest.row(items.rows, 1).isOn, true)
        presenter.dismissLaunchItemError()
        verify(!presenter.hasLaunchItemError)
        AppsFixture.breakAutostart(false)
    }

    function test_h_pictures_light_and_dark() {
        select("Editor")
        AppsFixture.startEditor()
        tryVerify(() => presenter.detail.usageVisible && presenter.detail.hasCharts, 30000)
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            save("applications-" + appearance)
        }
        select("org.example.Garbled")
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            save("applications-flatpak-without-data-" + appearance)
        }
        ViewTest.setAppearance("light")
    }
}
