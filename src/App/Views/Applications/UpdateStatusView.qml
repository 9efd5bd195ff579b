import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// What an application's update feed said, at the end of its row in the updates tab: a dash before any
// check, a progress indicator while checking, "Up to date", the version available with "Open", "Couldn't
// check" with the reason as tooltip, the App Store's button, or the states without a feed to check.
Item {
    id: status

    property int updateState: AppsModel.UpdateState.none
    property string statusText
    property string tooltip

    signal open()
    signal openAppStore()

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight

    RowLayout {
        id: content
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Spinner {
            visible: status.updateState === AppsModel.UpdateState.checking
            size: 14
        }
        ButtonLabel {
            visible: status.updateState === AppsModel.UpdateState.upToDate
            symbol: "checkmark.circle"
            text: status.statusText
            color: AppPalette.good
            symbolSize: Typography.callout
            font.pixelSize: Typography.callout
        }
        Text {
            visible: status.updateState === AppsModel.UpdateState.available
            text: status.statusText
            color: AppPalette.accent
            font.pixelSize: Typography.callout
            font.weight: Font.DemiBold
        }
        BorderedButtonStyle {
            objectName: "openButton"
            visible: status.updateState === AppsModel.UpdateState.available
            text: "Open"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: status.tooltip
            onClicked: status.open()
        }
        LinkButton {
            visible: status.updateState === AppsModel.UpdateState.managedByAppStore
            text: status.statusText
            onClicked: status.openAppStore()
        }
        Text {
            objectName: "statusText"
            visible: status.updateState === AppsModel.UpdateState.none || status.updateState === AppsModel.UpdateState.failed
                || status.updateState === AppsModel.UpdateState.noFeed || status.updateState === AppsModel.UpdateState.updatedByManager
            text: status.statusText
            color: status.updateState === AppsModel.UpdateState.failed ? AppPalette.secondaryText : AppPalette.tertiaryText
            font.pixelSize: Typography.callout
            HoverHandler {
                id: failureHover
                enabled: status.tooltip.length > 0
            }
            ToolTip.visible: failureHover.hovered
            ToolTip.delay: 600
            ToolTip.text: status.tooltip
        }
    }
}
