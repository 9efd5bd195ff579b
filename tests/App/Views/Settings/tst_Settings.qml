import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The settings window's content over the real app model and a scanned fixture home: every control stores
// its setting at once where the next start of the program reads it, and the setting takes effect (the
// appearance at once, a rule threshold at the next analysis, an excluded folder at the next scan). Pictures
// of each tab, light and dark, go to the gallery.
TestCase {
    id: test
    name: "Settings"
    when: windowShown
    visible: true
    width: 600
    height: 720

    readonly property SettingsPresenter presenter: settings.presenter

    Rectangle {
        id: page
        width: settings.implicitWidth
        height: settings.implicitHeight
        color: AppPalette.pageBackground

        SettingsView {
            id: settings
            anchors.fill: parent
        }
    }

    Component {
        id: secondView
        SettingsView {}
    }

    SignalSpy {
        id: trees
        target: AppModel.scan
        signalName: "treeChanged"
    }

    function initTestCase() {
        MapFixture.scan()
        tryVerify(() => MapFixture.ready, 60000, "the home was scanned and analysed")
        compare(presenter.tab, 0, "a run starts on General")
    }

    function showTab(index) {
        const segments = Array.from(control("settingsTabs").children[0].children).filter(item => item.title !== undefined)
        mouseClick(segments[index])
        compare(presenter.tab, index)
        waitForRendering(page)
    }

    function control(name) {
        const item = findChild(settings, name)
        verify(item, name + " is shown")
        return item
    }

    function pick(pickerName, down) {
        const picker = control(pickerName)
        picker.forceActiveFocus()
        keyClick(down ? Qt.Key_Down : Qt.Key_Up)
    }

    // Scans the home again and waits for the new tree and its analysis.
    function rescan() {
        trees.clear()
        MapFixture.scan()
        tryVerify(() => trees.count > 0 && MapFixture.ready, 60000, "the home was scanned again")
    }

    function save(name) {
        waitForRendering(page)
        grabImage(page).save(ViewTest.galleryFolder + "/" + name + ".png")
    }

    function test_a_reopened_window_shows_the_tab_last_chosen() {
        showTab(2)
        compare(AppModel.window.settingsTab, WindowState.SettingsTab.excluded)
        const reopened = createTemporaryObject(secondView, page)
        compare(reopened.presenter.tab, 2)
        showTab(0)
    }

    // The tabs are one row of the keyboard: the left and right arrows pick the tab beside the focused one,
    // which keeps the keyboard and shows its ring, and stop at the ends.
    function test_the_tabs_move_with_the_arrow_keys() {
        showTab(0)
        const segments = Array.from(control("settingsTabs").children[0].children).filter(item => item.title !== undefined)
        segments[0].forceActiveFocus(Qt.TabFocusReason)
        for (const expected of [1, 2, 3, 3]) {
            keyClick(Qt.Key_Right)
            compare(presenter.tab, expected)
            verify(segments[expected].activeFocus, "tab " + expected + " has the keyboard")
            verify(segments[expected].visualFocus)
        }
        keyClick(Qt.Key_Left)
        compare(presenter.tab, 2)
        verify(segments[2].activeFocus)
        showTab(0)
    }

    // The list of excluded folders is one stop of the Tab key; with the keyboard it shows a ring.
    function test_the_excluded_list_shows_when_it_has_the_keyboard() {
        showTab(2)
        const ring = control("excludedFocusRing")
        verify(!ring.visible)
        control("excludedList").forceActiveFocus(Qt.TabFocusReason)
        verify(ring.visible)
        save("settings-excluded-focus")
        control("addButton").forceActiveFocus(Qt.TabFocusReason)
        verify(!ring.visible)
        showTab(0)
    }

    function test_general_settings_are_stored_and_applied() {
        showTab(0)
        pick("appearancePicker", true)
        pick("appearancePicker", true)
        compare(SettingsTest.restarted().appearance, 2, "Dark is stored")
        compare(AppModel.settings.appliedAppearance, 2, "and applied at once")
        compare(control("appearancePicker").displayText, "Dark")
        pick("appearancePicker", false)
        pick("appearancePicker", false)
        compare(SettingsTest.restarted().appearance, 0)
        compare(control("appearancePicker").displayText, "Match System")

        // A folder can be the default only when the preferences hold one; it is offered while it is.
        AppModel.settings.setDefaultTargetFolder(SettingsTest.path("Projects"))
        compare(presenter.targetOptions, ["Home folder", "Whole Computer", "Projects"])
        compare(control("targetPicker").displayText, "Projects")
        pick("targetPicker", false)
        compare(SettingsTest.restarted().defaultTarget, 1, "Whole Computer is stored")
        compare(presenter.targetOptions, ["Home folder", "Whole Computer"])
        pick("targetPicker", false)
        compare(SettingsTest.restarted().defaultTarget, 0)

        const tray = control("trayToggle")
        verify(tray.checked, "the tray icon is on by default")
        mouseClick(tray)
        compare(SettingsTest.restarted().showMenuBarExtra, false)
        verify(!tray.checked)
        mouseClick(tray)
        compare(SettingsTest.restarted().showMenuBarExtra, true)

        compare(control("accessState").text, "On")
        compare(control("accessState").color, AppPalette.good)

        mouseClick(control("welcomeButton"))
        verify(AppModel.window.showOnboarding, "the welcome shows again")
        compare(SettingsTest.restarted().defaultTarget, 0, "and nothing else changed")
        AppModel.window.showOnboarding = false
    }

    function test_stepper_data() {
        return [
            { tag: "downloads", name: "downloadsStepper", key: "oldDownloadsDays", text: "Downloads older than 90 days", value: 90, up: 105, low: 7, high: 730 },
            { tag: "projects", name: "projectsStepper", key: "projectStaleDays", text: "Projects untouched for 30 days", value: 30, up: 37, low: 7, high: 365 },
            { tag: "archives", name: "archivesStepper", key: "archivesAgeDays", text: "Installers and archives older than 90 days", value: 90, up: 105, low: 7, high: 730 },
            { tag: "large files", name: "largeFileAgeStepper", key: "largeFileAgeDays", text: "Not opened for 365 days", value: 365, up: 395, low: 30, high: 1825 },
        ]
    }

    function test_stepper(data) {
        showTab(1)
        const row = control(data.name)
        const decrease = findChild(row, "decrease")
        const increase = findChild(row, "increase")
        compare(row.label, data.text)
        const analysed = SettingsTest.analysisDate()
        mouseClick(increase)
        compare(SettingsTest.restarted()[data.key], data.up, "one press is stored at once")
        compare(SettingsTest.analysisDate(), analysed, "and the suggestions stay until asked to look again")
        mouseClick(decrease)
        compare(SettingsTest.restarted()[data.key], data.value)

        AppModel.settings[data.key] = data.low
        verify(!decrease.enabled && increase.enabled, "the stepper stops at its lower end")
        AppModel.settings[data.key] = data.high
        verify(decrease.enabled && !increase.enabled, "and at its upper end")
        mouseClick(increase)
        compare(SettingsTest.restarted()[data.key], data.high)
        AppModel.settings[data.key] = data.value
        compare(row.label, data.text)
    }

    function test_size_pickers_store_byte_counts() {
        showTab(1)
        compare(control("largeFilePicker").displayText, "500 MB")
        compare(control("duplicatePicker").displayText, "1 MB")
        pick("largeFilePicker", true)
        pick("largeFilePicker", true)
        compare(SettingsTest.restarted().largeFileMinimumBytes, 5000000000)
        compare(control("largeFilePicker").displayText, "5 GB")
        pick("duplicatePicker", false)
        compare(SettingsTest.restarted().duplicateMinimumSize, 100000)

        // A stored size that is none of the options selects nothing and stays until one is picked.
        AppModel.settings.largeFileMinimumBytes = 300000000
        compare(control("largeFilePicker").displayText, "")
        compare(SettingsTest.restarted().largeFileMinimumBytes, 300000000)
        AppModel.settings.largeFileMinimumBytes = 500000000
        AppModel.settings.duplicateMinimumSize = 1000000
    }

    function test_a_raised_age_changes_the_next_analysis() {
        showTab(1)
        verify(SettingsTest.isCandidate("Downloads/old-installer.zip"), "a download of 200 days is suggested")
        const increase = findChild(control("downloadsStepper"), "increase")
        for (let press = 0; press < 8; ++press)
            mouseClick(increase)
        compare(SettingsTest.restarted().oldDownloadsDays, 210)
        verify(SettingsTest.isCandidate("Downloads/old-installer.zip"), "nothing changes before looking again")
        const analysed = SettingsTest.analysisDate()
        mouseClick(control("applyButton"))
        tryVerify(() => SettingsTest.analysisDate() !== analysed && MapFixture.ready, 30000)
        verify(!SettingsTest.isCandidate("Downloads/old-installer.zip"), "the new analysis uses 210 days")

        AppModel.settings.oldDownloadsDays = 90
        AppModel.analyze()
        tryVerify(() => SettingsTest.isCandidate("Downloads/old-installer.zip") && MapFixture.ready, 30000)
    }

    function test_excluded_folders_are_kept_in_order_and_skipped_by_the_next_scan() {
        showTab(2)
        const list = control("excludedList")
        compare(list.count, 0)
        verify(list.height >= 160, "an empty list keeps its height")
        verify(!control("removeButton").enabled)

        // "+" opens a folder chooser of its own over the window (not squeezed into it), at the home folder,
        // its selected row readable.
        mouseClick(control("addButton"))
        tryVerify(() => ViewTest.openChooser(page.Window.window).open, 5000, "the chooser opened")
        const chooser = ViewTest.openChooser(page.Window.window)
        verify(chooser.folderOnly)
        verify(chooser.overWindow)
        compare(chooser.folder, SettingsTest.text(""))
        compare(chooser.acceptLabel, "Exclude")
        verify(chooser.selectedRowContrast >= 4.5, "selected row: " + chooser.selectedRowContrast)
        verify(ViewTest.chooseInChooser(["Videos"]))
        tryCompare(list, "count", 1)
        presenter.addFolders([SettingsTest.folderUrl("Music"), SettingsTest.folderUrl("Videos"),
                              SettingsTest.folderUrl("")])
        compare(list.count, 3, "a folder already on the list is not added again")
        compare(ViewTest.row(presenter.excluded, 0).text, "~/Videos")
        compare(ViewTest.row(presenter.excluded, 1).text, "~/Music")
        compare(ViewTest.row(presenter.excluded, 2).text, "~")
        compare(SettingsTest.restarted().excludedFolders,
                [SettingsTest.text("Videos"), SettingsTest.text("Music"), SettingsTest.text("")])

        // Only the Videos folder stays excluded for the scan.
        for (const index of [2, 1]) {
            waitForRendering(list)
            mouseClick(list.itemAtIndex(index))
            compare(presenter.selectedIndex, index)
            verify(control("removeButton").enabled)
            mouseClick(control("removeButton"))
            compare(presenter.selectedIndex, -1)
            verify(!control("removeButton").enabled)
        }
        compare(SettingsTest.restarted().excludedFolders, [SettingsTest.text("Videos")])
        save("settings-excluded-light")

        verify(MapFixture.nodeAt("Videos/holiday.mp4") >= 0, "the tree on screen stays until the next scan")
        rescan()
        verify(MapFixture.nodeAt("Videos") >= 0, "the excluded folder is recorded")
        compare(MapFixture.nodeAt("Videos/holiday.mp4"), -1, "but not entered")

        mouseClick(list.itemAtIndex(0))
        mouseClick(control("removeButton"))
        compare(SettingsTest.restarted().excludedFolders, [])
        rescan()
        verify(MapFixture.nodeAt("Videos/holiday.mp4") >= 0)
    }

    function test_updates_say_what_an_unconfigured_build_says() {
        showTab(3)
        verify(!control("automaticToggle").enabled, "the toggle cannot be changed")
        verify(String(control("versionText").text).match(/^\d+(\.\d+)* \(\d+\)$/), control("versionText").text)
        const alert = control("settingsTab").item.updatesAlert
        mouseClick(control("checkNowButton"))
        tryCompare(alert, "opened", true)
        compare(alert.heading, "Updates aren't configured in this build", "checking now explains why nothing happens")
        keyClick(Qt.Key_Return)
        tryCompare(alert, "visible", false)
        compare(presenter.updatesFooter(Updater.isConfigured),
                "Updates aren't configured in this build. See README \u2192 Updates.")
    }

    function test_zz_gallery() {
        const names = ["general", "cleanup", "excluded", "updates"]
        // A folder that is gone stays listed, as the others are.
        presenter.addFolders([SettingsTest.folderUrl("Projects/site"), SettingsTest.folderUrl("Documents"),
                              SettingsTest.folderUrl("Gone")])
        compare(presenter.excluded.count, 3)
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            for (let index = 0; index < 4; ++index) {
                showTab(index)
                save("settings-" + names[index] + "-" + appearance)
            }
        }
        ViewTest.setAppearance("light")
        while (presenter.excluded.count > 0) {
            presenter.select(0)
            presenter.removeSelected()
        }
        showTab(0)
    }
}
