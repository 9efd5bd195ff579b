import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The welcome in the main window over the real app model: page by page with the mouse and with Return,
// polling for access on the access page only, and finishing once, into a scan of the default target.
// Pictures of each page, light and dark, go to the gallery.
TestCase {
    id: test
    name: "Onboarding"
    when: windowShown
    visible: true
    width: 100
    height: 100

    property var win

    Component {
        id: mainWindow
        Main {}
    }

    SignalSpy {
        id: scans
        target: AppModel.scan
        signalName: "phaseChanged"
    }

    function initTestCase() {
        AppModel.settings.hasCompletedOnboarding = false
        AppModel.showOnboarding = true
        win = mainWindow.createObject(null)
        win.show()
        win.requestActivate()
        tryVerify(() => win.active, 5000)
        tryCompare(win.onboardingSheet, "opened", true, 5000)
    }

    // The scan the welcome ended in, if a test ran it, ends before the window goes.
    function cleanupTestCase() {
        tryVerify(() => AppModel.scan.phase !== ScanModel.PhaseKind.scanning, 20000)
        tryCompare(AppModel.cleanup, "isAnalyzing", false, 20000)
        win.destroy()
    }

    function sheet() {
        return win.onboardingSheet.body
    }

    function button(name) {
        return findChild(sheet(), name)
    }

    function save(name) {
        waitForRendering(win.contentItem)
        ViewTest.grabWindow(win, ViewTest.galleryFolder + "/" + name + ".png")
    }

    function test_a_first_start_walks_the_welcome_and_ends_in_a_scan() {
        tryVerify(() => AppModel.scan.phase !== ScanModel.PhaseKind.scanning, 20000)
        scans.clear()
        const flow = sheet().flow
        const pages = [
            { back: false, primary: "Continue", dots: "Page 1 of 3", polls: false },
            { back: true, primary: "Continue", dots: "Page 2 of 3", polls: false },
            { back: true, primary: "Start Scanning", dots: "Page 3 of 3", polls: true },
        ]
        for (let page = 0; page < 3; ++page) {
            compare(flow.page, page)
            compare(button("backButton").visible, pages[page].back, "Back on page " + page)
            compare(button("primaryButton").text, pages[page].primary)
            compare(flow.dotsLabel, pages[page].dots)
            compare(AppModel.access.isPolling, pages[page].polls, "polling on page " + page)
            if (page < 2)
                mouseClick(button("primaryButton"))
        }
        compare(findChild(sheet(), "accessTitle").text, "Full Disk Access is on")

        // Back from the access page stops the poll; forward again starts a new one.
        mouseClick(button("backButton"))
        compare(flow.page, 1)
        verify(!AppModel.access.isPolling)
        keyClick(Qt.Key_Return)
        compare(flow.page, 2, "Return presses Continue")
        verify(AppModel.access.isPolling)
        flow.go(7)
        compare(flow.page, 2, "the page stays within the three")

        compare(scans.count, 0, "nothing is scanned before the last button")
        keyClick(Qt.Key_Return)
        verify(!AppModel.showOnboarding, "Return presses the last button")
        verify(AppModel.settings.hasCompletedOnboarding)
        verify(!AppModel.access.isPolling)
        verify(scans.count > 0, "the first scan started")
        tryCompare(win.onboardingSheet, "visible", false)
    }

    function test_gallery() {
        tryVerify(() => AppModel.scan.phase !== ScanModel.PhaseKind.scanning, 20000)
        AppModel.showOnboarding = true
        tryCompare(win.onboardingSheet, "opened", true, 5000)
        const names = ["welcome", "promise", "access"]
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            for (let page = 0; page < 3; ++page) {
                sheet().flow.go(page)
                tryCompare(findChild(sheet(), "onboardingPage"), "opacity", 1, 2000)
                save("onboarding-" + names[page] + "-" + appearance)
            }
        }
        ViewTest.setAppearance("light")
        AppModel.showOnboarding = false
        tryCompare(win.onboardingSheet, "visible", false)
    }
}
