import QtQuick
import QtQuick.Layouts
import Spacehound

// The help sheet's timeline from suggestion to the Trash: four steps joined by a line, the first in the
// staged look.
ColumnLayout {
    id: journey

    spacing: 16

    HelpHeading { title: "From suggestion to the Trash" }

    ColumnLayout {
        spacing: 0
        Layout.fillWidth: true

        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // qmllint disable unqualified
        Repeater {
            id: steps
            model: [
                { symbol: "tray.and.arrow.down.fill", title: "Staged", staged: true,
                  detail: "Checked items wait in the Cleanup tray, and the tray remembers them between launches. Nothing has moved yet." },
                { symbol: "checklist", title: "Reviewed by you", staged: false,
                  detail: "Review & Clean Up lists every staged item with its size. Remove anything you want to keep. Only Move to Trash in that list moves anything." },
                { symbol: "checkmark.shield", title: "Checked again", staged: false,
                  detail: "Right before moving, each item is checked once more. If it's gone, changed since it was measured, open in an app, or now protected, it's skipped and you're told why." },
                { symbol: "arrow.uturn.backward", title: "Undoable", staged: false,
                  detail: "History keeps every cleanup. Undo puts a whole cleanup back, and Put Back restores a single item, as long as it's still in the Trash." }
            ]

            RowLayout {
                id: step

                required property var modelData
                required property int index
                readonly property bool isLast: index === steps.count - 1

                spacing: 14
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData.title + ". " + modelData.detail

                Item {
                    implicitWidth: 32
                    Layout.fillHeight: true
                    Layout.alignment: Qt.AlignTop

                    Rectangle {
                        id: circle
                        width: 32
                        height: 32
                        radius: 16
                        color: step.modelData.staged
                               ? AppPalette.staged
                               : AppPalette.tint(AppPalette.accent, 0.12)
                        SymbolIcon {
                            anchors.centerIn: parent
                            symbol: step.modelData.symbol
                            size: Typography.callout
                            font.weight: Font.DemiBold
                            color: step.modelData.staged ? AppPalette.onStaged : AppPalette.accent
                        }
                    }
                    Rectangle {
                        visible: !step.isLast
                        x: 15
                        anchors.top: circle.bottom
                        anchors.bottom: parent.bottom
                        width: 2
                        color: AppPalette.cardStroke
                    }
                }

                ColumnLayout {
                    spacing: 3
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    Layout.bottomMargin: step.isLast ? 0 : 18
                    Layout.alignment: Qt.AlignTop
                    Text {
                        text: step.modelData.title
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.headline
                        font.weight: Font.DemiBold
                        Layout.fillWidth: true
                    }
                    Text {
                        text: step.modelData.detail
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.body
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
