import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One login item: its gear, its name over what it runs, and its switch, which shows the entry's state as
// read and asks for the other one; while entries cannot be switched, a lock with the reason instead.
RowLayout {
    id: row

    required property var plistPath
    required property string label
    required property string detail
    required property string symbol
    required property bool isOn
    property bool canSwitch: true
    property string lockReason

    signal switched(bool enabled)
    signal menuRequested()

    height: Math.max(implicitHeight, 30) + 4
    spacing: 10

    SymbolIcon {
        symbol: row.symbol
        size: Typography.body
        color: AppPalette.secondaryText
        Layout.preferredWidth: 22
    }
    ColumnLayout {
        spacing: 1
        Layout.fillWidth: true
        Text {
            text: row.label
            color: AppPalette.primaryText
            font.pixelSize: Typography.body
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: true
        }
        Text {
            text: row.detail
            color: AppPalette.secondaryText
            font.pixelSize: Typography.caption
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }
    ToggleSwitch {
        id: toggle
        objectName: "enabledSwitch"
        visible: row.canSwitch
        // The switch shows the entry as read; the new state arrives when the entries are read again.
        on: row.isOn
        text: "Enabled"
        Accessible.name: row.label + " enabled"
        onSwitched: on => row.switched(on)
    }
    SymbolIcon {
        objectName: "lock"
        visible: !row.canSwitch
        symbol: "lock.fill"
        size: Typography.body
        color: AppPalette.tertiaryText
        HoverHandler {
            id: lockHover
        }
        ToolTip.visible: lockHover.hovered
        ToolTip.delay: 600
        ToolTip.text: row.lockReason
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.menuRequested()
    }
}
