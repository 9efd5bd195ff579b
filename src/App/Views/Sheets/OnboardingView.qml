import QtQuick
import Spacehound

// The welcome shown on a first start; not built yet beyond the step that ends it and scans.
SheetPlaceholder {
    title: "Welcome to Spacehound"
    closeTitle: "Start Scanning"
    onCloseRequested: AppModel.finishOnboarding(true)
}
