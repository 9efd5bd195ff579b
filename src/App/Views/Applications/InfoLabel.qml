import QtQuick
import QtQuick.Layouts
import Spacehound

// A tab's explanation line: the "info.circle" symbol before a callout text in the secondary style.
RowLayout {
    id: label

    property string text

    spacing: 5

    SymbolIcon {
        symbol: "info.circle"
        size: Typography.callout
        color: AppPalette.secondaryText
        Layout.alignment: Qt.AlignTop
    }
    Text {
        text: label.text
        color: AppPalette.secondaryText
        font.pixelSize: Typography.callout
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
