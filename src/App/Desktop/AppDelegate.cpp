#include "AppDelegate.hpp"

#include <QEvent>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>

#include "App/Models/ScanModel.hpp"
#include "App/Shell/AccessModel.hpp"
#include "App/Shell/AppModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/CleanupFlow.hpp"
#include "App/Shell/SingleInstance.hpp"
#include "App/Shell/Updater.hpp"
#include "App/Views/MenuBar/MenuBarModel.hpp"
#include "App/Views/ViewKit.hpp"
#include "App/Views/ViewPalette.hpp"
#include "Milestones.hpp"
#include "ScreenshotTour.hpp"
#include "TrayIcon.hpp"
#include "WindowCapture.hpp"

namespace spacehound {

namespace {

const QUrl mainWindowFile(QStringLiteral("qrc:/Spacehound/Main.qml"));
const QUrl panelWindowFile(QStringLiteral("qrc:/Spacehound/MenuBar/MenuBarPanel.qml"));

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
    useSoftwareRendererUnlessAsked();
    followAppearanceSetting();
    followApplicationActivation();
    finishWorkBeforeQuitting();
    m_engine.load(mainWindowFile);
    if (!mainWindow())
        return false;
    m_milestones = Milestones::fromEnvironment(*mainWindow(), *m_model.scan());
    showMainWindow();
    startTrayIcon();
    m_model.settings()->applyAppearance();
    m_updater.start(m_model.settings()->automaticallyChecksForUpdates());
    if (arguments.tourFolder) {
        m_tour = std::make_unique<ScreenshotTour>(
            m_model, m_kit.palette(), QString::fromStdString(*arguments.tourFolder));
        QTimer::singleShot(0, m_tour.get(), &ScreenshotTour::start);
    }
    open(arguments.items);
    return true;
}

void AppDelegate::open(const std::vector<std::string>& items)
{
    if (!items.empty())
        m_model.open(items.front());
}

void AppDelegate::followLaterStarts(SingleInstance& instance)
{
    connect(m_model.cleanupFlow(), &CleanupFlow::isFinishingChanged, &instance, [this, &instance] {
        if (m_model.cleanupFlow()->isFinishing())
            instance.setLeaving();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, &instance, &SingleInstance::stopListening);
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

void AppDelegate::useSoftwareRendererUnlessAsked()
{
    // Every chart is a painted item, drawn by the processor whatever draws the rest, and the window changes
    // little between frames, which the software renderer redraws in part. A graphics driver would add
    // 60 to 100 MB and, on a software OpenGL such as a virtual display's, most of a second to the first
    // frame (its shaders are compiled then). Someone who wants it names a backend in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void AppDelegate::startTrayIcon()
{
    MenuBarModel& panelModel = m_services.menuBar();
    m_trayIcon = std::make_unique<TrayIcon>(*m_model.settings(), panelModel, [this] { return loadPanel(); });
    m_trayIcon->watchClosing(*mainWindow());
    connect(&panelModel, &MenuBarModel::mainWindowRequested, this, &AppDelegate::showMainWindow);
    connect(
        &panelModel, &MenuBarModel::quitRequested, qGuiApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

QQuickWindow* AppDelegate::loadPanel()
{
    QQmlComponent component(&m_engine, panelWindowFile);
    m_panel.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!m_panel)
        qWarning("The tray panel could not be loaded: %s", qPrintable(component.errorString()));
    return m_panel.get();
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

void AppDelegate::finishWorkBeforeQuitting()
{
    qApp->installEventFilter(this);
    connect(m_model.cleanupFlow(), &CleanupFlow::readyToQuit, qApp, &QCoreApplication::quit,
        Qt::QueuedConnection);
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // Every way of quitting (the menu, the last window closing, the session) comes here as a Quit event
    // of the application; while work is under way the model takes it as a request and quits when done.
    if (watched == qApp && event->type() == QEvent::Quit && !m_model.cleanupFlow()->requestQuit())
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace spacehound
