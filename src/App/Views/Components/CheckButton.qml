import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The pages' tri-state check box: `checkState` "on", "off" or "mixed" drawn as a symbol, 20 points wide,
// in the accent colour unless off. It has no label of its own: its user names it for accessibility.
AbstractButton {
    id: box

    property string checkState: "off"

    implicitWidth: 20
    implicitHeight: 20
    padding: 0
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checkState === "on"
    Accessible.description: checkState === "on" ? "Staged" : checkState === "mixed" ? "Partly staged" : "Not staged"

    contentItem: SymbolIcon {
        symbol: box.checkState === "on" ? "checkmark.square.fill"
              : box.checkState === "mixed" ? "minus.square.fill" : "square"
        size: 17
        color: box.checkState === "off" ? AppPalette.secondaryText : AppPalette.accent
    }
    background: FocusRing {
        visible: box.visualFocus
        anchors.margins: -3
        radius: 5
    }
}
