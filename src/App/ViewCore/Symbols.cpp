/*
 * Finds the font glyph for a symbol name in a table fixed at compile time. Both the lookup and the
 * membership test go through one binary search, which relies on the entries being sorted by name;
 * two compile-time checks guard the order and the uniqueness of the names. The lookup answers an
 * unknown name with the neutral glyph, while the membership test reports it as absent. The table
 * is constant, so references into it stay valid for the whole run.
 */
#include "App/ViewCore/Symbols.hpp"

#include <algorithm>
#include <array>

namespace spacehound::Symbols {

namespace {

// Sorted by name (checked at compile time below). Several names share a glyph where the font has no closer
// picture; the filled and outlined forms differ where the font has both.
constexpr std::array table {
    Glyph { "app", "web_asset", 0xE069 },
    Glyph { "app.badge", "new_releases", 0xE031 },
    Glyph { "applelogo", "laptop_mac", 0xE320 },
    Glyph { "archivebox", "archive", 0xE149 },
    Glyph { "arrow.clockwise", "refresh", 0xE5D5 },
    Glyph { "arrow.down.app", "get_app", 0xE884 },
    Glyph { "arrow.down.circle", "arrow_circle_down", 0xF181 },
    Glyph { "arrow.down.right.and.arrow.up.left", "close_fullscreen", 0xF1CF },
    Glyph { "arrow.down.right.and.arrow.up.left.circle", "compress", 0xE94D },
    Glyph { "arrow.triangle.2.circlepath", "autorenew", 0xE863 },
    Glyph { "arrow.up.forward.app", "open_in_new", 0xE89E },
    Glyph { "arrow.up.left.circle.fill", "arrow_circle_up", 0xF182 },
    Glyph { "arrow.uturn.backward", "undo", 0xE166 },
    Glyph { "arrow.uturn.backward.circle", "undo", 0xE166 },
    Glyph { "arrow.uturn.backward.circle.fill", "undo", 0xE166 },
    Glyph { "bolt", "bolt", 0xEA0B },
    Glyph { "book.closed", "menu_book", 0xEA19 },
    Glyph { "camera", "photo_camera", 0xE412 },
    Glyph { "camera.metering.matrix", "filter_center_focus", 0xE3DC },
    Glyph { "chart.bar.doc.horizontal", "analytics", 0xEF3E },
    Glyph { "chart.pie", "pie_chart", 0xE6C4 },
    Glyph { "checklist", "checklist", 0xE6B1 },
    Glyph { "checkmark", "check", 0xE5CA },
    Glyph { "checkmark.circle", "check_circle_outline", 0xE92D },
    Glyph { "checkmark.circle.fill", "check_circle", 0xE86C },
    Glyph { "checkmark.shield", "verified_user", 0xE8E8 },
    Glyph { "checkmark.shield.fill", "verified_user", 0xE8E8 },
    Glyph { "checkmark.square", "check_box", 0xE834 },
    Glyph { "checkmark.square.fill", "check_box", 0xE834 },
    Glyph { "chevron.compact.right", "chevron_right", 0xE5CC },
    Glyph { "chevron.down", "expand_more", 0xE5CF },
    Glyph { "chevron.left.forwardslash.chevron.right", "code", 0xE86F },
    Glyph { "chevron.right", "chevron_right", 0xE5CC },
    Glyph { "chevron.up", "expand_less", 0xE5CE },
    Glyph { "clock", "schedule", 0xE8B5 },
    Glyph { "clock.arrow.circlepath", "history", 0xE889 },
    Glyph { "clock.arrow.trianglehead.counterclockwise.rotate.90", "history", 0xE889 },
    Glyph { "clock.badge.checkmark", "event_available", 0xE614 },
    Glyph { "desktopcomputer", "desktop_windows", 0xE30C },
    Glyph { "doc", "insert_drive_file", 0xE24D },
    Glyph { "doc.fill", "insert_drive_file", 0xE24D },
    Glyph { "doc.on.doc", "content_copy", 0xE14D },
    Glyph { "doc.text", "description", 0xE873 },
    Glyph { "doc.text.magnifyingglass", "find_in_page", 0xE880 },
    Glyph { "envelope", "mail_outline", 0xE0E1 },
    Glyph { "exclamationmark.circle", "error_outline", 0xE001 },
    Glyph { "exclamationmark.shield", "gpp_maybe", 0xF014 },
    Glyph { "exclamationmark.triangle", "warning_amber", 0xF083 },
    Glyph { "externaldrive", "usb", 0xE1E0 },
    Glyph { "eye", "visibility", 0xE8F4 },
    Glyph { "eye.slash", "visibility_off", 0xE8F5 },
    Glyph { "film", "movie", 0xE02C },
    Glyph { "folder", "folder", 0xE2C7 },
    Glyph { "folder.fill", "folder", 0xE2C7 },
    Glyph { "gauge.with.dots.needle.67percent", "speed", 0xE9E4 },
    Glyph { "gearshape", "settings", 0xE8B8 },
    Glyph { "gearshape.2", "settings_suggest", 0xF05E },
    Glyph { "hammer", "handyman", 0xF10B },
    Glyph { "hand.point.right", "pan_tool_alt", 0xEBB9 },
    Glyph { "hand.point.up.left", "touch_app", 0xE913 },
    Glyph { "hand.raised", "front_hand", 0xE769 },
    Glyph { "house", "home", 0xE88A },
    Glyph { "icloud", "cloud_queue", 0xE2C2 },
    Glyph { "info.circle", "info_outline", 0xE88F },
    Glyph { "internaldrive", "storage", 0xE1DB },
    Glyph { "iphone", "phone_iphone", 0xE325 },
    Glyph { "key", "vpn_key", 0xE0DA },
    Glyph { "lock", "lock_outline", 0xE899 },
    Glyph { "lock.fill", "lock", 0xE897 },
    Glyph { "lock.shield", "security", 0xE32A },
    Glyph { "macwindow", "web_asset", 0xE069 },
    Glyph { "magnifyingglass", "search", 0xE8B6 },
    Glyph { "magnifyingglass.circle", "search", 0xE8B6 },
    Glyph { "minus", "remove", 0xE15B },
    Glyph { "minus.circle", "remove_circle_outline", 0xE15D },
    Glyph { "minus.circle.fill", "remove_circle", 0xE15C },
    Glyph { "minus.square.fill", "indeterminate_check_box", 0xE909 },
    Glyph { "network", "lan", 0xEB2F },
    Glyph { "paperclip", "attach_file", 0xE226 },
    Glyph { "photo", "image", 0xE3F4 },
    Glyph { "photo.on.rectangle", "photo_library", 0xE413 },
    Glyph { "plus", "add", 0xE145 },
    Glyph { "plus.circle", "add_circle_outline", 0xE148 },
    Glyph { "plus.magnifyingglass", "zoom_in", 0xE8FF },
    Glyph { "power", "power_settings_new", 0xE8AC },
    Glyph { "puzzlepiece.extension", "extension", 0xE87B },
    Glyph { "questionmark.circle", "help_outline", 0xE8FD },
    Glyph { "questionmark.folder", "folder_off", 0xEB83 },
    Glyph { "shippingbox", "inventory_2", 0xE1A1 },
    Glyph { "sidebar.trailing", "view_sidebar", 0xF114 },
    Glyph { "slider.horizontal.3", "tune", 0xE429 },
    Glyph { "sparkle.magnifyingglass", "manage_search", 0xF02F },
    Glyph { "sparkles", "auto_awesome", 0xE65F },
    Glyph { "square", "check_box_outline_blank", 0xE835 },
    Glyph { "square.grid.2x2", "grid_view", 0xE9B0 },
    Glyph { "square.grid.3x3.square", "grid_on", 0xE3EC },
    Glyph { "square.on.square", "filter_none", 0xE3E0 },
    Glyph { "square.stack.3d.up", "layers", 0xE53B },
    Glyph { "stop.circle", "stop_circle", 0xEF71 },
    Glyph { "sum", "functions", 0xE24A },
    Glyph { "text.magnifyingglass", "manage_search", 0xF02F },
    Glyph { "trash", "delete_outline", 0xE92E },
    Glyph { "trash.circle.fill", "delete", 0xE872 },
    Glyph { "tray", "inbox", 0xE156 },
    Glyph { "tray.and.arrow.down", "move_to_inbox", 0xE168 },
    Glyph { "tray.and.arrow.down.fill", "move_to_inbox", 0xE168 },
    Glyph { "tray.full", "all_inbox", 0xE97F },
    Glyph { "tray.full.fill", "all_inbox", 0xE97F },
    Glyph { "waveform", "graphic_eq", 0xE1B8 },
    Glyph { "wifi.slash", "wifi_off", 0xE648 },
    Glyph { "xmark.circle", "highlight_off", 0xE888 },
    Glyph { "xmark.circle.fill", "cancel", 0xE5C9 },
};

// Must give the same order as the default comparison used by the search. Names compare character
// by character, and a dot sorts before digits and letters, so "sparkle.magnifyingglass" comes
// before "sparkles" and "app" before "app.badge".
constexpr bool byName(const Glyph& a, const Glyph& b)
{
    return a.name < b.name;
}

// An entry out of place stops the build; otherwise the binary search could miss names that are in
// the table. A new entry goes at its sorted place, not at the end: "bell" would stand between
// "arrow.uturn.backward.circle.fill" and "bolt".
static_assert(std::ranges::is_sorted(table, byName), "keep the symbol table sorted by name");
// The sort check accepts equal neighbours, so duplicates need a check of their own. In a sorted
// table equal names stand side by side, which is why comparing neighbours is enough. Only the
// names must differ: three entries share the undo glyph.
static_assert(std::ranges::adjacent_find(table, {}, &Glyph::name) == table.end(), "a symbol name twice");

// Returns a pointer into the table, or null when the name is not listed, so callers must test it
// before use. The match is exact, case included: "Folder" finds nothing although "folder" is
// there.
const Glyph* find(std::string_view name)
{
    // Gives the first entry whose name is not less than the one asked for, which is only a
    // candidate: "bolts" lands on "book.closed".
    const auto it = std::ranges::lower_bound(table, name, {}, &Glyph::name);
    // The end test has to come first, because a name past the last entry, such as "zoom", yields
    // the end iterator, which must not be dereferenced. The name test then turns a near miss into
    // null.
    return it != table.end() && it->name == name ? &*it : nullptr;
}

} // namespace

std::span<const Glyph> all()
{
    // The span refers to the table itself, not to a copy, and walks it in name order; a glyph
    // shared by several names turns up once for each of them.
    return table;
}

const Glyph& glyph(std::string_view name)
{
    const Glyph* found = find(name);
    // Falling back here means callers need no null check and can draw the result directly, even
    // for a name the table does not list.
    return found ? *found : neutral;
}

bool contains(std::string_view name)
{
    // Asks the search directly, since the fallback in the lookup would hide whether the name was
    // listed.
    return find(name) != nullptr;
}

} // namespace spacehound::Symbols
