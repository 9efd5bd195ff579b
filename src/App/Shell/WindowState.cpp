/*
 * Holds what the window shows and announces changes to it by signals. The fixed facts about
 * sections come from one table, which the static lookups and sectionList share. Setters store the
 * new value before they emit, so a listener that reads back sees the new state. Most skip an
 * unchanged value, but setAlert always emits.
 */
#include "App/Shell/WindowState.hpp"

#include <algorithm>
#include <utility>

namespace spacehound {

namespace {

struct SectionInfo {
    WindowState::AppSection section;
    const char* rawValue;
    const char* title;
    const char* symbol;
};

// The rows must stand in the order of the AppSection values, because infoOf uses the value as an
// index. A row out of place would give a section another one's title, symbol and raw value.
constexpr SectionInfo sectionTable[] = {
    { WindowState::AppSection::overview, "overview", "Overview", "gauge.with.dots.needle.67percent" },
    { WindowState::AppSection::breakdown, "breakdown", "Breakdown", "chart.bar.doc.horizontal" },
    { WindowState::AppSection::map, "map", "Map", "chart.pie" },
    { WindowState::AppSection::find, "find", "Find", "magnifyingglass" },
    { WindowState::AppSection::suggestions, "suggestions", "Suggestions", "sparkles" },
    { WindowState::AppSection::duplicates, "duplicates", "Duplicates", "square.on.square" },
    { WindowState::AppSection::applications, "applications", "Applications", "square.stack.3d.up" },
    { WindowState::AppSection::compress, "compress", "Compress", "arrow.down.right.and.arrow.up.left" },
    { WindowState::AppSection::history, "history", "History", "clock.arrow.circlepath" },
};

const SectionInfo& infoOf(WindowState::AppSection section)
{
    // There is no range check, so a new section needs its row here before it is looked up.
    return sectionTable[static_cast<std::size_t>(section)];
}

} // namespace

WindowState::WindowState(QObject* parent)
    : QObject(parent)
{
}

// Sections.

QString WindowState::title(AppSection section)
{
    return QString::fromUtf8(infoOf(section).title);
}

QString WindowState::symbol(AppSection section)
{
    return QString::fromUtf8(infoOf(section).symbol);
}

QString WindowState::rawValue(AppSection section)
{
    return QString::fromUtf8(infoOf(section).rawValue);
}

QString WindowState::shortcutDigit(AppSection section)
{
    // The section with value 0 gets "1". Nine rows use up the digits "1" to "9"; a tenth would
    // give "10", which is no single digit.
    return QString::number(static_cast<int>(section) + 1);
}

std::optional<WindowState::AppSection> WindowState::sectionFromRawValue(const QString& raw)
{
    // The match is exact, case included: "map" finds the map section, "Map" finds nothing.
    const auto found = std::ranges::find_if(
        sectionTable, [&](const SectionInfo& info) { return raw == QLatin1String(info.rawValue); });
    return found == std::end(sectionTable) ? std::nullopt : std::optional(found->section);
}

QList<SectionDetails> WindowState::sectionList() const
{
    QList<SectionDetails> list;
    for (const SectionInfo& info : sectionTable) {
        list.append({ info.section, rawValue(info.section), title(info.section), symbol(info.section),
            shortcutDigit(info.section) });
    }
    return list;
}

// State.

void WindowState::setSection(AppSection section)
{
    // Returning early on an equal value keeps a listener that writes the same section back from
    // setting off another signal.
    if (section == m_section)
        return;
    m_section = section;
    Q_EMIT sectionChanged();
}

void WindowState::setIsConfirmingCleanup(bool confirming)
{
    if (confirming == m_isConfirmingCleanup)
        return;
    m_isConfirmingCleanup = confirming;
    Q_EMIT isConfirmingCleanupChanged();
}

void WindowState::setShowOnboarding(bool show)
{
    if (show == m_showOnboarding)
        return;
    m_showOnboarding = show;
    Q_EMIT showOnboardingChanged();
}

void WindowState::setHelpTopic(std::optional<HelpTopic> topic)
{
    // Two empty topics compare equal, so closing help that is already closed emits nothing.
    if (topic == m_helpTopic)
        return;
    m_helpTopic = topic;
    Q_EMIT helpTopicChanged();
}

void WindowState::setSettingsTab(SettingsTab tab)
{
    if (tab == m_settingsTab)
        return;
    m_settingsTab = tab;
    Q_EMIT settingsTabChanged();
}

void WindowState::setAlert(std::optional<AlertMessage> alert)
{
    // Not compared with the present alert, so clearing an absent one also emits.
    m_alert = std::move(alert);
    Q_EMIT alertChanged();
}

void WindowState::raiseAlert(std::string title, std::string message)
{
    // A fresh id lets the same title and message raised twice be told apart as two alerts.
    setAlert(AlertMessage { UUID::random(), std::move(title), std::move(message) });
}

QString WindowState::alertID() const
{
    // An empty string stands for no alert, here and in the title and message below.
    return m_alert ? QString::fromStdString(m_alert->id.uuidString()) : QString();
}

QString WindowState::alertTitle() const
{
    return m_alert ? QString::fromStdString(m_alert->title) : QString();
}

QString WindowState::alertMessage() const
{
    return m_alert ? QString::fromStdString(m_alert->message) : QString();
}

} // namespace spacehound
