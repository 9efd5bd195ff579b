import QtQuick
import QtQuick.Layouts
import Spacehound

// The bar pinned to the bottom of the suggestions page: how much is staged, emptying the tray, and the
// way to the review. The total springs to each new value unless `reduceMotion` is on.
PageBar {
    id: bar

    property CleanupViewModel page
    property bool reduceMotion: AppPalette.reduceMotion
    property real shownTotal: page ? page.trayTotal : 0

    implicitHeight: content.implicitHeight + 24

    Behavior on shownTotal {
        enabled: !bar.reduceMotion
        SpringAnimation { spring: 5; damping: 0.6; epsilon: 1 }
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 22
        anchors.rightMargin: 22
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 14

        SymbolIcon {
            symbol: bar.page.trayIsEmpty ? "tray" : "tray.full.fill"
            size: Typography.title2
            color: bar.page.trayIsEmpty ? AppPalette.secondaryText : AppPalette.stagedText
        }
        ColumnLayout {
            spacing: 1
            CountingBytes {
                objectName: "trayTotal"
                bytes: bar.shownTotal
                valueFont: Qt.font({ pixelSize: Typography.figureSmall, weight: Font.Bold })
                unitFont: Qt.font({ pixelSize: Typography.body, weight: Font.DemiBold })
            }
            Text {
                objectName: "trayCount"
                text: bar.page.trayCountText
                color: AppPalette.secondaryText
                font.pixelSize: Typography.caption
            }
        }
        Item {
            Layout.fillWidth: true
        }
        BorderedButtonStyle {
            objectName: "unstageAll"
            visible: !bar.page.trayIsEmpty
            text: "Unstage All"
            onClicked: bar.page.unstageAll()
        }
        ProminentButtonStyle {
            objectName: "reviewButton"
            text: "Review & Clean Up\u2026"
            symbol: "checklist"
            enabled: !bar.page.trayIsEmpty
            onClicked: bar.page.review()
        }
    }
}
