import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The find page's search field in its rounded box: the magnifier, the text (every change searches at
// once; Return searches again) and, while there is text, a button that clears it. The box's edge turns
// accent while the field has the keyboard.
Rectangle {
    id: box

    required property FindPresenter presenter
    readonly property alias field: field

    function focusField() {
        field.forceActiveFocus()
    }

    implicitHeight: row.implicitHeight + 20
    radius: 10
    color: AppPalette.cardBackground
    border.width: 1
    border.color: field.activeFocus ? AppPalette.tint(AppPalette.accent, 0.6)
                                    : AppPalette.tint(AppPalette.secondaryText, 0.2)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 10

        SymbolIcon {
            symbol: "magnifyingglass"
            size: Typography.title3
            color: AppPalette.secondaryText
        }
        TextField {
            id: field
            objectName: "searchField"
            text: box.presenter.text
            placeholderText: "Search by name \u2014 try \u201Cinvoice 2024\u201D or \u201Ciso\u201D"
            placeholderTextColor: AppPalette.tertiaryText
            color: AppPalette.primaryText
            selectionColor: AppPalette.accent
            selectedTextColor: AppPalette.onAccent
            font.pixelSize: Typography.title3
            padding: 0
            background: null
            Accessible.name: "Search"
            Layout.fillWidth: true
            onTextEdited: box.presenter.text = text
            onAccepted: box.presenter.search()
        }
        AbstractButton {
            id: clearButton
            objectName: "clearButton"
            visible: box.presenter.showsClear
            padding: 0
            focusPolicy: Qt.TabFocus
            Accessible.name: "Clear search"
            onClicked: {
                box.presenter.clearText()
                field.forceActiveFocus()
            }
            contentItem: SymbolIcon {
                symbol: "xmark.circle.fill"
                size: Typography.title3
                color: AppPalette.secondaryText
            }
            background: FocusRing {
                visible: clearButton.visualFocus
                anchors.margins: -3
            }
        }
    }
}
