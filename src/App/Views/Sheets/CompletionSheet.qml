import QtQuick
import Spacehound

// The summary of a finished cleanup (AppModel.completion); not built yet. It closes itself with
// AppModel.dismissCompletion().
SheetPlaceholder {
    title: "Cleanup finished"
    closeTitle: "Done"
    onCloseRequested: AppModel.dismissCompletion()
}
