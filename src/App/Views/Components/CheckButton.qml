import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// The pages' tri-state check box: `checkState` (a Qt.CheckState) drawn as a symbol, 20 points wide,
// in the accent colour unless off. It has no label of its own: its user names it for accessibility.
AbstractButton {
    id: box

    property int checkState: Qt.Unchecked

    implicitWidth: 20
    implicitHeight: 20
    padding: 0
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checkState === Qt.Checked
    Accessible.description: checkState === Qt.Checked ? "Staged"
                            : checkState === Qt.PartiallyChecked ? "Partly staged" : "Not staged"

    contentItem: SymbolIcon {
        symbol: box.checkState === Qt.Checked ? "checkmark.square.fill"
              : box.checkState === Qt.PartiallyChecked ? "minus.square.fill" : "square"
        size: 17
        color: box.checkState === Qt.Unchecked ? AppPalette.secondaryText : AppPalette.accent
    }
    background: FocusRing {
        visible: box.visualFocus
        anchors.margins: -3
        radius: 5
    }
}
