import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// What the cleanup did: a check mark that draws itself, how much went to the Trash and how many items,
// every skipped item with its reason, whether the history could keep it, "Undo" for the whole cleanup
// with its progress and what did not come back, and "Done" (Return).
Item {
    id: sheet

    readonly property alias completion: completion
    property bool reduceMotion: AppPalette.reduceMotion
    property real drawn: 0
    property bool popped: false

    implicitWidth: 460
    implicitHeight: column.implicitHeight + 56
    focus: true
    Keys.onReturnPressed: completion.done()
    Keys.onEnterPressed: completion.done()
    Keys.onEscapePressed: completion.done()

    CompletionModel {
        id: completion
        app: AppModel
    }

    Component.onCompleted: {
        if (reduceMotion) {
            drawn = 1
            popped = true
        } else {
            popped = true
            drawAnimation.start()
        }
        completion.announce(announcer)
    }

    SequentialAnimation {
        id: drawAnimation
        PauseAnimation { duration: 150 }
        NumberAnimation { target: sheet; property: "drawn"; to: 1; duration: 500; easing.type: Easing.OutCubic }
    }

    // Tells assistive technology what happened, as an alert of the sheet.
    Item {
        id: announcer
        Accessible.role: Accessible.AlertMessage
        Accessible.name: completion.announcement
    }

    ColumnLayout {
        id: column
        x: 28
        y: 28
        width: sheet.width - 56
        spacing: 18

        Item {
            implicitWidth: 96
            implicitHeight: 96
            Layout.alignment: Qt.AlignHCenter
            Accessible.ignored: true
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: AppPalette.tint(AppPalette.good, 0.12)
                scale: sheet.popped ? 1 : 0.6
                Behavior on scale {
                    enabled: !sheet.reduceMotion
                    SpringAnimation { spring: 6; damping: 0.35; epsilon: 0.005 }
                }
            }
            CheckmarkItem {
                anchors.centerIn: parent
                width: 44
                height: 36
                drawn: sheet.drawn
                color: AppPalette.good
                lineWidth: 7
            }
        }

        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            Text {
                objectName: "completionTitle"
                text: completion.title
                color: AppPalette.secondaryText
                font.pixelSize: Typography.title3
                font.weight: Font.DemiBold
                Layout.alignment: Qt.AlignHCenter
            }
            CountUpBytes {
                objectName: "completionBytes"
                bytes: completion.totalBytes
                reduceMotion: sheet.reduceMotion
                valueFont: Qt.font({ pixelSize: Typography.figureLarge, weight: Font.Bold })
                unitFont: Qt.font({ pixelSize: Typography.figureSmall, weight: Font.DemiBold })
                Layout.alignment: Qt.AlignHCenter
            }
            Text {
                objectName: "completionCountLine"
                text: completion.countLine
                color: AppPalette.secondaryText
                font.pixelSize: Typography.callout
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            Text {
                objectName: "recordWarning"
                visible: text.length > 0
                text: completion.recordWarning
                color: AppPalette.warning
                font.pixelSize: Typography.callout
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
        }

        ReasonBox {
            objectName: "skippedBox"
            visible: completion.skipped.count > 0
            symbol: "exclamationmark.shield"
            title: completion.skippedTitle
            titleItem.objectName: "skippedTitle"
            model: completion.skipped
            Layout.fillWidth: true
        }

        ReasonBox {
            objectName: "notRestoredBox"
            visible: completion.notRestored.count > 0
            symbol: "arrow.uturn.backward"
            title: completion.notRestoredTitle
            titleItem.objectName: "notRestoredTitle"
            model: completion.notRestored
            Layout.fillWidth: true
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            BorderedButtonStyle {
                objectName: "undoButton"
                visible: completion.showsUndo
                enabled: !completion.isUndoing
                text: "Undo"
                symbol: "arrow.uturn.backward"
                onClicked: completion.undo()
            }
            RowLayout {
                visible: completion.isUndoing
                spacing: 8
                ProgressBar {
                    objectName: "undoProgress"
                    from: 0
                    to: completion.undoProgressBound
                    value: completion.undoProgressValue
                    Layout.preferredWidth: 100
                }
                Text {
                    objectName: "undoProgressText"
                    text: completion.undoProgressText
                    color: AppPalette.secondaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.callout
                }
            }
            Item {
                Layout.fillWidth: true
            }
            ProminentButtonStyle {
                objectName: "doneButton"
                text: "Done"
                onClicked: completion.done()
            }
        }
    }
}
