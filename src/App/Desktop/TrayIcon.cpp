#include "TrayIcon.hpp"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QQuickWindow>
#include <QScreen>

#include "App/Shell/AppSettings.hpp"
#include "App/Views/MenuBar/MenuBarModel.hpp"
#include "PanelPlacement.hpp"
#include "WindowCapture.hpp"

namespace spacehound {

namespace {

// A click on the icon within this long after the panel lost the keyboard is the click that took it away.
constexpr qint64 clickAfterDeactivationMs = 300;

} // namespace

TrayIcon::TrayIcon(AppSettings& settings, MenuBarModel& panelModel, std::function<QQuickWindow*()> makePanel,
    QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_panelModel(panelModel)
    , m_makePanel(std::move(makePanel))
{
    m_icon.setIcon(QIcon(QStringLiteral(":/Spacehound/icons/spacehound.svg")));
    m_icon.setToolTip(QStringLiteral("Spacehound"));
    buildMenu();
    m_icon.setContextMenu(&m_menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A click that follows the one before within the double-click time (the same spot, as a tray
        // icon's clicks are) comes as a double click only, with no click of its own: it is a click all the
        // same, or the panel would not open again after it closed.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            togglePanel();
    });
    connect(&m_settings, &AppSettings::showMenuBarExtraChanged, this, &TrayIcon::updateIcon);
    connect(&m_panelModel, &MenuBarModel::actionTaken, this, &TrayIcon::closePanel);
    updateIcon();
}

TrayIcon::~TrayIcon() = default;

bool TrayIcon::isShown() const
{
    return m_settings.showMenuBarExtra() && QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::updateIcon()
{
    // Shown while the setting is on: a tray that comes later takes the icon by itself.
    m_icon.setVisible(m_settings.showMenuBarExtra());
    if (!m_settings.showMenuBarExtra())
        closePanel();
    updateQuitPolicy();
}

void TrayIcon::updateQuitPolicy()
{
    QGuiApplication::setQuitOnLastWindowClosed(!isShown());
}

void TrayIcon::watchClosing(QQuickWindow& window)
{
    window.installEventFilter(this);
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    // Before the window handles its close, which is when it asks whether it was the last one.
    if (event->type() == QEvent::Close)
        updateQuitPolicy();
    return QObject::eventFilter(watched, event);
}

void TrayIcon::buildMenu()
{
    m_quickScan = m_menu.addAction(QStringLiteral("Quick Scan"), &m_panelModel, &MenuBarModel::quickScan);
    m_menu.addAction(QStringLiteral("Open Spacehound"), &m_panelModel, &MenuBarModel::openSpacehound);
    m_review
        = m_menu.addAction(QStringLiteral("Review Cleanup…"), &m_panelModel, &MenuBarModel::reviewCleanup);
    m_menu.addSeparator();
    m_menu.addAction(QStringLiteral("Quit Spacehound"), &m_panelModel, &MenuBarModel::quit);
    connect(&m_panelModel, &MenuBarModel::scanChanged, this, &TrayIcon::updateMenu);
    connect(&m_panelModel, &MenuBarModel::trayChanged, this, &TrayIcon::updateMenu);
    updateMenu();
}

void TrayIcon::updateMenu()
{
    m_quickScan->setEnabled(!m_panelModel.isScanning());
    m_review->setVisible(m_panelModel.hasTrayItems());
}

void TrayIcon::togglePanel()
{
    const bool justClosed
        = m_closedByDeactivation.isValid() && m_closedByDeactivation.elapsed() < clickAfterDeactivationMs;
    if ((m_panel && m_panel->isVisible()) || justClosed) {
        closePanel();
        return;
    }
    openPanel();
}

void TrayIcon::openPanel()
{
    if (!m_panel) {
        m_panel = m_makePanel();
        if (!m_panel)
            return;
        followPanel(*m_panel);
    }
    m_closedByDeactivation.invalidate();
    m_panelModel.refreshDisk();
    placePanel(*m_panel);
    WindowCapture::bringForward(*m_panel);
}

void TrayIcon::closePanel()
{
    if (m_panel && m_panel->isVisible())
        m_panel->close();
}

void TrayIcon::followPanel(QQuickWindow& panel)
{
    watchClosing(panel);
    connect(&panel, &QWindow::activeChanged, this, [this] {
        if (!m_panel || m_panel->isActive() || !m_panel->isVisible())
            return;
        m_closedByDeactivation.start();
        closePanel();
    });
}

void TrayIcon::placePanel(QQuickWindow& panel) const
{
    const QRect icon = m_icon.geometry();
    QScreen* screen = icon.isEmpty() ? nullptr : QGuiApplication::screenAt(icon.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size(qMax(panel.width(), panel.minimumWidth()), qMax(panel.height(), panel.minimumHeight()));
    panel.setScreen(screen);
    panel.setPosition(PanelPlacement::position(icon, size, screen->availableGeometry()));
}

} // namespace spacehound
