import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// A page that scrolls as one column. The items a page puts in it go into that column, a ColumnLayout
// (`spacing` apart; they size themselves with Layout.fillWidth and the like), which is padded by
// `Typography.pageMargin` on every side, at most `Typography.pageWidth` wide with its padding, and centred
// in the page's width. The scroll bar is always shown. Tab stops on the page, and the arrows, Page Up,
// Page Down, Home and End scroll it.
Flickable {
    id: scrollPage

    default property alias content: column.data
    property alias spacing: column.spacing

    contentWidth: width
    contentHeight: column.implicitHeight + 2 * Typography.pageMargin
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AlwaysOn
    }
    activeFocusOnTab: true
    Keys.onPressed: (event) => event.accepted = pageKeys.scroll(event.key)

    KeyScroll {
        id: pageKeys
        flickable: scrollPage
    }

    ColumnLayout {
        id: column
        x: Math.round((scrollPage.width - width) / 2)
        y: Typography.pageMargin
        width: Math.max(0, Math.min(Typography.pageWidth, scrollPage.width) - 2 * Typography.pageMargin)
    }
}
