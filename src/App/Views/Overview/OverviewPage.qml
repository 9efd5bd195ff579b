import QtQuick
import Spacehound

// The overview page; not built yet.
PagePlaceholder {
    section: AppModel.AppSection.overview
}
