import QtQuick
import Spacehound

// The history page; not built yet.
PagePlaceholder {
    section: AppModel.AppSection.history
}
