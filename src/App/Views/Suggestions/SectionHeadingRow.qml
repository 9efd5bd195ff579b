import QtQuick
import QtQuick.Layouts
import Spacehound

// The heading of a section of the suggestions list, over its card: the category's title (or "Needs Full
// Disk Access", or "Added from other views") and the section's total. No settings pane grants that access
// on Linux, so that section shows nothing at the end of its heading.
SuggestionRowFrame {
    id: heading

    // The first row of the list, right under the page's header.
    property bool first: false

    inCard: false

    ListSectionHeading {
        objectName: "sectionHeading"
        heading: heading.entry.title
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
        Layout.topMargin: heading.first ? 16 : 24
        Layout.bottomMargin: 8

        Text {
            objectName: "sectionTotal"
            visible: !heading.entry.needsAccess
            text: heading.entry.sizeText
            color: AppPalette.secondaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.subheadline
            font.weight: Font.DemiBold
        }
    }
}
