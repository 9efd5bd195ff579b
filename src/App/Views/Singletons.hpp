#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "App/Shell/AppModel.hpp"
#include "App/Shell/Updater.hpp"
#include "App/Views/Files/FileActions.hpp"
#include "App/Views/Files/QuickLookState.hpp"
#include "App/Views/IconCache.hpp"
#include "App/Views/MenuBar/MenuBarModel.hpp"
#include "App/Views/QmlSingleton.hpp"
#include "App/Views/SymbolGlyphs.hpp"
#include "App/Views/Typography.hpp"
#include "App/Views/ViewPalette.hpp"
#include "App/Views/ViewText.hpp"
#include "App/Views/Window/MainWindowModel.hpp"
#include "App/Views/Window/PagePresenters.hpp"

// Every singleton of the module "Spacehound", in one place. Each hands out the one object its owner made
// and published (QmlSingleton<T>::publish): the app model and the updater by main() through the window
// services, the palette, typography, symbols, file icons and texts by ViewKit, the rest by WindowServices;
// a view test's setup publishes what its tests use. The declarations are foreign ones, apart from their
// classes, because Qt 6.4 makes a class's own singleton with its default constructor, when it has one,
// instead of calling its create().
namespace spacehound::qml {

struct AppModelSingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::AppModel)
    QML_NAMED_ELEMENT(AppModel)
    QML_SINGLETON

public:
    static AppModel* create(QQmlEngine*, QJSEngine*) { return QmlSingleton<AppModel>::instance(); }
};

struct UpdaterSingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::Updater)
    QML_NAMED_ELEMENT(Updater)
    QML_SINGLETON

public:
    static Updater* create(QQmlEngine*, QJSEngine*) { return QmlSingleton<Updater>::instance(); }
};

struct AppPaletteSingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::ViewPalette)
    QML_NAMED_ELEMENT(AppPalette)
    QML_SINGLETON

public:
    static ViewPalette* create(QQmlEngine*, QJSEngine*) { return QmlSingleton<ViewPalette>::instance(); }
};

struct TypographySingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::Typography)
    QML_NAMED_ELEMENT(Typography)
    QML_SINGLETON

public:
    static Typography* create(QQmlEngine*, QJSEngine*) { return QmlSingleton<Typography>::instance(); }
};

struct SymbolsSingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::SymbolGlyphs)
    QML_NAMED_ELEMENT(Symbols)
    QML_SINGLETON

public:
    static SymbolGlyphs* create(QQmlEngine*, QJSEngine*) { return QmlSingleton<SymbolGlyphs>::instance(); }
};

struct IconCacheSingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::IconCache)
    QML_NAMED_ELEMENT(IconCache)
    QML_SINGLETON

public:
    static IconCache* create(QQmlEngine*, QJSEngine*) { return QmlSingleton<IconCache>::instance(); }
};

struct ViewTextSingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::ViewText)
    QML_NAMED_ELEMENT(ViewText)
    QML_SINGLETON

public:
    static ViewText* create(QQmlEngine*, QJSEngine*) { return QmlSingleton<ViewText>::instance(); }
};

struct QuickLookStateSingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::QuickLookState)
    QML_NAMED_ELEMENT(QuickLookState)
    QML_SINGLETON

public:
    static QuickLookState* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingleton<QuickLookState>::instance();
    }
};

struct FileActionsSingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::FileActions)
    QML_NAMED_ELEMENT(FileActions)
    QML_SINGLETON

public:
    static FileActions* create(QQmlEngine*, QJSEngine*) { return QmlSingleton<FileActions>::instance(); }
};

struct MainWindowModelSingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::MainWindowModel)
    QML_NAMED_ELEMENT(MainWindowModel)
    QML_SINGLETON

public:
    static MainWindowModel* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingleton<MainWindowModel>::instance();
    }
};

struct PagePresentersSingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::PagePresenters)
    QML_NAMED_ELEMENT(PagePresenters)
    QML_SINGLETON

public:
    static PagePresenters* create(QQmlEngine*, QJSEngine*)
    {
        return QmlSingleton<PagePresenters>::instance();
    }
};

struct MenuBarModelSingleton {
    Q_GADGET
    QML_FOREIGN(spacehound::MenuBarModel)
    QML_NAMED_ELEMENT(MenuBarModel)
    QML_SINGLETON

public:
    static MenuBarModel* create(QQmlEngine*, QJSEngine*) { return QmlSingleton<MenuBarModel>::instance(); }
};

} // namespace spacehound::qml
