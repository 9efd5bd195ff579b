import QtQuick
import QtQuick.Layouts
import Spacehound

// One item a cleanup skipped: its name and why it stayed where it was.
RowLayout {
    id: row

    required property var key
    required property string name
    required property string reason

    spacing: 8
    Layout.fillWidth: true

    SymbolIcon {
        symbol: "exclamationmark.shield"
        size: Typography.callout
        color: AppPalette.warning
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 1
    }
    ColumnLayout {
        spacing: 1
        Layout.fillWidth: true
        Text {
            text: row.name
            color: AppPalette.primaryText
            font.pixelSize: Typography.callout
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Text {
            objectName: "skipReason"
            text: row.reason
            color: AppPalette.secondaryText
            font.pixelSize: Typography.caption
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }
}
