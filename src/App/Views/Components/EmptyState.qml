import QtQuick
import QtQuick.Layouts
import Spacehound

// What a page shows when it has nothing to list: a large symbol, a title, a message and actions (the
// children), centred in all the space it is given.
Item {
    id: state

    property string symbol
    property string title
    property string message
    default property alias actions: actionRow.data

    implicitWidth: column.implicitWidth + 80
    implicitHeight: column.implicitHeight + 80

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.max(0, state.width - 80)
        spacing: 14

        SymbolIcon {
            symbol: state.symbol
            size: 44
            color: AppPalette.tertiaryText
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            text: state.title
            color: AppPalette.primaryText
            font.pixelSize: Typography.stateTitle
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Text {
            text: state.message
            visible: state.message.length > 0
            color: AppPalette.secondaryText
            font.pixelSize: Typography.callout
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.min(420, column.width)
        }
        Row {
            id: actionRow
            spacing: 8
            visible: children.length > 0
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
        }
    }
}
