import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// An item's notes as small capsules, in order, wrapping onto further rows: what the system frees by
// itself, what is hidden, what has suggestions (a button to them) and what another app manages.
Flow {
    id: badges

    required property var notes
    required property BreakdownPresenter presenter

    spacing: 6

    Repeater {
        model: badges.notes

        AbstractButton {
            id: badge

            required property var modelData
            readonly property color tone: AppPalette.toneColors[modelData.tone]
            readonly property bool acts: modelData.action !== BreakdownPresenter.BadgeAction.none

            objectName: "badge-" + modelData.text
            enabled: true
            hoverEnabled: true
            focusPolicy: acts ? Qt.TabFocus : Qt.NoFocus
            leftPadding: 8
            rightPadding: 8
            topPadding: 3
            bottomPadding: 3
            Accessible.role: acts ? Accessible.Button : Accessible.StaticText
            Accessible.name: modelData.text
            ToolTip.visible: hovered && modelData.help.length > 0
            ToolTip.delay: 600
            ToolTip.text: modelData.help
            onClicked: {
                if (modelData.action === BreakdownPresenter.BadgeAction.showSuggestions)
                    badges.presenter.showSuggestions()
                else if (modelData.action === BreakdownPresenter.BadgeAction.openAccessSettings)
                    badges.presenter.openAccessSettings()
            }

            background: Rectangle {
                radius: height / 2
                color: AppPalette.tint(badge.tone, 0.1)

                FocusRing {
                    visible: badge.visualFocus
                }
            }
            contentItem: ButtonLabel {
                symbol: badge.modelData.symbol
                text: badge.modelData.text
                color: badge.tone
                font: Qt.font({ pixelSize: Typography.caption, weight: Font.Medium })
                symbolSize: Typography.caption
                spacing: 4
            }
        }
    }
}
