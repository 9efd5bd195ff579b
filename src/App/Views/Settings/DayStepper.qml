import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A form row of a day count: its label with the value, and the two presses of its stepper, each greyed out
// where a press would change nothing.
FormRow {
    id: row

    required property SettingsStepper stepper

    label: stepper.text

    Row {
        Repeater {
            model: [{ "symbol": "minus", "name": "Decrease", "up": false }, { "symbol": "plus", "name": "Increase", "up": true }]

            BorderedButtonStyle {
                required property var modelData

                objectName: modelData.up ? "increase" : "decrease"
                symbol: modelData.symbol
                enabled: modelData.up ? row.stepper.canIncrease : row.stepper.canDecrease
                leftPadding: 8
                rightPadding: 8
                Accessible.name: modelData.name + " " + row.stepper.text
                onClicked: modelData.up ? row.stepper.increase() : row.stepper.decrease()
            }
        }
    }
}
