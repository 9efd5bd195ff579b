import QtQuick
import QtTest
import Spacehound
import SpacehoundTest

// The compress page over the real app model and a home of real clips and photos: suggestions from the
// scan, files queued by a drop, by the chooser and from a suggestion, a refusal notice, settings that
// estimate again, copies made one and all at once beside their sources (HEVC "hvc1" and HEIC, read back),
// a file taken away while queued failing alone, and a done row staging its original. Pictures go to the
// gallery.
TestCase {
    id: test
    name: "CompressPage"
    when: windowShown
    visible: true
    width: 1100
    height: 900

    readonly property CompressPresenter presenter: compressPage.presenter
    readonly property CompressQueueModel queue: presenter.queue

    Rectangle {
        anchors.fill: parent
        color: AppPalette.pageBackground

        CompressPage {
            id: compressPage
            anchors.fill: parent
            presenter: CompressPresenter {
                app: AppModel
            }
        }
    }

    function named(objectName, under) {
        const item = findChild(under ?? compressPage, objectName)
        verify(item, objectName)
        return item
    }

    // The row of the queue holding `relative`, or -1.
    function rowOf(relative) {
        const wanted = String(CompressFixture.path(relative))
        for (let row = 0; row < queue.rowCount(); ++row) {
            if (String(queue.valueAt(row, "path")) === wanted)
                return row
        }
        return -1
    }

    function value(relative, role) {
        return queue.valueAt(rowOf(relative), role)
    }

    // The delegate of the queue row holding `relative`.
    function rowItem(relative) {
        const rows = named("rows")
        return rows.itemAt(rowOf(relative))
    }

    function waitForState(relative, state, message, timeout) {
        tryVerify(() => rowOf(relative) >= 0 && value(relative, "rowState") === state, timeout ?? 30000,
                  message ?? relative)
    }

    // Pictures of the page as it is now, light and dark.
    function grab(name) {
        for (const appearance of ["light", "dark"]) {
            ViewTest.setAppearance(appearance)
            waitForRendering(compressPage)
            grabImage(test).save(ViewTest.galleryFolder + "/compress-" + name + "-" + appearance + ".png")
        }
        ViewTest.setAppearance("light")
    }

    function initTestCase() {
        compare(presenter.suggestionsStatus, "Scan a folder to get suggestions.")
        compare(named("queueCard").visible, false, "no queue card while the queue is empty")
        CompressFixture.scan()
        tryVerify(() => CompressFixture.ready, 60000, "the home was scanned and analysed")
    }

    // A damaged clip gives a copy that holds only part of it: its row says so, and its original is staged
    // only once the person confirms, which Cancel and Escape do not. It leaves the queue and the tray empty.
    function test_aShortCopySaysSoAndItsOriginalIsStagedOnlyWhenConfirmed() {
        presenter.addFiles([CompressFixture.url("Movies/damaged.mp4")])
        tryVerify(() => rowOf("Movies/damaged.mp4") >= 0, 30000)
        waitForState("Movies/damaged.mp4", CompressQueueModel.RowState.ready, "estimated")
        mouseClick(named("compressButton", rowItem("Movies/damaged.mp4")))
        waitForState("Movies/damaged.mp4", CompressQueueModel.RowState.done, "the damaged clip was copied", 180000)
        const row = rowItem("Movies/damaged.mp4")
        const note = named("shortNote", row)
        verify(note.visible)
        verify(/^The copy holds \d+\.\d s of the original's 10\.0 s; the rest couldn't be read\.$/.test(note.text),
               note.text)
        grab("short-copy")

        const question = named("stageShortCopy")
        const stage = named("stageOriginal", row)
        mouseClick(stage)
        tryCompare(question, "opened", true)
        compare(presenter.stageConfirmationTitle, "Stage the original of a shorter copy?")
        verify(presenter.stageConfirmationMessage.startsWith("\u201Cdamaged (compressed).mov\u201D holds only "),
               presenter.stageConfirmationMessage)
        verify(presenter.stageConfirmationMessage.endsWith(" of the original's 10.0 s, so it can't take the original's place."))
        waitForRendering(question.contentItem)
        grabImage(test).save(ViewTest.galleryFolder + "/compress-short-copy-question-light.png")
        mouseClick(findChild(question.contentItem, "confirmCancel"))
        tryCompare(question, "opened", false)
        compare(presenter.isConfirmingStage, false)
        // The Cancel button has the keyboard: Return leaves the original where it is, as Escape does.
        mouseClick(stage)
        tryCompare(question, "opened", true)
        keyClick(Qt.Key_Return)
        tryCompare(question, "opened", false)
        mouseClick(stage)
        tryCompare(question, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(question, "opened", false)
        compare(CompressFixture.isStaged("Movies/damaged.mp4"), false, "nothing was staged unasked")

        mouseClick(stage)
        tryCompare(question, "opened", true)
        mouseClick(findChild(question.contentItem, "confirmAction"))
        tryCompare(named("originalStaged", row), "visible", true, 30000)
        compare(question.opened, false)
        compare(CompressFixture.stagedFrom("Movies/damaged.mp4"), "Compress")
        compare(CompressFixture.stagedNote("Movies/damaged.mp4"), "Original of damaged (compressed).mov")

        CompressFixture.clearTray()
        presenter.clearFinished()
        tryVerify(() => queue.rowCount() === 0, 5000)
    }

    function test_suggestionsListLargeMediaAndQueueThem() {
        compare(queue.rowCount(), 0, "the queue starts empty")
        // The 25 MB file named like a movie holds none and is passed over; the small clips are below the floor.
        tryVerify(() => presenter.suggestions.count === 1, 30000, "the large clip is suggested")
        compare(String(presenter.suggestions.pathAt(0)), String(CompressFixture.path("Movies/holiday.mp4")))
        compare(presenter.suggestionsStatus, "")
        const add = named("addToQueue", named("suggestionsCard"))
        compare(add.text, "Add to Queue")
        mouseClick(add)
        tryVerify(() => rowOf("Movies/holiday.mp4") >= 0, 30000, "the suggestion was queued")
        tryCompare(add, "text", "Queued")
        compare(add.enabled, false)
        verify(named("queueCard").visible)
        compare(presenter.summaryText, "Queue \u00B7 1 file \u00B7 21 MB")
        waitForState("Movies/holiday.mp4", CompressQueueModel.RowState.ready, "estimated")
        verify(String(value("Movies/holiday.mp4", "detail")).startsWith("Video \u00B7 21 MB \u2192 about "))

        // Taken off the queue, the suggestion can be added again.
        mouseClick(named("removeButton", rowItem("Movies/holiday.mp4")))
        tryCompare(add, "text", "Add to Queue")
        compare(named("queueCard").visible, false)
    }

    // The queue from a drop to the copies, each step on what the one before left: files queued by a drop
    // and the chooser, settings that estimate again, sizes in another locale, copies made with one failing,
    // a done row staging its original and the finished rows cleared. It leaves the queue empty.
    function test_theQueueFromADropToTheCopies() {
        dropAndChooserQueueMediaAndNameTheRest()
        settingsEstimateTheirKindAgain()
        sizesFollowTheLocale()
        copiesAreMadeBesideTheirSourcesAndAFailureStaysAlone()
        aDoneRowStagesItsOriginal()
        clearFinishedKeepsFailures()
        // A failed row offers no remove button; the presenter takes it off for the next test.
        presenter.remove(queue.valueAt(rowOf("Movies/spare.mp4"), "path"))
        tryVerify(() => queue.rowCount() === 0, 5000)
    }

    function dropAndChooserQueueMediaAndNameTheRest() {
        // A folder, a note and a clip dropped at once: the clip is queued, the other two named in order.
        named("dropZone").filesDropped([CompressFixture.url("Documents/Letters"),
                                        CompressFixture.url("Documents/notes.txt"),
                                        CompressFixture.url("Movies/clip.mp4")])
        tryVerify(() => rowOf("Movies/clip.mp4") >= 0, 30000)
        tryCompare(presenter, "refusalText", "Not a video or photo: Letters, notes.txt", 30000)
        verify(named("refusalNotice").visible)

        // Dropping a queued file again adds nothing and refuses nothing; a drop of media only clears the notice.
        named("dropZone").filesDropped([CompressFixture.url("Movies/clip.mp4")])
        tryCompare(presenter, "refusalText", "", 30000)
        compare(queue.rowCount(), 1)
        compare(named("refusalNotice").visible, false)

        // "Choose Files…" opens the chooser over the window, at the home folder, for several videos and
        // photos, its selected row readable; cancelling it leaves the queue as it was.
        const window = compressPage.Window.window
        mouseClick(named("chooseFiles"))
        tryVerify(() => ViewTest.openChooser(window).open, 5000, "the chooser opened")
        const chooser = ViewTest.openChooser(window)
        compare(chooser.folder, CompressFixture.home)
        verify(chooser.severalFiles)
        verify(chooser.overWindow)
        verify(chooser.selectedRowContrast >= 4.5, "selected row: " + chooser.selectedRowContrast)
        verify(named("fileChooser").nameFilters[0].startsWith("Videos and photos ("))
        verify(ViewTest.cancelChooser())
        tryVerify(() => !named("fileChooser").isOpen, 5000)
        compare(queue.rowCount(), 1)

        // Two files picked at once take the same road as a drop.
        mouseClick(named("chooseFiles"))
        tryVerify(() => ViewTest.openChooser(window).open, 5000)
        verify(ViewTest.chooseInChooser(["Pictures/photo.jpg", "Movies/spare.mp4"]))
        tryVerify(() => rowOf("Pictures/photo.jpg") >= 0 && rowOf("Movies/spare.mp4") >= 0, 30000,
                  "both chosen files were queued")
        for (const file of ["Movies/clip.mp4", "Pictures/photo.jpg", "Movies/spare.mp4"])
            waitForState(file, CompressQueueModel.RowState.ready, file + " estimated")
        verify(String(value("Pictures/photo.jpg", "detail")).includes("\u2192 about "))
        compare(presenter.summaryText.startsWith("Queue \u00B7 3 files \u00B7 "), true)
        verify(presenter.savingsText.startsWith("save about "))
        compare(named("compressAll").enabled, true)
        compare(named("clearFinished").enabled, false)
        // The last row has no divider.
        compare(value("Movies/spare.mp4", "isLast"), true)
        compare(value("Movies/clip.mp4", "isLast"), false)
        grab("queued")
    }

    function settingsEstimateTheirKindAgain() {
        const photoBefore = value("Pictures/photo.jpg", "detail")
        const videoBefore = value("Movies/clip.mp4", "detail")
        compare(presenter.qualityText, "75%")
        compare(named("videoPreset").currentText, "HEVC 1080p")

        // JPEG instead of HEIC: the photo's figure changes, the videos keep theirs.
        presenter.choosePhotoFormat(CompressPresenter.PhotoFormat.jpeg)
        compare(presenter.photoFormat, CompressPresenter.PhotoFormat.jpeg)
        tryVerify(() => value("Pictures/photo.jpg", "detail") !== photoBefore, 30000, "the photo was estimated again")
        waitForState("Pictures/photo.jpg", CompressQueueModel.RowState.ready)
        compare(value("Movies/clip.mp4", "detail"), videoBefore)

        // The slider keeps to its range and steps.
        presenter.chooseQuality(0.93)
        compare(presenter.qualityText, "95%")
        presenter.chooseQuality(0.1)
        compare(presenter.qualityText, "40%")
        presenter.chooseQuality(0.75)
        compare(presenter.qualityText, "75%")
        presenter.choosePhotoFormat(CompressPresenter.PhotoFormat.heic)
        waitForState("Pictures/photo.jpg", CompressQueueModel.RowState.ready)

        // Picking the preset already chosen still estimates the waiting videos again.
        const estimating = []
        const watch = () => estimating.push(value("Movies/clip.mp4", "rowState"))
        queue.dataChanged.connect(watch)
        presenter.chooseVideoPreset(CompressPresenter.VideoChoice.hevc1080)
        queue.dataChanged.disconnect(watch)
        verify(estimating.includes(CompressQueueModel.RowState.estimating))
        waitForState("Movies/clip.mp4", CompressQueueModel.RowState.ready)
    }

    function sizesFollowTheLocale() {
        const shown = () => [named("summary").text].concat(
                              ["Movies/clip.mp4", "Pictures/photo.jpg", "Movies/spare.mp4"].map(
                                  file => named("rowDetail", rowItem(file)).text))
        const fresh = () => [presenter.summaryText].concat(
                              ["Movies/clip.mp4", "Pictures/photo.jpg", "Movies/spare.mp4"].map(
                                  file => value(file, "detail")))
        const before = shown()
        CompressFixture.switchLocale("fr_FR")
        compare(shown(), fresh())
        verify(shown().some((text, at) => text !== before[at]), "some size has a decimal comma now")
        CompressFixture.switchLocale("en_US")
        compare(shown(), before)
    }

    function test_theDropAreaTakesTheDesktopsReducedMotion() {
        const zone = named("dropZone")
        const pulse = named("pulse", zone)
        const drag = createTemporaryObject(dragged, zone)
        const over = () => {
            drag.x = zone.width / 2
            drag.y = zone.height / 2
            drag.Drag.active = true
            verify(zone.targeted)
        }
        const away = () => {
            drag.Drag.active = false
            verify(!zone.targeted)
        }

        // Less motion: the accent comes and goes at once, and the symbol does not pulse.
        AppPalette.reduceMotion = true
        over()
        compare(zone.glow, 1)
        verify(!pulse.running)
        away()
        compare(zone.glow, 0)
        verify(!pulse.running)

        // Full motion: the accent eases in and the symbol pulses.
        AppPalette.reduceMotion = false
        over()
        verify(zone.glow < 1, "the accent eases in")
        verify(pulse.running, "the symbol pulses")
        tryCompare(zone, "glow", 1)
        away()
        tryCompare(zone, "glow", 0)
    }

    Component {
        id: dragged
        Item {
            width: 10
            height: 10
            Drag.keys: ["text/uri-list"]
            Drag.dragType: Drag.Internal
        }
    }

    function copiesAreMadeBesideTheirSourcesAndAFailureStaysAlone() {
        // One photo alone, from its row.
        mouseClick(named("compressButton", rowItem("Pictures/photo.jpg")))
        waitForState("Pictures/photo.jpg", CompressQueueModel.RowState.done, "the photo was copied", 60000)
        verify(CompressFixture.exists("Pictures/photo (compressed).heic"))
        compare(CompressFixture.pictureLoader("Pictures/photo (compressed).heic"), "heifload")
        compare(named("clearFinished").enabled, true)
        verify(String(value("Pictures/photo.jpg", "detail")).startsWith("Photo \u00B7 "))
        verify(!String(value("Pictures/photo.jpg", "detail")).includes("about"))

        // A file taken away while queued fails with its reason; the others are copied all the same.
        CompressFixture.remove("Movies/spare.mp4")
        const progress = []
        const watch = () => {
            if (rowOf("Movies/clip.mp4") >= 0 && value("Movies/clip.mp4", "rowState") === CompressQueueModel.RowState.compressing)
                progress.push(value("Movies/clip.mp4", "progress"))
        }
        queue.dataChanged.connect(watch)
        mouseClick(named("compressAll"))
        compare(named("compressAll").enabled, false, "nothing is left waiting")
        waitForState("Movies/spare.mp4", CompressQueueModel.RowState.failed, "the missing file failed", 120000)
        waitForState("Movies/clip.mp4", CompressQueueModel.RowState.done, "the clip was copied", 180000)
        queue.dataChanged.disconnect(watch)
        verify(progress.length > 0, "the clip's row showed its progress")
        compare(value("Movies/spare.mp4", "message"), "This file couldn't be read.")
        compare(value("Movies/spare.mp4", "detail"), "This file couldn't be read.")
        verify(named("failed", rowItem("Movies/spare.mp4")).visible)
        compare(CompressFixture.exists("Movies/spare (compressed).mov"), false, "no partial copy is left")
        compare(CompressFixture.videoCodec("Movies/clip (compressed).mov"), "hevc/hvc1")
        verify(CompressFixture.exists("Movies/clip.mp4"), "the source stays")
        // A done copy is shown in the file manager, in this computer's words.
        compare(named("showCopy", rowItem("Movies/clip.mp4")).text, "Show in Files")
        compare(ViewTest.macWords(compressPage), [])
        grab("done")
    }

    function aDoneRowStagesItsOriginal() {
        const row = rowItem("Movies/clip.mp4")
        const stage = named("stageOriginal", row)
        verify(stage.visible)
        compare(named("originalStaged", row).visible, false)
        mouseClick(stage)
        tryCompare(named("originalStaged", row), "visible", true, 30000)
        compare(stage.visible, false)
        compare(CompressFixture.stagedFrom("Movies/clip.mp4"), "Compress")
        compare(CompressFixture.stagedNote("Movies/clip.mp4"), "Original of clip (compressed).mov")

        // Unstaged elsewhere, the button comes back.
        CompressFixture.clearTray()
        tryCompare(stage, "visible", true)
    }

    function clearFinishedKeepsFailures() {
        mouseClick(named("clearFinished"))
        tryVerify(() => queue.rowCount() === 1)
        compare(rowOf("Movies/spare.mp4"), 0)
        compare(named("clearFinished").enabled, false)
        compare(named("compressAll").enabled, false)
    }
}
