import QtQuick
import QtQuick.Controls.Basic
import Spacehound

// A menu of the menu bar: its commands with their symbols and shortcuts, wide enough for the longest title
// beside its shortcut ("Scan Home Folder" and "Ctrl+Shift+H").
Menu {
    width: 280
    delegate: SymbolMenuItem {}
}
