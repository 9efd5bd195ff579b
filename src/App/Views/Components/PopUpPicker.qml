import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Spacehound

// A pop-up menu of titles for one stored choice, at its ideal size: the chosen title and a chevron on the
// card fill inside a hairline. `model` lists the titles, `selectedIndex` is the stored choice (-1 shows
// none) and `chosen(index)` tells which one a person picked, even the one already chosen; the owner stores
// it, and the shown choice always follows `selectedIndex`.
ComboBox {
    id: picker

    property int selectedIndex: -1
    // The least width, so that pickers one above the other can line up.
    property real minimumWidth: 0

    signal chosen(int index)

    currentIndex: selectedIndex
    displayText: currentIndex >= 0 ? currentText : ""
    font.pixelSize: Typography.callout
    leftPadding: 10
    rightPadding: 26
    implicitContentWidthPolicy: ComboBox.WidestText
    focusPolicy: Qt.StrongFocus
    Accessible.name: displayText
    onActivated: index => {
        picker.chosen(index)
        picker.currentIndex = Qt.binding(() => picker.selectedIndex)
    }

    // A text field, as the control's own is: only then does it measure its widest entry.
    contentItem: T.TextField {
        text: picker.displayText
        font: picker.font
        color: AppPalette.primaryText
        verticalAlignment: Text.AlignVCenter
        enabled: false
        readOnly: true
        padding: 0
    }
    indicator: SymbolIcon {
        x: picker.width - width - 8
        anchors.verticalCenter: picker.verticalCenter
        symbol: "chevron.down"
        size: Typography.callout
        color: AppPalette.secondaryText
    }
    background: Rectangle {
        implicitWidth: picker.minimumWidth
        implicitHeight: 24
        radius: 6
        color: picker.down ? AppPalette.quaternaryText : AppPalette.cardBackground
        border.width: 1
        border.color: AppPalette.cardStroke

        FocusRing {
            visible: picker.visualFocus
            radius: 9
            anchors.margins: -3
        }
    }
    // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    delegate: ItemDelegate {
        id: entry

        required property int index
        required property string modelData

        width: picker.width
        highlighted: picker.highlightedIndex === index
        Accessible.name: modelData
        contentItem: Text {
            text: entry.modelData
            font: picker.font
            color: entry.highlighted ? AppPalette.onAccent : AppPalette.primaryText
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: entry.highlighted ? AppPalette.accent : AppPalette.clear
            radius: 4
        }
    }
    // qmllint enable unqualified
    popup.background: Rectangle {
        color: AppPalette.cardBackground
        border.width: 1
        border.color: AppPalette.cardStroke
        radius: 8
    }
}
