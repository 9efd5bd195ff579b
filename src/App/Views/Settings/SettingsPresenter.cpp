/*
 * Puts the settings window's controls in front of AppSettings, WindowState and AccessModel:
 * getters read those objects on each call, and choices go straight to their setters. Only the
 * excluded rows and the selected path are kept here. setApp() has to come first, as it connects
 * the sources' signals to the presenter's own and hands the settings to the four steppers; until
 * then getters answer with fallbacks and actions do nothing. The methods that store a choice don't
 * emit settingsChanged themselves: it is relayed from the settings' signals.
 */
#include "SettingsPresenter.hpp"

#include <QVariantMap>

#include <string>
#include <utility>

#include "App/Models/ModelText.hpp"
#include "App/Shell/AccessModel.hpp"
#include "App/Shell/AppSettings.hpp"
#include "App/Shell/WindowState.hpp"
#include "App/ViewCore/CleanupTexts.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

// Keeps the order of `sizes`, so the index picked among the texts is also the index of the raw
// size in the same array, which is how the choose methods use it.
QStringList sizeTexts(std::span<const std::uint64_t> sizes)
{
    QStringList texts;
    for (const std::uint64_t bytes : sizes)
        texts.append(ModelText::bytes(bytes));
    return texts;
}

} // namespace

// The pointer to member picks which day count of RuleSettings this stepper edits, so one class
// serves all four. There are no settings until setSettings() is called.
SettingsStepper::SettingsStepper(
    Field field, SettingsChoices::Stepper range, QString before, QString after, QObject* parent)
    : QObject(parent)
    , m_field(field)
    , m_range(range)
    , m_before(std::move(before))
    , m_after(std::move(after))
{
}

void SettingsStepper::setSettings(AppSettings* settings)
{
    // Without this, the old settings would go on emitting changed() here, and passing the same
    // object twice would connect it twice.
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (m_settings)
        connect(m_settings, &AppSettings::rulesChanged, this, &SettingsStepper::changed);
    // Emitted for null too: the label then falls back to the default and both presses become
    // unavailable.
    Q_EMIT changed();
}

std::int64_t SettingsStepper::value() const
{
    // Without settings the number comes from a default-constructed RuleSettings, so the label has
    // a value to show even then.
    return m_settings ? m_settings->rules().*m_field : RuleSettings {}.*m_field;
}

QString SettingsStepper::text() const
{
    return QString::fromStdString(
        SettingsChoices::stepperLabel(m_before.toStdString(), value(), m_after.toStdString()));
}

bool SettingsStepper::canIncrease() const
{
    // The null check matters because value() still returns a default without settings, and
    // canStep() alone could then offer a press that has nowhere to be stored.
    return m_settings && SettingsChoices::canStep(value(), true, m_range);
}

bool SettingsStepper::canDecrease() const
{
    return m_settings && SettingsChoices::canStep(value(), false, m_range);
}

void SettingsStepper::press(bool up)
{
    // Checked again here because increase() and decrease() can be invoked whatever canIncrease and
    // canDecrease say.
    if (!m_settings || !SettingsChoices::canStep(value(), up, m_range))
        return;
    // The rules are written as a whole, so the current ones are copied and a single member
    // changed; starting from a fresh RuleSettings would reset the other rules. The label follows
    // when rulesChanged comes back as changed().
    RuleSettings rules = m_settings->rules();
    rules.*m_field = SettingsChoices::stepped(value(), up, m_range);
    m_settings->setRules(rules);
}

// The steppers, the list and the tabs are members that also have the presenter as QObject parent.
// That doesn't delete them twice: members are destroyed before the QObject base, and each leaves
// its parent's child list as it goes.
SettingsPresenter::SettingsPresenter(QObject* parent)
    : QObject(parent)
    , m_downloads(&RuleSettings::oldDownloadsDays, SettingsChoices::oldDownloadsDays,
          QStringLiteral("Downloads older than "), QStringLiteral(" days"), this)
    , m_projects(&RuleSettings::projectStaleDays, SettingsChoices::projectStaleDays,
          QStringLiteral("Projects untouched for "), QStringLiteral(" days"), this)
    , m_archives(&RuleSettings::archivesAgeDays, SettingsChoices::archivesAgeDays,
          QStringLiteral("Installers and archives older than "), QStringLiteral(" days"), this)
    , m_largeFileAge(&RuleSettings::largeFileAgeDays, SettingsChoices::largeFileAgeDays,
          QStringLiteral("Not opened for "), QStringLiteral(" days"), this)
    , m_excluded(this)
    // In the order of WindowState::SettingsTab.
    , m_tabs({ { "general", QStringLiteral("General"), QStringLiteral("gearshape") },
                 { "cleanup", QStringLiteral("Cleanup"), QStringLiteral("sparkles") },
                 { "excluded", QStringLiteral("Excluded"), QStringLiteral("hand.raised") },
                 { "updates", QStringLiteral("Updates"), QStringLiteral("arrow.down.circle") } },
          this)
{
}

