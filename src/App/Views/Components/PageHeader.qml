import QtQuick
import QtQuick.Layouts
import Spacehound

// A page's title, an optional subtitle below it, and an accessory (the children) at the trailing end, at
// least 16 points from the texts. Title and accessory share the first text baseline.
RowLayout {
    id: header

    property string title
    property string subtitle
    default property alias accessory: accessoryRow.data

    spacing: 8

    ColumnLayout {
        spacing: 4
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop

        Text {
            id: titleText
            text: header.title
            color: AppPalette.primaryText
            font.pixelSize: Typography.pageTitle
            font.weight: Font.Bold
            font.letterSpacing: -0.4
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Text {
            text: header.subtitle
            visible: header.subtitle.length > 0
            color: AppPalette.secondaryText
            font.pixelSize: Typography.callout
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    Item {
        Layout.minimumWidth: 16 - 2 * header.spacing
    }

    Row {
        id: accessoryRow
        spacing: 8
        Layout.alignment: Qt.AlignTop
        // Baseline of the accessory's first text on the title's baseline.
        Layout.topMargin: Math.max(0, titleText.baselineOffset - (children.length > 0 ? children[0].baselineOffset : 0))
    }
}
