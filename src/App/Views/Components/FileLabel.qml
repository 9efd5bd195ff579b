import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The part every row that names a file or folder shares (the suggestions' candidates, the review's and the
// tray's staged items): the item's icon before its title over a second line (where it is, or a note), the
// title elided at its end and the second line in its middle; `tooltip`, when given, shows on hovering the
// texts. A row puts its check box, buttons and size around it, with the same spacing.
RowLayout {
    id: label

    property var path
    property string title
    property string detail
    property string tooltip
    property int iconSize: 20
    property int titleSize: Typography.callout

    spacing: 10
    Layout.fillWidth: true

    FileIcon {
        path: label.path
        size: label.iconSize
    }
    TwoLineLabel {
        title: label.title
        detail: label.detail
        titleSize: label.titleSize
        HoverHandler {
            id: textHover
            enabled: label.tooltip.length > 0
        }
        ToolTip.visible: textHover.hovered
        ToolTip.delay: 600
        ToolTip.text: label.tooltip
    }
}
