import QtQuick
import Spacehound

// The review of what is staged before it moves to the Trash; not built yet. It closes itself with
// AppModel.dismissCompletion().
SheetPlaceholder {
    title: "Review & Clean Up"
    closeTitle: "Cancel"
    onCloseRequested: AppModel.dismissCompletion()
}
