import QtQuick
import Spacehound

// The ring chart as people and screen readers meet it: the painted ring, and for assistive technologies
// one container, "Disk usage chart", holding an element per slice in list order (also a slice too small
// or negative to draw an arc), named by its label with its detail as the value. The elements draw
// nothing. Items placed inside (the middle's figures) lie over the ring. It moves unless the desktop asks
// for less motion.
RingChart {
    id: ring

    reduceMotion: AppPalette.reduceMotion
    Accessible.role: Accessible.Chart
    Accessible.name: "Disk usage chart"

    Repeater {
        objectName: "sliceElements"
        model: ring.slices

        delegate: Item {
            required property var modelData

            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.label
            Accessible.description: modelData.detail
        }
    }
}
