import QtQuick
import QtQuick.Layouts
import Spacehound

// A name over a second line that says more of it (where it is, why it stayed, when it was taken): the name
// in the primary colour, elided at its end, over the detail in the secondary colour at the caption size,
// elided in its middle so that a path keeps both ends (`detailElide` and `detailWrapMode` say otherwise).
// `FileLabel` and the rows that name an item without its icon show their two lines with it.
ColumnLayout {
    id: label

    property string title
    property string detail
    property int titleSize: Typography.callout
    property alias detailElide: detailText.elide
    property alias detailWrapMode: detailText.wrapMode
    // The detail line's object name, for tests that read it.
    property alias detailName: detailText.objectName

    spacing: 1
    Layout.fillWidth: true

    Text {
        text: label.title
        color: AppPalette.primaryText
        font.pixelSize: label.titleSize
        elide: Text.ElideRight
        Layout.fillWidth: true
    }
    Text {
        id: detailText
        text: label.detail
        color: AppPalette.secondaryText
        font.pixelSize: Typography.caption
        elide: Text.ElideMiddle
        Layout.fillWidth: true
    }
}