void SettingsPresenter::setApp(AppModel* app)
{
    // When takeApp() answers false, nothing is connected and no signal is sent.
    if (!takeApp(m_app, app, *this))
        return;
    m_settings = settings();
    connect(m_app->window(), &WindowState::settingsTabChanged, this, &SettingsPresenter::tabChanged);
    connect(m_app->access(), &AccessModel::hasFullDiskAccessChanged, this, &SettingsPresenter::accessChanged);
    // Six signals end in one settingsChanged, so a change of any of them makes QML read again each
    // property that notifies with it. The braced list needs a single element type, so a signal
    // added here must have the same signature as the others.
    for (const auto signal : { &AppSettings::appearanceChanged, &AppSettings::defaultTargetChanged,
             &AppSettings::rulesChanged, &AppSettings::duplicateMinimumSizeChanged,
             &AppSettings::showMenuBarExtraChanged, &AppSettings::automaticallyChecksForUpdatesChanged })
        connect(m_settings, signal, this, &SettingsPresenter::settingsChanged);
    // Kept apart from the loop above because the rows have to be rebuilt, not just read again.
    connect(m_settings, &AppSettings::excludedFoldersChanged, this, &SettingsPresenter::refreshExcluded);
    // The steppers listen to rulesChanged on their own, since their properties notify with
    // changed() and not with settingsChanged.
    for (SettingsStepper* stepper : { &m_downloads, &m_projects, &m_archives, &m_largeFileAge })
        stepper->setSettings(m_settings);
    // excludedFoldersChanged tells only of later changes, so the rows the settings already hold
    // are loaded here, before QML hears of the new app.
    refreshExcluded();
    Q_EMIT appChanged();
    // No source has signalled yet, but these values have just moved from their fallbacks to the
    // app's, so bindings have to be told.
    Q_EMIT tabChanged();
    Q_EMIT settingsChanged();
    Q_EMIT accessChanged();
}

int SettingsPresenter::tab() const
{
    return m_app ? static_cast<int>(m_app->window()->settingsTab()) : 0;
}

void SettingsPresenter::setTab(int tab)
{
    // The count bounds the cast: with four tabs 0 to 3 pass, while -1 and 4 are ignored.
    // tabChanged is left to the window's own signal.
    if (m_app && tab >= 0 && tab < m_tabs.count())
        m_app->window()->setSettingsTab(static_cast<WindowState::SettingsTab>(tab));
}

QStringList SettingsPresenter::appearanceOptions()
{
    // In the order of AppSettings::AppearanceSetting.
    return { QStringLiteral("Match System"), QStringLiteral("Light"), QStringLiteral("Dark") };
}

int SettingsPresenter::appearanceIndex() const
{
    return m_settings ? static_cast<int>(m_settings->appearance()) : 0;
}

void SettingsPresenter::chooseAppearance(int index)
{
    // With three options, 0 to 2 pass; -1 or 3 is dropped before it is cast to the enum.
    if (m_settings && index >= 0 && index < static_cast<int>(appearanceOptions().size()))
        m_settings->setAppearance(static_cast<AppSettings::AppearanceSetting>(index));
}

QStringList SettingsPresenter::targetOptions() const
{
    QStringList options { QStringLiteral("Home folder"), QStringLiteral("Whole Computer") };
    // A folder can only be the default when the preferences already hold one; it is offered while it is.
    if (m_settings && m_settings->defaultTarget().kind == ScanTarget::Kind::folder)
        options.append(ModelText::display(CleanupTexts::displayName(m_settings->defaultTarget().path)));
    return options;
}

int SettingsPresenter::targetIndex() const
{
    // Works only while the values of ScanTarget::Kind match the positions in targetOptions(), with
    // the folder kind last, at index 2.
    return m_settings ? static_cast<int>(m_settings->defaultTarget().kind) : 0;
}

void SettingsPresenter::chooseTarget(int index)
{
    if (!m_settings)
        return;
    if (index == static_cast<int>(ScanTarget::Kind::home))
        m_settings->setDefaultTargetHome();
    else if (index == static_cast<int>(ScanTarget::Kind::wholeMac))
        m_settings->setDefaultTargetWholeMac();
}

bool SettingsPresenter::showsInTray() const
{
    return m_settings && m_settings->showMenuBarExtra();
}

void SettingsPresenter::setShowsInTray(bool shows)
{
    if (m_settings)
        m_settings->setShowMenuBarExtra(shows);
}

