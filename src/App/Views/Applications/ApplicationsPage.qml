import QtQuick
import Spacehound

// The applications page; not built yet.
PagePlaceholder {
    section: AppModel.AppSection.applications
}
