import QtQuick
import QtQuick.Layouts
import Spacehound

// The welcome's third page: the access state, with the steps to grant access while it is off (on Linux
// nothing withholds it, so the page shows its granted form).
ColumnLayout {
    id: page

    required property OnboardingFlow flow

    spacing: 18

    SymbolIcon {
        symbol: page.flow.accessSymbol
        size: Typography.heroSymbol
        color: page.flow.hasFullDiskAccess ? AppPalette.good : AppPalette.accent
        Layout.alignment: Qt.AlignHCenter
    }
    Text {
        objectName: "accessTitle"
        text: page.flow.accessTitle
        color: AppPalette.primaryText
        font.pixelSize: Typography.largeTitle
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        Layout.fillWidth: true
    }
    Text {
        text: page.flow.accessExplanation
        color: AppPalette.secondaryText
        font.pixelSize: Typography.body
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        Layout.maximumWidth: 440
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignHCenter
    }
    ColumnLayout {
        visible: !page.flow.hasFullDiskAccess
        spacing: 6
        Layout.alignment: Qt.AlignHCenter

        Repeater {
            model: ["Click Open Settings.", "Turn on Spacehound under Full Disk Access.", "Come back here. Spacehound notices on its own."]

            RowLayout {
                id: step

                required property string modelData
                required property int index

                spacing: 10
                Rectangle {
                    implicitWidth: 20
                    implicitHeight: 20
                    radius: 10
                    color: AppPalette.tint(AppPalette.accent, 0.15)
                    Text {
                        anchors.centerIn: parent
                        text: step.index + 1
                        color: AppPalette.primaryText
                        font.pixelSize: Typography.caption
                        font.weight: Font.Bold
                    }
                }
                Text {
                    text: step.modelData
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.callout
                }
            }
        }
    }
    RowLayout {
        visible: !page.flow.hasFullDiskAccess
        spacing: 6
        Layout.alignment: Qt.AlignHCenter

        Spinner {
            size: 14
        }
        Text {
            text: "Checking\u2026"
            color: AppPalette.secondaryText
            font.pixelSize: Typography.caption
        }
    }
}
