/*
 * Feeds the tray panel and carries out its actions while keeping no copy of any value: a getter
 * reads the app model when asked. The constructor links the source models' change signals to this
 * class's own, and those make QML bindings call the getters again. The app model is held by
 * reference and must outlive this object. An action calls the models first and emits actionTaken
 * once it has run.
 */
#include "MenuBarModel.hpp"

#include <QLocale>

#include "App/Models/CleanupModel.hpp"
#include "App/Models/CleanupTray.hpp"
#include "App/Models/ModelText.hpp"
#include "App/Models/ScanModel.hpp"
#include "App/Shell/Staging.hpp"
#include "App/Shell/WindowState.hpp"

namespace spacehound {

MenuBarModel::MenuBarModel(AppModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    connect(model.cleanup(), &CleanupModel::analysisChanged, this, &MenuBarModel::reclaimableChanged);
    connect(model.tray(), &CleanupTray::itemsChanged, this, &MenuBarModel::trayChanged);
    // The phase drives isScanning and the progress drives scanningText, so both sources end in
    // scanChanged.
    connect(model.scan(), &ScanModel::phaseChanged, this, &MenuBarModel::scanChanged);
    connect(model.scan(), &ScanModel::progressChanged, this, &MenuBarModel::scanChanged);
    connect(&model, &AppModel::startupDiskChanged, this, &MenuBarModel::diskChanged);
}

MenuBarModel::~MenuBarModel() = default;

QString MenuBarModel::freeText() const
{
    return ModelText::bytes(disk() ? disk()->availableCapacity : 0) + QStringLiteral(" free");
}

QString MenuBarModel::diskName() const
{
    return disk() ? QString::fromStdString(disk()->name) : QString::fromLatin1(unknownDiskName);
}

QString MenuBarModel::reclaimableText() const
{
    return ModelText::bytes(m_model.cleanup()->reclaimableBytes());
}

QVariantMap MenuBarModel::categoryBytes() const
{
    QVariantMap bytes;
    if (const auto& analysis = m_model.cleanup()->analysis()) {
        // The map is built anew on each read, so a category missing from the current analysis has
        // no key.
        for (const auto& [category, total] : analysis->totalsByCategory())
            bytes.insert(QString::fromLatin1(rawValue(category)), QVariant::fromValue(total));
    }
    return bytes;
}

QString MenuBarModel::trayText() const
{
    // The item count decides, not the bytes: a tray holding only zero-byte files shows its total,
    // not "Empty".
    return hasTrayItems() ? ModelText::bytes(m_model.tray()->totalBytes()) : QStringLiteral("Empty");
}

bool MenuBarModel::hasTrayItems() const
{
    return m_model.tray()->count() > 0;
}

bool MenuBarModel::isScanning() const
{
    return m_model.scan()->phaseKind() == ScanModel::PhaseKind::scanning;
}

QString MenuBarModel::scanningText() const
{
    return QStringLiteral("Scanning · ") + QLocale().toString(m_model.scan()->filesScanned())
        + QStringLiteral(" files");
}

void MenuBarModel::refreshDisk()
{
    m_model.refreshStartupDisk();
}

void MenuBarModel::quickScan()
{
    // While a scan runs, actionTaken is held back too, so the panel stays open.
    if (isScanning())
        return;
    m_model.scanHome();
    Q_EMIT actionTaken();
}

// Sets the section before asking for the window, so whoever shows the window on that signal finds
// the right page already chosen. Emitting actionTaken is left to the callers, which do it last.
void MenuBarModel::showPage(WindowState::AppSection section)
{
    m_model.window()->setSection(section);
    Q_EMIT mainWindowRequested();
}

void MenuBarModel::openSpacehound()
{
    showPage(WindowState::AppSection::overview);
    Q_EMIT actionTaken();
}

void MenuBarModel::reviewCleanup()
{
    showPage(WindowState::AppSection::suggestions);
    // Comes after showPage, so the suggestions are already the current section when the review is
    // requested.
    m_model.staging()->requestCleanup();
    Q_EMIT actionTaken();
}

void MenuBarModel::quit()
{
    // Sent before quitRequested, so directly connected receivers close the panel before the
    // program is asked to end.
    Q_EMIT actionTaken();
    Q_EMIT quitRequested();
}

} // namespace spacehound
