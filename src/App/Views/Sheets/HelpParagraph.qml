import QtQuick
import QtQuick.Layouts
import Spacehound

// A paragraph of the help sheet in body text, wrapping to the section's width.
Text {
    color: AppPalette.primaryText
    font.pixelSize: Typography.body
    wrapMode: Text.Wrap
    lineHeight: 1.1
    Layout.fillWidth: true
}
