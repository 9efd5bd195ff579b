import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Spacehound

// A pop-up menu picker at its ideal size: the chosen title and a chevron on the card fill inside a hairline;
// the menu lists `model` (titles). Choosing an entry, even the one already chosen, sends `activated`; the
// owner writes the choice and binds `currentIndex` back.
ComboBox {
    id: picker

    font.pixelSize: Typography.callout
    leftPadding: 10
    rightPadding: 26
    implicitContentWidthPolicy: ComboBox.WidestText
    Accessible.name: displayText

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
