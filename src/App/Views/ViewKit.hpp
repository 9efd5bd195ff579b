#pragma once

#include <memory>

class QQmlEngine;

namespace spacehound {

class DesktopAppearance;
class FieldGuide;
class IconCache;
class ReturnKey;
class SymbolGlyphs;
class TabFocus;
class Typography;
class ViewPalette;
class ViewText;

// Everything the views need before the first QML file loads: the fonts, the objects behind the singletons
// "AppPalette", "Typography", "Symbols", "IconCache" and "ViewText" of the module "Spacehound" (published
// through QmlSingleton), the file-icon image provider, and the Tab handling (TabFocus) and Return on a
// focused button (ReturnKey) of every window.
// main() (and the view tests' setup) makes the one of the process after the application object, keeps it for
// the whole run and installs it in each engine; the shell binds the appearance setting to `palette()`. The
// field guide the texts read is the app model's, which outlives the kit. GUI thread only.
class ViewKit {
public:
    // Call once, after the application object exists and before any engine: the Basic controls style and
    // the icon theme.
    static void prepareApplication();

    // Loads the fonts and makes and publishes the singletons, which are process-wide: make only one.
    explicit ViewKit(const FieldGuide& guide);
    ~ViewKit();
    ViewKit(const ViewKit&) = delete;
    ViewKit& operator=(const ViewKit&) = delete;

    // Adds the file-icon provider and the module's import path to `engine`.
    void install(QQmlEngine& engine);

    [[nodiscard]] ViewPalette& palette() { return *m_palette; }
    [[nodiscard]] Typography& typography() { return *m_typography; }

private:
    std::unique_ptr<ViewPalette> m_palette;
    std::unique_ptr<DesktopAppearance> m_desktopAppearance;
    std::unique_ptr<Typography> m_typography;
    std::unique_ptr<SymbolGlyphs> m_symbols;
    std::unique_ptr<IconCache> m_icons;
    std::unique_ptr<ViewText> m_text;
    std::unique_ptr<TabFocus> m_tabFocus;
    std::unique_ptr<ReturnKey> m_returnKey;
};

} // namespace spacehound
