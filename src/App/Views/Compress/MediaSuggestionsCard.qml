import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Spacehound

// "Largest videos and photos": up to eight of the scan's largest videos and photos worth a smaller copy,
// each with its folder and size and "Add to Queue" (or "Queued" while it is in the queue), or a line that
// says why there are none.
Card {
    id: suggestionsCard

    required property CompressPresenter presenter
    required property FileMenu fileMenu

    padding: 14

    ColumnLayout {
        spacing: 8
        Layout.fillWidth: true

        Text {
            text: "Largest videos and photos"
            color: AppPalette.primaryText
            font.pixelSize: Typography.headline
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "suggestionsStatus"
            visible: text.length > 0
            text: suggestionsCard.presenter.suggestionsStatus
            color: AppPalette.secondaryText
            font.pixelSize: Typography.callout
        }

        // The rows come and go with the model, so they stand in a positioner: a layout holds on to a removed
        // row until its own next polish, and a resize of the card that comes first would reach the deleted row.
        // qmllint disable unqualified
        Column {
            id: suggestionColumn
            visible: suggestionRows.count > 0
            spacing: 8
            Layout.fillWidth: true

            Repeater {
                id: suggestionRows
                objectName: "suggestionRows"
                model: suggestionsCard.presenter.suggestions

                RowLayout {
                    id: suggestion

                    required property var path
                    required property string name
                    required property string folder
                    required property string sizeText
                    required property bool queued

                    spacing: 10
                    width: suggestionColumn.width

                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: suggestionsCard.fileMenu.openFor(suggestion.path)
                    }
                    FileLabel {
                        path: suggestion.path
                        title: suggestion.name
                        detail: suggestion.folder
                        iconSize: 24
                        Layout.fillWidth: true
                    }
                    Text {
                        text: suggestion.sizeText
                        color: AppPalette.secondaryText
                        font.pixelSize: Typography.callout
                        font.family: Typography.tabularFamily
                    }
                    BorderedButtonStyle {
                        objectName: "addToQueue"
                        text: suggestion.queued ? "Queued" : "Add to Queue"
                        enabled: !suggestion.queued
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: "Adds it to the queue above. Nothing is compressed until you choose Compress."
                        onClicked: suggestionsCard.presenter.addSuggestion(suggestion.path)
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
