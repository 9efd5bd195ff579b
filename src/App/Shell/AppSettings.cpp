/*
 * Keeps the user's preferences in member fields backed by an INI file. The constructor opens the
 * file and read() fills the fields, each falling back on its own when its stored value is
 * unusable; from then on the getters answer from the fields and the file is not consulted again.
 * Setters compare the new value with the field, store it, send it through write(), and emit the
 * change signal last, so a slot sees both field and file updated. The narrower setters, for single
 * rules, single folders or kinds of target, build a complete value and hand it to the setter that
 * owns that key.
 */
#include "App/Shell/AppSettings.hpp"

#include <QCoreApplication>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <optional>

#include "App/Models/ModelText.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound {

namespace {

// read() and the setters share these keys. Changing one leaves values already stored under the old
// key unread, so that setting falls back to its default.
constexpr const char* appearanceKey = "appearance";
constexpr const char* excludedFoldersKey = "excludedFolders";
constexpr const char* defaultTargetKey = "defaultTarget";
constexpr const char* ruleSettingsKey = "ruleSettings";
constexpr const char* duplicateMinimumSizeKey = "duplicateMinimumSize";
constexpr const char* showMenuBarExtraKey = "showMenuBarExtra";
constexpr const char* automaticallyChecksForUpdatesKey = "automaticallyChecksForUpdates";
constexpr const char* hasCompletedOnboardingKey = "hasCompletedOnboarding";
constexpr const char* spaceChartModeKey = "spaceChartMode";
constexpr const char* spaceShowsInspectorKey = "spaceShowsInspector";

// The values appearanceFromRaw() can recognise. One left out here would still be written by
// setAppearance() but read back as system.
constexpr AppSettings::AppearanceSetting appearances[] = {
    AppSettings::AppearanceSetting::system,
    AppSettings::AppearanceSetting::light,
    AppSettings::AppearanceSetting::dark,
};

// The preferences file keeps Booleans and numbers as text, so text that spells one counts as one.
bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// A stored Boolean: a real one, or the text "true" or "false".
std::optional<bool> storedBoolean(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The match is exact: "True" or "1" is not a stored Boolean and gives nothing, which leaves
    // the choice of fallback to the caller.
    if (isText(value) && (value.toString() == "true" || value.toString() == "false"))
        return value.toString() == "true";
    return std::nullopt;
}

// The preferences' Boolean reading: a stored Boolean, else a whole number other than 0, else false.
bool booleanReading(const QVariant& value)
{
    // Tried first because the text "true" is not a number and would otherwise come out false. Past
    // this point "1" and "-3" give true, while "0", "yes" and a missing value give false.
    if (const std::optional<bool> stored = storedBoolean(value))
        return *stored;
    bool isNumber = false;
    const qlonglong number = value.toLongLong(&isNumber);
    return isNumber && number != 0;
}

// The preferences' integer reading: 0 for anything that is not a whole number.
qlonglong integerReading(const QVariant& value)
{
    bool isNumber = false;
    const qlonglong number = value.toLongLong(&isNumber);
    // Text such as "12.5" or a number too large for 64 bits fails to convert and also ends up as
    // 0.
    return isNumber ? number : 0;
}

std::optional<AppSettings::AppearanceSetting> appearanceFromRaw(const QVariant& value)
{
    if (!isText(value))
        return std::nullopt;
    // Compares with what rawValue() writes, so the stored and recognised names cannot drift apart.
    // Case matters: "Dark" matches nothing.
    const auto found = std::ranges::find_if(appearances, [&](AppSettings::AppearanceSetting appearance) {
        return value.toString() == QLatin1String(AppSettings::rawValue(appearance));
    });
    return found == std::end(appearances) ? std::nullopt : std::optional(*found);
}

// One excluded folder as the preferences file gives it back: text (UTF-8), or the exact bytes of a path
// that is not UTF-8.
std::optional<std::string> storedFolder(const QVariant& value)
{
    if (isText(value))
        return value.toString().toStdString();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return std::nullopt;
}

// The excluded folders: a list, which the preferences file gives back as a single value when it has one
// element, or as a list of byte strings when it has none. Anything but text and bytes makes the whole list
// unusable.
std::vector<std::string> folderList(const QVariant& value)
{
    if (!value.isValid())
        return {};
    const int type = value.typeId();
    const QVariantList elements = type == QMetaType::QStringList || type == QMetaType::QVariantList
            || type == QMetaType::QByteArrayList
        ? value.toList()
        : QVariantList { value };
    std::vector<std::string> folders;
    for (const QVariant& element : elements) {
        std::optional<std::string> folder = storedFolder(element);
        if (!folder)
            return {};
        folders.push_back(std::move(*folder));
    }
    return folders;
}

// The stored form of the excluded folders: a path that is UTF-8 as text, any other as its exact bytes.
// Always a list, so that one folder reads back as a list of one. The preferences file writes an empty list
// of values as "@Invalid()", a value that is no list at all, so no folders are an empty list of byte
// strings, which it writes as such.
QVariant storedFolderList(const std::vector<std::string>& folders)
{
    if (folders.empty())
        return QVariant::fromValue(QByteArrayList {});
    QVariantList list;
    for (const std::string& folder : folders) {
        // Checked first because QString replaces bytes that are not UTF-8, after which the text
        // would no longer name the same folder.
        if (Text::isValidUtf8(folder))
            list.append(QString::fromStdString(folder));
        else
            list.append(ModelText::exactBytes(folder));
    }
    return list;
}

// Accepts only a byte array, the type dataOf() produces. JSON stored as plain text is turned down,
// and the caller uses its default.
std::optional<std::string> storedData(const QVariant& value)
{
    if (value.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray().toStdString();
}

QByteArray dataOf(const std::string& text)
{
    return ModelText::exactBytes(text);
}

} // namespace

QString AppSettings::standardFilePath()
{
    // The generic location carries no application name, so the path does not depend on the names
    // set on QCoreApplication.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + "/Spacehound/Spacehound.conf";
}

AppSettings::AppSettings(const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_defaults(filePath, QSettings::IniFormat)
{
    // Leaves m_appliedAppearance at system even when the file says dark; it follows only once
    // applyAppearance() runs, directly or through setAppearance().
    read();
}

// These strings are what the file holds, so altering one makes files that contain the old spelling
// read as system.
const char* AppSettings::rawValue(AppearanceSetting appearance)
{
    switch (appearance) {
    case AppearanceSetting::light:
        return "light";
    case AppearanceSetting::dark:
        return "dark";
    case AppearanceSetting::system:
        break;
    }
    return "system";
}

const char* AppSettings::rawValue(SpaceChartMode mode)
{
    return mode == SpaceChartMode::treemap ? "treemap" : "sunburst";
}

// Assigns the fields directly instead of calling the setters, so loading emits no signal and
// writes nothing back.
void AppSettings::read()
{
    m_appearance = appearanceFromRaw(m_defaults.value(appearanceKey)).value_or(AppearanceSetting::system);
    m_excludedFolders = folderList(m_defaults.value(excludedFoldersKey));
    const std::optional<std::string> target = storedData(m_defaults.value(defaultTargetKey));
    // A missing target and one that does not decode both become an empty optional here, and so the
    // home target.
    m_defaultTarget
        = (target ? ScanTarget::fromJSONText(*target) : std::nullopt).value_or(ScanTarget::home());
    const std::optional<std::string> rules = storedData(m_defaults.value(ruleSettingsKey));
    const Result<RuleSettings> decodedRules
        = rules ? RuleSettings::fromJSONText(*rules) : Result<RuleSettings>(RuleSettings {});
    m_rules = decodedRules.value_or(RuleSettings {});
    const qlonglong minimum = integerReading(m_defaults.value(duplicateMinimumSizeKey));
    // Catches 0, which integerReading() also returns for unusable values, and negatives before the
    // cast: -5 would otherwise turn into an enormous unsigned size.
    m_duplicateMinimumSize = minimum < 1 ? defaultDuplicateMinimumSize : static_cast<std::uint64_t>(minimum);
    // On by default, so only a stored Boolean can turn it off: "false" does, while "0" counts as
    // unreadable and leaves it on. The two settings after it take "0" as false.
    m_showMenuBarExtra = storedBoolean(m_defaults.value(showMenuBarExtraKey)).value_or(true);
    m_automaticallyChecksForUpdates = booleanReading(m_defaults.value(automaticallyChecksForUpdatesKey));
    m_hasCompletedOnboarding = booleanReading(m_defaults.value(hasCompletedOnboardingKey));
    const QVariant chart = m_defaults.value(spaceChartModeKey);
    const bool treemap
        = isText(chart) && chart.toString() == QLatin1String(rawValue(SpaceChartMode::treemap));
    m_spaceChartMode = treemap ? SpaceChartMode::treemap : SpaceChartMode::sunburst;
    m_spaceShowsInspector = storedBoolean(m_defaults.value(spaceShowsInspectorKey)).value_or(true);
}

void AppSettings::write(const char* key, const QVariant& value)
{
    m_defaults.setValue(key, value);
    // setValue() alone changes only the settings object in memory; sync() brings the file up to
    // date. It also takes in changes other programs made to the file, but the fields here are not
    // refreshed from them.
    m_defaults.sync();
}

void AppSettings::setAppearance(AppearanceSetting appearance)
{
    const bool changed = appearance != m_appearance;
    m_appearance = appearance;
    write(appearanceKey, QString::fromLatin1(rawValue(appearance)));
    // Must follow the assignment, since applyAppearance() copies m_appearance. Observers therefore
    // get appearanceApplied before appearanceChanged.
    applyAppearance();
    if (changed)
        Q_EMIT appearanceChanged();
}

void AppSettings::applyAppearance()
{
    if (!QCoreApplication::instance())
        return;
    m_appliedAppearance = m_appearance;
    Q_EMIT appearanceApplied();
}

void AppSettings::setExcludedFolders(std::vector<std::string> folders)
{
    // Compared before the move replaces the old list. Order counts: the same folders in another
    // order are a change.
    const bool changed = folders != m_excludedFolders;
    m_excludedFolders = std::move(folders);
    write(excludedFoldersKey, storedFolderList(m_excludedFolders));
    if (changed)
        Q_EMIT excludedFoldersChanged();
}

void AppSettings::setDefaultTarget(ScanTarget target)
{
    const bool changed = target != m_defaultTarget;
    m_defaultTarget = std::move(target);
    write(defaultTargetKey, dataOf(m_defaultTarget.jsonText()));
    if (changed)
        Q_EMIT defaultTargetChanged();
}

void AppSettings::setRules(const RuleSettings& rules)
{
    const bool changed = rules != m_rules;
    m_rules = rules;
    // All rules are stored together as one JSON text under one key, so changing a single rule
    // rewrites the whole set.
    write(ruleSettingsKey, dataOf(m_rules.jsonText()));
    if (changed)
        Q_EMIT rulesChanged();
}

// Copies the current rules, replaces the one member that the pointer selects and passes the copy
// to setRules(), which can then still compare it with the untouched m_rules.
template <class Field, class Value> void AppSettings::setRule(Field RuleSettings::*field, Value value)
{
    RuleSettings rules = m_rules;
    rules.*field = static_cast<Field>(value);
    setRules(rules);
}

void AppSettings::setDuplicateMinimumSize(std::uint64_t bytes)
{
    constexpr auto largest = static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
    // The size is stored and read back as a signed 64-bit number, so a larger one would not
    // survive the round trip. Limiting it before the comparison means that setting an oversized
    // value twice signals a change only once.
    bytes = std::min(bytes, largest);
    const bool changed = bytes != m_duplicateMinimumSize;
    m_duplicateMinimumSize = bytes;
    write(duplicateMinimumSizeKey, static_cast<qint64>(bytes));
    if (changed)
        Q_EMIT duplicateMinimumSizeChanged();
}

// Shared body of the Boolean setters: the caller supplies the field by reference, its key and its
// signal, and these three must belong to the same setting.
void AppSettings::setBoolean(bool& field, bool value, const char* key, void (AppSettings::*changed)())
{
    const bool differs = value != field;
    field = value;
    write(key, value);
    if (differs)
        Q_EMIT(this->*changed)();
}

void AppSettings::setShowMenuBarExtra(bool show)
{
    setBoolean(m_showMenuBarExtra, show, showMenuBarExtraKey, &AppSettings::showMenuBarExtraChanged);
}

void AppSettings::setAutomaticallyChecksForUpdates(bool checks)
{
    setBoolean(m_automaticallyChecksForUpdates, checks, automaticallyChecksForUpdatesKey,
        &AppSettings::automaticallyChecksForUpdatesChanged);
}

void AppSettings::setHasCompletedOnboarding(bool completed)
{
    setBoolean(m_hasCompletedOnboarding, completed, hasCompletedOnboardingKey,
        &AppSettings::hasCompletedOnboardingChanged);
}

void AppSettings::setSpaceChartMode(SpaceChartMode mode)
{
    const bool changed = mode != m_spaceChartMode;
    m_spaceChartMode = mode;
    write(spaceChartModeKey, QString::fromLatin1(rawValue(mode)));
    if (changed)
        Q_EMIT spaceChartModeChanged();
}

void AppSettings::setSpaceShowsInspector(bool shows)
{
    setBoolean(
        m_spaceShowsInspector, shows, spaceShowsInspectorKey, &AppSettings::spaceShowsInspectorChanged);
}

void AppSettings::setDefaultTargetHome()
{
    setDefaultTarget(ScanTarget::home());
}

void AppSettings::setDefaultTargetWholeMac()
{
    setDefaultTarget(ScanTarget::wholeMac());
}

void AppSettings::setDefaultTargetFolder(const QByteArray& path)
{
    setDefaultTarget(ScanTarget::folder(ModelText::path(path)));
}

void AppSettings::addExcludedFolders(const std::vector<std::string>& folders)
{
    std::vector<std::string> list = m_excludedFolders;
    for (const std::string& folder : folders) {
        // Searches the growing list, so repeats within the request are dropped too: adding "/a",
        // "/b", "/b" to a list holding "/a" gives "/a", "/b". Only identical text matches, so "/a"
        // and "/a/" are separate entries.
        if (std::ranges::find(list, folder) == list.end())
            list.push_back(folder);
    }
    setExcludedFolders(std::move(list));
}

void AppSettings::removeExcludedFolder(const std::string& folder)
{
    std::vector<std::string> list = m_excludedFolders;
    std::erase(list, folder);
    // When the folder was not listed, the unchanged list is still written but no signal is sent.
    setExcludedFolders(std::move(list));
}

QVariantList AppSettings::excludedFolderList() const
{
    QVariantList folders;
    for (const std::string& folder : m_excludedFolders)
        folders.append(ModelText::exactBytes(folder));
    return folders;
}

void AppSettings::addExcludedFolderUrls(const QList<QUrl>& urls)
{
    std::vector<std::string> folders;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            folders.push_back(ModelText::path(url));
    }
    // Passes the folders on together, so a drop of several causes one write and at most one
    // signal.
    addExcludedFolders(folders);
}

void AppSettings::removeExcludedFolder(const QByteArray& folder)
{
    removeExcludedFolder(ModelText::path(folder));
}

QVariantMap AppSettings::defaultTargetMap() const
{
    // Indexed by the numeric value of the target's kind, so the order must follow that
    // enumeration, and a kind added there needs an entry here to keep the index inside the array.
    static constexpr const char* kinds[] = { "home", "wholeMac", "folder" };
    return { { "kind", kinds[static_cast<int>(m_defaultTarget.kind)] },
        { "path", ModelText::exactBytes(m_defaultTarget.path) },
        { "displayPath", ModelText::display(m_defaultTarget.path) } };
}

void AppSettings::setOldDownloadsDays(qint64 days)
{
    // The rule properties share rulesChanged, so changing this one makes observers of the other
    // rules read theirs again as well.
    setRule(&RuleSettings::oldDownloadsDays, days);
}

void AppSettings::setProjectStaleDays(qint64 days)
{
    setRule(&RuleSettings::projectStaleDays, days);
}

void AppSettings::setArchivesAgeDays(qint64 days)
{
    setRule(&RuleSettings::archivesAgeDays, days);
}

void AppSettings::setLargeFileMinimumBytes(quint64 bytes)
{
    setRule(&RuleSettings::largeFileMinimumBytes, bytes);
}

void AppSettings::setLargeFileAgeDays(qint64 days)
{
    setRule(&RuleSettings::largeFileAgeDays, days);
}

} // namespace spacehound
