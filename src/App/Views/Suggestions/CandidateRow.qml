import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// One suggested item: its check box (an eye for items shown for information only), icon, title, second
// line and size, with what the field guide says about it on hover and a button that shows it in the file
// manager. A row past the rule's first 40 is made only once its group shows all.
Item {
    id: row

    required property var path
    required property string title
    required property string detail
    required property string tooltip
    required property string sizeText
    required property bool reportOnly
    required property string checkState
    required property string checkLabel
    required property bool beyondCap
    property CleanupViewModel page
    // The page's one menu of files, opened here for this row.
    property FileMenu fileMenu
    property bool showsAll: false
    readonly property bool shown: !beyondCap || showsAll

    visible: shown
    implicitHeight: shown ? body.implicitHeight : 0
    Layout.fillWidth: true

    Loader {
        id: body
        width: parent.width
        active: row.shown
        // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
        // qmllint disable unqualified
        sourceComponent: Item {
            implicitHeight: line.implicitHeight + 8

            HoverHandler {
                id: hover
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: row.fileMenu.openFor(row.path)
            }
            // The highlight reaches 6 points past the contents, which line up with the rule's text.
            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: -6
                anchors.rightMargin: -6
                radius: 6
                color: hover.hovered ? AppPalette.tint(AppPalette.primaryText, 0.04)
                                     : AppPalette.clear
            }
            RowLayout {
                id: line
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                CheckButton {
                    objectName: "candidateCheckBox"
                    visible: !row.reportOnly
                    checkState: row.checkState
                    Accessible.name: row.checkLabel
                    onClicked: row.page.toggleCandidate(row.path)
                }
                SymbolIcon {
                    visible: row.reportOnly
                    symbol: "eye"
                    size: Typography.body
                    color: AppPalette.secondaryText
                    Layout.preferredWidth: 20
                    HoverHandler {
                        id: eyeHover
                    }
                    ToolTip.visible: eyeHover.hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Spacehound shows this, but you decide what to do with it."
                }
                FileLabel {
                    path: row.path
                    title: row.title
                    detail: row.detail
                    tooltip: row.tooltip
                }
                AbstractButton {
                    visible: hover.hovered
                    padding: 0
                    Accessible.name: "Show in File Manager"
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: "Show in File Manager"
                    onClicked: FileActions.reveal(row.path)
                    contentItem: SymbolIcon {
                        symbol: "magnifyingglass.circle"
                        size: Typography.body
                        color: AppPalette.secondaryText
                    }
                    background: null
                }
                Text {
                    text: row.sizeText
                    color: AppPalette.secondaryText
                    font.family: Typography.tabularFamily
                    font.pixelSize: Typography.callout
                }
            }
        }
        // qmllint enable unqualified
    }
}
