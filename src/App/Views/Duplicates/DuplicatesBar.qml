import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// The bar pinned below the duplicates page while it has groups: how many copies are picked and how much
// they take, how they stand with regard to the tray, and the two ways forward: adding them to the tray,
// or adding them and opening the review. Nothing moves from here.
PageBar {
    id: bar

    required property DuplicatesPresenter presenter

    implicitHeight: content.implicitHeight + 24

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 14

        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Text {
                objectName: "selectionLine"
                text: bar.presenter.selectionLine
                color: AppPalette.primaryText
                font.pixelSize: Typography.callout
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            RowLayout {
                spacing: 4
                Layout.fillWidth: true
                SymbolIcon {
                    visible: bar.presenter.allInCleanup
                    symbol: "tray.full"
                    size: Typography.caption
                    color: AppPalette.stagedText
                }
                Text {
                    objectName: "barStatus"
                    text: bar.presenter.barStatusText
                    color: bar.presenter.allInCleanup ? AppPalette.stagedText : AppPalette.secondaryText
                    font.pixelSize: Typography.caption
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
        }
        BorderedButtonStyle {
            objectName: "addButton"
            text: bar.presenter.addButtonText
            symbol: "tray.and.arrow.down"
            enabled: bar.presenter.canAdd
            onClicked: bar.presenter.addToCleanup()
        }
        ProminentButtonStyle {
            objectName: "reviewButton"
            text: "Review & Clean Up\u2026"
            symbol: "checklist"
            enabled: bar.presenter.canReview
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Adds the selected copies to Cleanup, then lists everything waiting there. Nothing moves until you confirm."
            onClicked: bar.presenter.review()
        }
    }
}
