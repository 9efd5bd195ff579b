import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One saved snapshot: its pick box, its name over its date and file count, its size, and the button that
// forgets it.
RowLayout {
    id: row

    required property string key
    required property string name
    required property string detail
    required property string sizeText
    required property bool picked
    property HistoryPresenter presenter

    objectName: "snapshot-" + key
    spacing: 10
    Layout.fillWidth: true

    CheckButton {
        objectName: "pick"
        checkState: row.picked ? Qt.Checked : Qt.Unchecked
        Accessible.name: row.name
        onClicked: row.presenter.togglePick(row.key)
    }
    TwoLineLabel {
        title: row.name
        detail: row.detail
        detailName: "snapshotDetail"
        detailElide: Text.ElideRight
    }
    Text {
        text: row.sizeText
        color: AppPalette.secondaryText
        font.family: Typography.tabularFamily
        font.pixelSize: Typography.callout
    }
    AbstractButton {
        id: forget
        objectName: "forget"
        implicitWidth: 20
        implicitHeight: 20
        padding: 0
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Button
        Accessible.name: "Forget this snapshot"
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: "Forget this snapshot (Spacehound's own record, not your files)"
        onClicked: row.presenter.forget(row.key)
        contentItem: SymbolIcon {
            symbol: "xmark.circle"
            size: Typography.body
            color: AppPalette.secondaryText
        }
        background: FocusRing {
            visible: forget.visualFocus
            anchors.margins: -2
            radius: 10
        }
    }
}
