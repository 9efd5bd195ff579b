#include "AppDelegate.hpp"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include "App/Shell/AccessModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/SingleInstance.hpp"
#include "App/Shell/Updater.hpp"
#include "App/Views/ViewKit.hpp"
#include "App/Views/ViewPalette.hpp"
#include "Milestones.hpp"
#include "ScreenshotTour.hpp"
#include "WindowCapture.hpp"

namespace spacehound {

namespace {

const QUrl mainWindowFile(QStringLiteral("qrc:/Spacehound/Main.qml"));

// Set to anything, the program chooses File ▸ Quit as soon as its window is on screen: how the tests
// check that it starts and quits cleanly on a real display.
constexpr const char* quitFromMenuVariable = "SPACEHOUND_TEST_QUIT_FROM_MENU";

} // namespace

AppDelegate::AppDelegate(AppModel& model, ViewKit& kit, Updater& updater, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_kit(kit)
    , m_updater(updater)
    , m_services(model, updater)
{
    m_kit.install(m_engine);
}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::launch(const LaunchArguments& arguments)
{
    followAppearanceSetting();
    followApplicationActivation();
    m_engine.load(mainWindowFile);
    if (!mainWindow())
        return false;
    m_milestones = Milestones::fromEnvironment(*mainWindow(), *m_model.scan());
    showMainWindow();
    // Without a menu-bar panel (none is shown yet) closing the last window ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    m_model.settings()->applyAppearance();
    m_updater.start(m_model.settings()->automaticallyChecksForUpdates());
    if (arguments.tourFolder) {
        m_tour = std::make_unique<ScreenshotTour>(
            m_model, m_kit.palette(), QString::fromStdString(*arguments.tourFolder));
        QTimer::singleShot(0, m_tour.get(), &ScreenshotTour::start);
    }
    open(arguments.items);
    if (qEnvironmentVariableIsSet(quitFromMenuVariable))
        quitFromMenuWhenShown();
    return true;
}

void AppDelegate::open(const std::vector<std::string>& items)
{
    if (!items.empty())
        m_model.open(items.front());
}

void AppDelegate::followLaterStarts(const SingleInstance& instance)
{
    connect(&instance, &SingleInstance::activationRequested, this, [this](const QByteArrayList& arguments) {
        showMainWindow();
        std::vector<std::string> items;
        for (const QByteArray& argument : arguments)
            items.push_back(argument.toStdString());
        open(items);
    });
}

QQuickWindow* AppDelegate::mainWindow() const
{
    const QList<QObject*> roots = m_engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

void AppDelegate::showMainWindow()
{
    if (QQuickWindow* window = mainWindow())
        WindowCapture::bringForward(*window);
}

void AppDelegate::followAppearanceSetting()
{
    AppSettings* settings = m_model.settings();
    ViewPalette& palette = m_kit.palette();
    connect(settings, &AppSettings::appearanceApplied, &palette, [settings, &palette] {
        palette.setAppearanceSetting(
            QString::fromLatin1(AppSettings::rawValue(settings->appliedAppearance())));
    });
}

void AppDelegate::followApplicationActivation()
{
    AccessModel* access = m_model.access();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, access, [access](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            access->applicationBecameActive();
    });
}

void AppDelegate::quitFromMenuWhenShown()
{
    QQuickWindow* window = mainWindow();
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [window] {
            QObject* quit = window->findChild<QObject*>(QStringLiteral("quitAction"));
            if (quit)
                QMetaObject::invokeMethod(quit, "trigger", Qt::QueuedConnection);
            else
                qWarning("The File menu has no Quit item.");
        },
        Qt::SingleShotConnection);
}

} // namespace spacehound
