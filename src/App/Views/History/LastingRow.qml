import QtQuick
import QtQuick.Layouts
import Spacehound

// One rule (or category) of the space-that-lasts card: its icon, title and verdict, a bar of what stayed
// free against what came back, and the figures; read as one.
RowLayout {
    id: row

    required property string key
    required property string title
    required property string category
    required property string verdict
    required property bool verdictIsWarning
    required property double stayedShare
    required property bool hasStayed
    required property bool hasCameBack
    required property string figures

    objectName: "lasting-" + key
    spacing: 12
    Layout.fillWidth: true
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ", " + verdict + ", " + figures

    CategoryIcon {
        category: row.category
        size: 24
    }
    ColumnLayout {
        spacing: 4
        Layout.fillWidth: true

        RowLayout {
            spacing: 0
            Layout.fillWidth: true
            Text {
                text: row.title
                color: AppPalette.primaryText
                font.pixelSize: Typography.callout
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBaseline
                Accessible.ignored: true
            }
            Text {
                objectName: "verdict"
                text: row.verdict
                color: row.verdictIsWarning ? AppPalette.warning : AppPalette.secondaryText
                font.pixelSize: Typography.caption
                Layout.leftMargin: 8
                Layout.alignment: Qt.AlignBaseline
                Accessible.ignored: true
            }
        }
        LastingBar {
            stayedShare: row.stayedShare
            hasStayed: row.hasStayed
            hasCameBack: row.hasCameBack
            Layout.fillWidth: true
        }
        Text {
            objectName: "figures"
            text: row.figures
            color: AppPalette.secondaryText
            font.family: Typography.tabularFamily
            font.pixelSize: Typography.caption
            elide: Text.ElideRight
            Layout.fillWidth: true
            Accessible.ignored: true
        }
    }
}
