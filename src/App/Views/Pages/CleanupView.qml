import QtQuick
import Spacehound

// The suggestions page; not built yet.
PagePlaceholder {
    section: AppModel.AppSection.suggestions
}
