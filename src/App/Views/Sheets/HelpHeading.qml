import QtQuick
import QtQuick.Layouts
import Spacehound

// A section heading of the help sheet.
Text {
    property string title

    text: title
    color: AppPalette.primaryText
    font.pixelSize: Typography.title2
    font.weight: Font.DemiBold
    wrapMode: Text.Wrap
    Accessible.role: Accessible.Heading
    Layout.fillWidth: true
}
