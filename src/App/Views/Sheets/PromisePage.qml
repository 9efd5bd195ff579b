import QtQuick
import QtQuick.Layouts
import Spacehound

// The welcome's second page: what the program will and will not do.
ColumnLayout {
    spacing: 22

    Text {
        text: "Our promise"
        color: AppPalette.primaryText
        font.pixelSize: Typography.pageTitle
        font.weight: Font.Bold
        Layout.fillWidth: true
    }
    PromiseRow {
        symbol: "trash"
        tone: AppPalette.stagedText
        title: "Nothing is ever deleted"
        detail: "Spacehound only moves things to the Trash, and every cleanup can be undone from History."
        Layout.fillWidth: true
    }
    PromiseRow {
        symbol: "checklist"
        tone: AppPalette.accent
        title: "You review everything"
        detail: "Suggestions are staged in a list you check before anything moves. There's no one-click clean."
        Layout.fillWidth: true
    }
    PromiseRow {
        symbol: "lock.shield"
        tone: AppPalette.good
        title: "Protected by design"
        detail: "The system's own folders and your keyrings are off-limits. Anything that changed since it was measured is skipped."
        Layout.fillWidth: true
    }
    PromiseRow {
        symbol: "wifi.slash"
        tone: AppPalette.secondaryText
        title: "No account, no tracking"
        detail: "Spacehound never uploads your files or reports what it finds."
        Layout.fillWidth: true
    }
}
