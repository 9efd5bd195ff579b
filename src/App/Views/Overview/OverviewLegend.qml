import QtQuick
import QtQuick.Layouts
import Spacehound

// The ring's legend in two columns: one row per category the suggestions could free (a button to the
// suggestions), then kept, purgeable and free. The row under the pointer highlights its slice of the ring.
GridLayout {
    id: legend

    required property OverviewPresenter presenter

    columns: 2
    rowSpacing: 8
    columnSpacing: 8

    // The linter cannot follow this file's ids into the delegate (the legend's presenter).
    // qmllint disable unqualified
    Repeater {
        model: legend.presenter.legend

        LegendEntry {
            id: row

            required property string key
            required property string label
            required property string amount
            required property bool isCategory
            required property string tooltip

            objectName: "legend-" + key
            text: label
            amountText: amount
            swatch: isCategory ? AppPalette.categoryFills[key]
                    : key === "kept" ? AppPalette.kept
                    : key === "purgeable" ? AppPalette.purgeable : AppPalette.free
            outlined: key === "free"
            isHighlighted: legend.presenter.highlighted === key
            isButton: isCategory
            tip: tooltip
            Accessible.description: isCategory ? "Opens Suggestions" : ""
            Layout.fillWidth: true
            Layout.minimumWidth: 10
            Layout.preferredWidth: 1
            onHoveredChanged: hovered ? legend.presenter.enterLegendRow(key) : legend.presenter.leaveLegendRow(key)
            onClicked: if (isCategory) legend.presenter.showSuggestions()
        }
    }
    // qmllint enable unqualified
}
