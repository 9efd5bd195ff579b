import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// A column's title over the find page's results; a click sorts by the column, a second one turns the
// order. The column the rows are sorted by first shows its direction.
AbstractButton {
    id: header

    required property string title
    required property int column
    property FindPresenter presenter
    property bool trailing: false
    readonly property bool sorted: presenter.isSorted && presenter.sortColumn === column

    implicitHeight: 26
    leftPadding: 8
    rightPadding: 8
    focusPolicy: Qt.TabFocus
    Accessible.name: title
    onClicked: presenter.sortBy(column)

    contentItem: RowLayout {
        spacing: 4
        layoutDirection: header.trailing ? Qt.RightToLeft : Qt.LeftToRight
        Text {
            text: header.title
            color: header.sorted ? AppPalette.primaryText : AppPalette.secondaryText
            font.pixelSize: Typography.caption
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Layout.maximumWidth: header.availableWidth - 16
        }
        SymbolIcon {
            objectName: "sortIndicator"
            visible: header.sorted
            symbol: header.presenter.sortAscending ? "chevron.up" : "chevron.down"
            size: Typography.caption
            color: AppPalette.secondaryText
        }
        Item {
            Layout.fillWidth: true
        }
    }
    background: Rectangle {
        color: header.down ? AppPalette.tint(AppPalette.primaryText, 0.06) : AppPalette.clear
        FocusRing {
            visible: header.visualFocus
            anchors.margins: -2
            radius: 4
        }
    }
}
