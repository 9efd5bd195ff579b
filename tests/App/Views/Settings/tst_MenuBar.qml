import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The tray panel over the real app model and a scanned fixture home: its ring and figures follow the
// analysis, the cleanup tray and a running scan, and each button does what it says. Pictures of the
// panel, light and dark, go to the gallery.
TestCase {
    id: test
    name: "MenuBar"
    when: windowShown
    visible: true
    width: 320
    height: 420

    Rectangle {
        id: backdrop
        width: panel.width + 40
        height: panel.implicitHeight + 40
        color: AppPalette.pageBackground

        MenuBarView {
            id: panel
            x: 20
            y: 20
        }
    }

    SignalSpy {
        id: windowRequests
        target: MenuBarModel
        signalName: "mainWindowRequested"
    }

    SignalSpy {
        id: actions
        target: MenuBarModel
        signalName: "actionTaken"
    }

    function initTestCase() {
        MapFixture.scan()
        tryVerify(() => MapFixture.ready, 60000, "the home was scanned and analysed")
        MenuBarModel.refreshDisk()
        tryVerify(() => MenuBarModel.volume.totalCapacity > 0, 30000, "the startup disk was read")
    }

    function item(name) {
        const found = findChild(panel, name)
        verify(found, name + " is in the panel")
        return found
    }

    // The old download alone in the cleanup tray.
    function stageOldDownload() {
        AppModel.tray.unstageAll()
        AppModel.staging.stagePaths([SettingsTest.path("Downloads/old-installer.zip")], "Map")
        tryVerify(() => AppModel.tray.count === 1, 30000)
    }

    function test_figures_follow_the_analysis_and_the_tray() {
        // The ring splits the disk as the overview's does: the suggestions by category, then the rest.
        const ids = item("panelRing").slices.map(slice => slice.id)
        const categories = Object.keys(MenuBarModel.categoryBytes)
        verify(categories.includes("oldDownloads"), "the old download is suggested")
        for (const category of categories)
            verify(ids.includes(category), category + " has its slice")
        verify(ids.includes("free"))
        compare(item("panelReclaimable").value, ViewText.bytes(AppModel.cleanup.reclaimableBytes))
        compare(item("panelFree").text, ViewText.bytes(MenuBarModel.volume.availableCapacity) + " free")

        AppModel.tray.unstageAll()
        compare(item("panelTray").value, "Empty")
        verify(!item("reviewButton").visible, "nothing to review")
        stageOldDownload()
        compare(item("panelTray").value, ViewText.bytes(AppModel.tray.totalBytes))
        verify(item("reviewButton").visible)
        AppModel.tray.unstageAll()
    }

    function test_quick_scan_scans_the_home_whatever_the_default() {
        AppModel.settings.setDefaultTargetFolder(SettingsTest.path("Projects"))
        actions.clear()
        mouseClick(item("quickScanButton"))
        compare(actions.count, 1)
        verify(!item("quickScanButton").enabled, "no second scan while one runs")
        verify(item("panelScanning").visible)
        verify(/^Scanning · [\d,]+ files$/.test(MenuBarModel.scanningText), MenuBarModel.scanningText)
        tryVerify(() => MapFixture.ready, 60000, "the scan ended")
        verify(item("quickScanButton").enabled)
        verify(!item("panelScanning").visible)
        verify(MapFixture.nodeAt("Downloads/old-installer.zip") >= 0, "the home was scanned, not Projects")
        AppModel.settings.setDefaultTargetHome()
    }

    function test_buttons_show_the_main_window_on_their_page() {
        AppModel.window.section = WindowState.AppSection.map
        windowRequests.clear()
        actions.clear()
        mouseClick(item("openButton"))
        compare(AppModel.window.section, WindowState.AppSection.overview)
        compare(windowRequests.count, 1)
        compare(actions.count, 1, "the panel closes after it")

        stageOldDownload()
        mouseClick(item("reviewButton"))
        compare(AppModel.window.section, WindowState.AppSection.suggestions)
        compare(windowRequests.count, 2)
        verify(AppModel.window.isConfirmingCleanup, "the review opens")
        AppModel.cleanupFlow.dismissCompletion()
        verify(!AppModel.window.isConfirmingCleanup)
        AppModel.tray.unstageAll()
    }

    // With the keyboard, Return presses the focused button as Space does.
    function test_return_presses_the_focused_button() {
        AppModel.window.section = WindowState.AppSection.map
        windowRequests.clear()
        const open = item("openButton")
        open.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        compare(AppModel.window.section, WindowState.AppSection.overview)
        compare(windowRequests.count, 1)
        AppModel.window.section = WindowState.AppSection.map
        open.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Enter)
        compare(windowRequests.count, 2)
        AppModel.window.section = WindowState.AppSection.overview
    }

    function test_zz_gallery() {
        stageOldDownload()
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            waitForRendering(backdrop)
            grabImage(backdrop).save(ViewTest.galleryFolder + "/panel-" + appearance + ".png")
        }
        ViewTest.setAppearance("light")
        AppModel.tray.unstageAll()
    }
}
