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
        AppModel.window.showOnboarding = true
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
        verify(!AppModel.window.showOnboarding, "Return presses the last button")
        verify(AppModel.settings.hasCompletedOnboarding)
        verify(!AppModel.access.isPolling)
        verify(scans.count > 0, "the first scan started")
        tryCompare(win.onboardingSheet, "visible", false)
    }

    // With the desktop's "reduce animations" a page comes in with a plain fade: nothing slides, the current
    // dot is wide at once and the welcome's icon is there at full size.
    function test_b_reduced_motion_changes_pages_without_moving() {
        tryVerify(() => AppModel.scan.phase !== ScanModel.PhaseKind.scanning, 20000)
        AppModel.window.showOnboarding = true
        tryCompare(win.onboardingSheet, "opened", true, 5000)
        const flow = sheet().flow
        const slide = findChild(sheet(), "onboardingPage")
        AppPalette.reduceMotion = true
        flow.go(1)
        compare(slide.x, 0, "the page does not slide in")
        compare(findChild(sheet(), "dot-1").width, 18)
        flow.go(0)
        const icon = findChild(sheet(), "welcomeIcon")
        compare(icon.scale, 1)
        compare(icon.opacity, 1)

        AppPalette.reduceMotion = false
        flow.go(1)
        verify(slide.x > 0, "the page slides in")
        verify(findChild(sheet(), "dot-1").width < 18, "the dot widens")
        tryCompare(slide, "x", 0)
        flow.go(0)
        verify(findChild(sheet(), "welcomeIcon").scale < 1, "the icon grows in")
        AppModel.window.showOnboarding = false
        tryCompare(win.onboardingSheet, "visible", false)
    }

    // Return presses the button that has the keyboard focus, otherwise the primary one: from "Back" it goes
    // back, never on, and the keyboard then lands on the primary button. Escape does not close the welcome.
    function test_c_return_follows_the_keyboard_focus() {
        tryVerify(() => AppModel.scan.phase !== ScanModel.PhaseKind.scanning, 20000)
        AppModel.window.showOnboarding = true
        tryCompare(win.onboardingSheet, "opened", true, 5000)
        const flow = sheet().flow
        keyClick(Qt.Key_Return)
        compare(flow.page, 1, "Return presses Continue")
        keyClick(Qt.Key_Escape)
        verify(win.onboardingSheet.opened, "Escape leaves the welcome up")
        compare(flow.page, 1)

        const back = button("backButton")
        for (let step = 0; step < 4 && !back.activeFocus; ++step)
            keyClick(Qt.Key_Tab)
        verify(back.activeFocus, "Tab reaches Back")
        keyClick(Qt.Key_Return)
        compare(flow.page, 0, "Return pressed Back, which had the focus")
        verify(button("primaryButton").activeFocus, "the keyboard moved on to Continue")
        keyClick(Qt.Key_Return)
        compare(flow.page, 1)
        verify(AppModel.window.showOnboarding)
        AppModel.window.showOnboarding = false
        tryCompare(win.onboardingSheet, "visible", false)
    }

    function test_gallery() {
        tryVerify(() => AppModel.scan.phase !== ScanModel.PhaseKind.scanning, 20000)
        AppModel.window.showOnboarding = true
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
        AppModel.window.showOnboarding = false
        tryCompare(win.onboardingSheet, "visible", false)
    }
}