bool SettingsPresenter::hasFullDiskAccess() const
{
    return m_app && m_app->access()->hasFullDiskAccess();
}

void SettingsPresenter::showWelcomeAgain()
{
    if (m_app)
        m_app->window()->setShowOnboarding(true);
}

QStringList SettingsPresenter::largeFileOptions()
{
    return sizeTexts(SettingsChoices::largeFileSizes);
}

int SettingsPresenter::largeFileIndex() const
{
    // -1 without settings as well, so no size is shown as chosen before one is known.
    return m_settings ? SettingsChoices::optionIndex(
               SettingsChoices::largeFileSizes, m_settings->rules().largeFileMinimumBytes)
                      : -1;
}

void SettingsPresenter::chooseLargeFileSize(int index)
{
    // The raw byte count is stored, not the formatted text, so the index must refer to the array
    // that largeFileOptions() was made from.
    if (m_settings && index >= 0 && index < static_cast<int>(SettingsChoices::largeFileSizes.size()))
        m_settings->setLargeFileMinimumBytes(
            SettingsChoices::largeFileSizes[static_cast<std::size_t>(index)]);
}

QStringList SettingsPresenter::duplicateOptions()
{
    return sizeTexts(SettingsChoices::duplicateSizes);
}

int SettingsPresenter::duplicateIndex() const
{
    return m_settings
        ? SettingsChoices::optionIndex(SettingsChoices::duplicateSizes, m_settings->duplicateMinimumSize())
        : -1;
}

void SettingsPresenter::chooseDuplicateSize(int index)
{
    if (m_settings && index >= 0 && index < static_cast<int>(SettingsChoices::duplicateSizes.size()))
        m_settings->setDuplicateMinimumSize(SettingsChoices::duplicateSizes[static_cast<std::size_t>(index)]);
}

void SettingsPresenter::applyAndLookAgain()
{
    // Nothing is passed along, because each choice was already written to the settings when it was
    // made.
    if (m_app)
        m_app->analyze();
}

void SettingsPresenter::refreshExcluded()
{
    std::vector<ExcludedFolderRow> rows;
    if (m_settings) {
        const std::string home = Paths::home();
        for (const std::string& folder : m_settings->excludedFolders()) {
            // The key has to stay byte for byte what the settings hold, since the selection is
            // looked up by it and removeSelected() hands it back. The shortened text is for
            // display only.
            rows.push_back({ .key = ModelText::exactBytes(folder),
                .text = ModelText::display(Paths::abbreviatingHome(folder, home)) });
        }
    }
    // The new rows go in first, because the check below asks whether the selected path is still
    // among them.
    m_excluded.setRows(std::move(rows));
    if (!m_selection.isEmpty() && m_excluded.indexOfKey(m_selection) < 0)
        m_selection.clear();
    // Emitted even when the selection is kept, since its row may have moved: with the second of
    // three folders selected, removing the first takes selectedIndex from 1 to 0.
    Q_EMIT selectionChanged();
}

int SettingsPresenter::selectedIndex() const
{
    // Looked up by path on each read, so no stored index can go stale when rows change.
    return m_selection.isEmpty() ? -1 : m_excluded.indexOfKey(m_selection);
}

void SettingsPresenter::select(int index)
{
    setSelection(index >= 0 && index < m_excluded.count()
            ? m_excluded.rows().at(static_cast<std::size_t>(index)).key
            : QByteArray());
}

void SettingsPresenter::setSelection(const QByteArray& path)
{
    if (path == m_selection)
        return;
    m_selection = path;
    Q_EMIT selectionChanged();
}

void SettingsPresenter::addFolders(const QList<QUrl>& urls)
{
    if (m_settings)
        m_settings->addExcludedFolderUrls(urls);
}

void SettingsPresenter::removeSelected()
{
    if (!m_settings || m_selection.isEmpty())
        return;
    // Copied because the next line empties m_selection while the removal still needs the path.
    const QByteArray selected = m_selection;
    // Cleared ahead of the removal, so the selection never names a folder that has already left
    // the settings.
    setSelection({});
    m_settings->removeExcludedFolder(selected);
}

bool SettingsPresenter::checksAutomatically() const
{
    return m_settings && m_settings->automaticallyChecksForUpdates();
}

void SettingsPresenter::setChecksAutomatically(bool checks)
{
    if (m_settings)
        m_settings->setAutomaticallyChecksForUpdates(checks);
}

QString SettingsPresenter::updatesFooter(bool configured)
{
    return configured
        ? QStringLiteral("Spacehound asks the update server for a newer version. Nothing else is sent.")
        : QStringLiteral("Updates aren't configured in this build. See README \u2192 Updates.");
}

} // namespace spacehound
