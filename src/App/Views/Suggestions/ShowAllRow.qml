import QtQuick
import QtQuick.Layouts
import Spacehound

// The "Show all N items" link under an expanded group's rules, while its rules show their first rows only.
SuggestionRowFrame {
    id: row

    property CleanupViewModel page

    LinkButton {
        objectName: "showAll"
        text: row.entry.title
        onClicked: row.page.showAll(row.entry.group)
        Layout.leftMargin: 46
        Layout.rightMargin: 14
        Layout.topMargin: 16
        Layout.bottomMargin: row.entry.groupEnd ? 14 : 0
    }
}
