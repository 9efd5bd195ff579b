import QtQuick
import Spacehound

// The welcome's page dots: three capsules, the current one wide in the accent colour; one accessible
// element read as "Page 2 of 3".
Row {
    id: dots

    property int page
    property string label

    spacing: 7
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    // Reaches this file's ids from inside a component, which Qt 6.4's linter cannot follow.
    // qmllint disable unqualified
    Repeater {
        model: 3

        Rectangle {
            required property int index

            objectName: "dot-" + index
            width: index === dots.page ? 18 : 7
            height: 7
            radius: 3.5
            color: index === dots.page ? AppPalette.accent : AppPalette.tint(AppPalette.secondaryText, 0.3)
            Accessible.ignored: true
            Behavior on width {
                enabled: !AppPalette.reduceMotion
                NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
            }
        }
    }
}
