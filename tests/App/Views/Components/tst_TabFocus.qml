import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Spacehound
import SpacehoundTest

// The Tab key over long pages, as every window of the program has it: in a page that scrolls, each
// control Tab reaches comes into view; a list is gone through row by row in its order, the header first
// and the footer last, through rows it had not made yet and after it made its rows out of order (to its end
// and back), rows without a control passed over; Shift+Tab comes back the same way, into the list at its
// footer. A list whose rows hold no control is one stop, left as it is.
TestCase {
    id: test
    name: "TabFocus"
    when: windowShown
    visible: true
    width: 420
    height: 760

    Column {
        Button {
            id: before
            text: "Before"
        }
        Flickable {
            id: pageArea
            width: 400
            height: 240
            clip: true
            contentHeight: pageColumn.implicitHeight
            activeFocusOnTab: true

            Column {
                id: pageColumn
                spacing: 10
                Repeater {
                    model: 12
                    Button {
                        required property int index
                        height: 50
                        text: "Control " + index
                    }
                }
            }
        }
        ListView {
            id: rowList
            width: 400
            height: 300
            clip: true
            activeFocusOnTab: true
            model: 200
            header: Row {
                Button {
                    id: headerFirst
                    objectName: "headerFirst"
                    text: "Header A"
                }
                Button {
                    text: "Header B"
                }
            }
            delegate: Row {
                required property int index
                height: 64
                spacing: 8
                Text {
                    text: "Row " + parent.index
                }
                // Every seventh row has no control.
                Button {
                    visible: parent.index % 7 !== 3
                    text: "Open " + parent.index
                }
            }
            footer: Button {
                text: "Footer"
            }
        }
        Button {
            id: after
            text: "After"
        }
        // One stop for the whole list: its rows hold no control.
        ListView {
            id: plainList
            width: 400
            height: 100
            clip: true
            activeFocusOnTab: true
            model: 100
            delegate: Text {
                required property int index
                height: 30
                text: "Line " + index
            }
        }
    }

    function test_tab_brings_each_control_of_a_page_into_view() {
        pageArea.contentY = 0
        before.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(pageArea.activeFocus, "Tab stops at the page")
        const stops = ViewTest.tabStops(test.Window.window, pageArea, 20)
        const expected = []
        for (let index = 0; index < 12; ++index)
            expected.push("Control " + index)
        compare(stops.map(stop => stop.name), expected)
        for (const stop of stops)
            verify(stop.shown, stop.name + " was brought into view")
    }

    function test_tab_goes_through_a_list_row_by_row() {
        rowList.positionViewAtEnd()
        rowList.positionViewAtBeginning()
        findChild(rowList, "headerFirst").forceActiveFocus(Qt.TabFocusReason)
        const stops = ViewTest.tabStops(test.Window.window, rowList, 400)
        const expected = [-1]
        for (let index = 0; index < 200; ++index) {
            if (index % 7 !== 3)
                expected.push(index)
        }
        expected.push(200)
        compare(stops.map(stop => stop.row), expected)
        for (const stop of stops)
            verify(stop.shown, stop.name + " was brought into view")
        verify(after.activeFocus, "Tab leaves the list after its footer")

        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(test.Window.window.activeFocusItem.text, "Footer")
        // Row 199 has no control.
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(test.Window.window.activeFocusItem.text, "Open 198")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(test.Window.window.activeFocusItem.text, "Open 197")

        // Back at the top, Shift+Tab goes from the first row to the header, and from there to the list.
        rowList.positionViewAtBeginning()
        rowList.itemAtIndex(1).children[1].forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(test.Window.window.activeFocusItem.text, "Open 0")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(test.Window.window.activeFocusItem.text, "Header B")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(rowList.activeFocus, "the list itself is the stop before its header")
    }

    function test_a_list_without_controls_is_one_stop() {
        plainList.positionViewAtBeginning()
        const top = plainList.contentY
        plainList.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        verify(!plainList.activeFocus, "Tab left the list")
        compare(plainList.contentY, top, "and did not scroll it")
    }
}
