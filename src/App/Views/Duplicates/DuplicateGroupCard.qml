import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One group of identical files: the first copy's icon and name with the number and size of the copies,
// a preview button and the space the extra copies take, then a row per copy. Ticking the last copy left
// of a group is refused: the card shakes and says why for two and a half seconds.
Item {
    id: groupCard

    required property var hash
    required property var leadPath
    required property string leadName
    required property string copiesLine
    required property string reclaimableText
    property DuplicatesPresenter presenter
    // The page's one menu of files, for the rows.
    property FileMenu fileMenu
    // A tick was refused a moment ago.
    property bool refused: false
    readonly property string category: "duplicates"
    property real shake: refused ? 1 : 0

    implicitHeight: card.implicitHeight

    Behavior on shake {
        SpringAnimation { spring: 6; damping: 0.25; epsilon: 0.01 }
    }

    // The label goes 2.5 s after the first of several quick refusals.
    function refuse() {
        refused = true
        if (!refusalTimer.running)
            refusalTimer.start()
    }

    Timer {
        id: refusalTimer
        interval: 2500
        onTriggered: groupCard.refused = false
    }

    Card {
        id: card
        width: parent.width
        padding: 12
        transform: Translate {
            x: Math.sin(groupCard.shake * Math.PI * 4) * 6
        }

        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true

            RowLayout {
                spacing: 10
                Layout.fillWidth: true
                Layout.bottomMargin: 2

                FileIcon {
                    path: groupCard.leadPath
                    size: 24
                }
                Text {
                    objectName: "leadName"
                    text: groupCard.leadName
                    color: AppPalette.primaryText
                    font.pixelSize: Typography.headline
                    font.weight: Font.DemiBold
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    Layout.alignment: Qt.AlignBaseline
                    Layout.fillWidth: true
                    // Whole points: a layout rounds a width down, and a text a fraction short of its own width elides.
                    Layout.maximumWidth: Math.ceil(implicitWidth)
                }
                Text {
                    objectName: "copiesLine"
                    text: groupCard.copiesLine
                    color: AppPalette.secondaryText
                    font.pixelSize: Typography.caption
                    Layout.alignment: Qt.AlignBaseline
                }
                Item {
                    Layout.fillWidth: true
                }
                AbstractButton {
                    id: previewButton
                    objectName: "previewButton"
                    padding: 2
                    hoverEnabled: true
                    focusPolicy: Qt.TabFocus
                    Accessible.name: "Preview"
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Preview"
                    onClicked: FileActions.quickLook(groupCard.leadPath)
                    contentItem: SymbolIcon {
                        symbol: "eye"
                        size: Typography.body
                        color: previewButton.hovered ? AppPalette.primaryText : AppPalette.secondaryText
                    }
                    background: FocusRing {
                        visible: previewButton.visualFocus
                        anchors.margins: -3
                        radius: 5
                    }
                }
                Text {
                    objectName: "reclaimable"
                    text: groupCard.reclaimableText
                    color: AppPalette.categoryTexts[groupCard.category]
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.title3
                    font.weight: Font.DemiBold
                }
            }

            Repeater {
                objectName: "copies"
                model: DuplicateCopyList {
                    presenter: groupCard.presenter
                    hash: groupCard.hash
                }
                // Reaches the card from inside the delegate, which Qt 6.4's linter cannot follow.
                // qmllint disable unqualified
                DuplicateFileRow {
                    fileMenu: groupCard.fileMenu
                    onToggled: (path) => {
                        if (!groupCard.presenter.toggle(path))
                            groupCard.refuse()
                    }
                }
                // qmllint enable unqualified
            }

            RowLayout {
                objectName: "refusal"
                spacing: 5
                opacity: groupCard.refused ? 1 : 0
                visible: opacity > 0
                Behavior on opacity {
                    NumberAnimation { duration: 200 }
                }
                SymbolIcon {
                    symbol: "lock.shield"
                    size: Typography.caption
                    color: AppPalette.warning
                }
                Text {
                    text: "One copy always stays. Select another copy to keep first."
                    color: AppPalette.warning
                    font.pixelSize: Typography.caption
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
    }
}
