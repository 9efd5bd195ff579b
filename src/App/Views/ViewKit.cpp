/*
 * Sets up the process for the views in stages: the controls style and icon theme first, then the
 * fonts, the singleton objects and two application-wide event filters, and last the import path
 * and image providers of an engine. The kit owns the objects it publishes, and the icon cache
 * built by the constructor is also what install() takes a provider from.
 */
#include "ViewKit.hpp"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QStandardPaths>

#include "App/Models/AppsModel.hpp"
#include "Applications/AppImageIconProvider.hpp"
#include "DesktopAppearance.hpp"
#include "IconCache.hpp"
#include "Items/ReturnKey.hpp"
#include "Items/TabFocus.hpp"
#include "QmlSingleton.hpp"
#include "SymbolGlyphs.hpp"
#include "Typography.hpp"
#include "ViewPalette.hpp"
#include "ViewText.hpp"

namespace spacehound {

namespace {

// Inter is taken from its installed files; the build makes "Inter Tabular" from them and compiles it in.
const QString interFolder = QStringLiteral("/usr/share/fonts/opentype/inter");
const QStringList interFiles { QStringLiteral("Inter-Light.otf"), QStringLiteral("Inter-Regular.otf"),
    QStringLiteral("Inter-Medium.otf"), QStringLiteral("Inter-SemiBold.otf"),
    QStringLiteral("Inter-Bold.otf") };
const QString tabularFolder = QStringLiteral(":/Spacehound/fonts");
const QString iconFont
    = QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

// Adds the font files and returns the family they define, or `fallback` when none could be loaded.
QString addFonts(const QStringList& paths, const QString& fallback)
{
    QString family;
    for (const QString& path : paths) {
        // A negative id means the file could not be loaded; it is passed over and the rest are
        // still tried.
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        // The first file that yields a family names the result; later files are still registered
        // but no longer change it.
        if (family.isEmpty() && !families.isEmpty())
            family = families.first();
    }
    return family.isEmpty() ? fallback : family;
}

QStringList inFolder(const QString& folder, const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names)
        paths.append(folder + QLatin1Char('/') + name);
    return paths;
}

} // namespace

void ViewKit::prepareApplication()
{
    // Qt Quick Controls takes its style only before the first QML that imports it is loaded.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Offscreen (tests, captures) Qt knows no desktop: no theme and no icon folders to search.
    QStringList searchPaths = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory)) {
        // Folders Qt already knows keep their place and new ones go to the end, so they are
        // searched last and none twice.
        if (!searchPaths.contains(folder))
            searchPaths.append(folder);
    }
    QIcon::setThemeSearchPaths(searchPaths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

ViewKit::ViewKit(const FieldGuide& guide)
{
    const QString family = addFonts(inFolder(interFolder, interFiles), QStringLiteral("sans-serif"));
    const QStringList tabularFiles
        = QDir(tabularFolder).entryList({ QStringLiteral("*.otf") }, QDir::Files, QDir::Name);
    // The text family is the fallback here, so without the compiled-in files figures are still
    // drawn in the same face as the text around them.
    const QString tabular = addFonts(inFolder(tabularFolder, tabularFiles), family);
    const QString symbols = addFonts({ iconFont }, QStringLiteral("Material Icons"));
    QFont font(family);
    font.setPixelSize(13);
    QGuiApplication::setFont(font);

    m_palette = std::make_unique<ViewPalette>();
    // Holds on to the palette by reference, so the palette is made first; members are destroyed in
    // reverse order of declaration, which ends this one before it.
    m_desktopAppearance = std::make_unique<DesktopAppearance>(*m_palette);
    m_typography = std::make_unique<Typography>(family, tabular);
    m_symbols = std::make_unique<SymbolGlyphs>(symbols);
    m_icons = std::make_unique<IconCache>();
    m_text = std::make_unique<ViewText>(guide);

    QmlSingleton<ViewPalette>::publish(m_palette.get());
    QmlSingleton<Typography>::publish(m_typography.get());
    QmlSingleton<SymbolGlyphs>::publish(m_symbols.get());
    QmlSingleton<IconCache>::publish(m_icons.get());
    QmlSingleton<ViewText>::publish(m_text.get());

    m_tabFocus = std::make_unique<TabFocus>();
    // Filters on the application object see the events of every window. Qt runs the last one
    // installed first, so ReturnKey gets an event before TabFocus.
    QCoreApplication::instance()->installEventFilter(m_tabFocus.get());
    m_returnKey = std::make_unique<ReturnKey>();
    QCoreApplication::instance()->installEventFilter(m_returnKey.get());
}

// Defined here because the header only forward-declares the members' types, and unique_ptr needs
// them complete to delete them.
ViewKit::~ViewKit() = default;

void ViewKit::install(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QLatin1String(IconCache::providerId), m_icons->makeProvider());
    // The engine takes ownership of a provider, so each engine is given a new one.
    engine.addImageProvider(QLatin1String(AppsModel::appImageIconProvider), new AppImageIconProvider);
}

} // namespace spacehound
