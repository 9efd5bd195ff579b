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
    TwoLineLabel {
        title: row.name
        detail: row.reason
        detailName: "skipReason"
        detailElide: Text.ElideNone
        detailWrapMode: Text.Wrap
    }
}
