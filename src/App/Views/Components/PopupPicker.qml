import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A pop-up menu of texts for one setting: `options` in order, `selectedIndex` the stored choice (-1 shows
// none), and `chosen(index)` when a person picks one; the shown choice always follows `selectedIndex`.
ComboBox {
    id: picker

    property int selectedIndex: -1

    signal chosen(int index)

    currentIndex: selectedIndex
    displayText: currentIndex >= 0 ? currentText : ""
    implicitHeight: 26
    leftPadding: 10
    rightPadding: 28
    font.pixelSize: Typography.body
    focusPolicy: Qt.StrongFocus
    onActivated: index => {
        picker.chosen(index)
        picker.currentIndex = Qt.binding(() => picker.selectedIndex)
    }

    contentItem: Text {
        text: picker.displayText
        font: picker.font
        color: AppPalette.primaryText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: SymbolIcon {
        x: picker.width - width - 8
        y: Math.round((picker.height - height) / 2)
        symbol: "chevron.down"
        size: Typography.callout
        color: AppPalette.secondaryText
    }
    background: Rectangle {
        implicitWidth: 140
        radius: 6
        color: picker.down ? AppPalette.quaternaryText : AppPalette.cardBackground
        border.width: 1
        border.color: AppPalette.cardStroke

        FocusRing {
            visible: picker.visualFocus
            radius: 9
        }
    }
    // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    delegate: ItemDelegate {
        id: option

        required property string modelData
        required property int index

        width: ListView.view ? ListView.view.width : implicitWidth
        highlighted: picker.highlightedIndex === index
        leftPadding: 10
        rightPadding: 10
        Accessible.name: modelData
        contentItem: Text {
            text: option.modelData
            font: picker.font
            color: option.highlighted ? AppPalette.onAccent : AppPalette.primaryText
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: 4
            color: option.highlighted ? AppPalette.accent : AppPalette.clear
        }
    }
    // qmllint enable unqualified
    popup: Popup {
        y: picker.height + 2
        width: picker.width
        padding: 4
        contentItem: ListView {
            implicitHeight: contentHeight
            model: picker.popup.visible ? picker.delegateModel : null
            currentIndex: picker.highlightedIndex
            clip: true
        }
        background: Rectangle {
            radius: 8
            color: AppPalette.cardBackground
            border.width: 1
            border.color: AppPalette.cardStroke
        }
    }
}
