/*
 * A path from QML is turned into bytes, read by a background task and unpacked into the properties
 * the sheet shows. setPath() moves to Empty or Loading at once and gives the reading to m_task,
 * whose result comes back to show(), which settles the state, message and facts. Both go through
 * reset(), so nothing of the previous item lingers, and both emit contentChanged only after the
 * fields are filled.
 */
#include "App/Views/Files/FilePreview.hpp"

#include <QDateTime>
#include <QLocale>

#include "App/Models/ModelText.hpp"
#include "App/Preview/PreviewLoader.hpp"
#include "App/Views/Files/PathValue.hpp"
#include "SpacehoundCore/Paths.hpp"

namespace spacehound {

namespace {

QString byteText(std::uint64_t bytes)
{
    return ModelText::bytes(bytes);
}

LabeledFact fact(const QString& label, const QString& value)
{
    return { label, value };
}

QString itemsText(std::int64_t count)
{
    return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(QLocale().toString(count));
}

// A line is left out when its value is unknown: a folder without an item count gets no "Contains",
// and an item without a modification time no "Modified". Sizes are given only for items that are
// not folders.
QList<LabeledFact> factsOf(const PreviewContent& content, const std::string& path)
{
    using Kind = PreviewContent::Kind;
    QList<LabeledFact> facts;
    QString kind = content.typeName;
    // An empty type name has no first character to index, so it stays as it is.
    if (!kind.isEmpty())
        kind[0] = kind[0].toUpper(); // the types' descriptions begin in lower case ("folder")
    facts.append(fact(QStringLiteral("Kind"), kind));
    if (content.kind == Kind::folder) {
        if (content.itemCount)
            facts.append(fact(QStringLiteral("Contains"), itemsText(*content.itemCount)));
    } else {
        facts.append(fact(QStringLiteral("Size"), byteText(content.logicalSize)));
        facts.append(fact(QStringLiteral("On disk"), byteText(content.allocatedSize)));
    }
    if (content.pictureWidth > 0)
        facts.append(fact(QStringLiteral("Dimensions"),
            QStringLiteral("%1 × %2").arg(content.pictureWidth).arg(content.pictureHeight)));
    if (content.modifiedSeconds)
        facts.append(fact(QStringLiteral("Modified"),
            QLocale().toString(
                QDateTime::fromSecsSinceEpoch(*content.modifiedSeconds), QLocale::LongFormat)));
    facts.append(fact(QStringLiteral("Where"), ModelText::display(Paths::parent(path))));
    return facts;
}

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

} // namespace

FilePreview::FilePreview(QObject* parent)
    : QObject(parent)
{
}

FilePreview::~FilePreview() = default;

void FilePreview::setPath(const QVariant& path)
{
    // Both forms are compared as bytes, so the same path given once as text and once as a byte
    // array is no change. The null test tells null from an empty value, since both give empty
    // bytes.
    if (PathValue::bytes(path) == PathValue::bytes(m_path) && path.isNull() == m_path.isNull())
        return;
    m_path = path;
    Q_EMIT pathChanged();
    const std::string bytes = PathValue::bytes(path);
    if (bytes.empty()) {
        // This branch never reaches start(), so the earlier reading has to be stopped here, or its
        // result could fill a sheet that should be empty.
        m_task.cancel();
        reset(State::Empty);
        Q_EMIT contentChanged();
        return;
    }
    reset(State::Loading);
    // The path supplies a name while the reading runs; show() replaces it with the one that came
    // with the content.
    m_name = ModelText::display(Paths::lastComponent(bytes));
    Q_EMIT contentChanged();
    // The reading gets its own copy of the bytes, because m_path may be set again while it runs.
    m_task.start([bytes](std::stop_token stop) { return loadPreview(bytes, stop); },
        [this](PreviewContent content) { show(content); });
}

void FilePreview::reset(State state)
{
    m_state = state;
    m_name.clear();
    m_message.clear();
    m_text.clear();
    m_textNote.clear();
    m_picture = QImage();
    m_facts.clear();
}

void FilePreview::show(const PreviewContent& content)
{
    using Kind = PreviewContent::Kind;
    const std::string path = PathValue::bytes(m_path);
    // Facts is the starting state; the damaged picture, folder and file cases keep it and add at
    // most a message.
    reset(State::Facts);
    m_name = content.name;
    switch (content.kind) {
    case Kind::missing:
        m_state = State::Missing;
        m_message
            = quoted(m_name) + QStringLiteral(" is no longer there. It may have been moved or deleted.");
        break;
    case Kind::picture:
        m_state = State::Picture;
        m_picture = content.picture;
        break;
    case Kind::damagedPicture:
        m_message = QStringLiteral("This picture can't be shown. The file may be damaged.");
        break;
    case Kind::text:
        m_state = State::Text;
        m_text = content.text;
        if (content.textIsCut)
            m_textNote = QStringLiteral("Showing the first %1 of %2.")
                             .arg(byteText(PreviewContent::textLimit), byteText(content.logicalSize));
        break;
    case Kind::folder:
    case Kind::file:
        if (!content.isReadable)
            m_message = QStringLiteral("Spacehound doesn't have permission to read ") + quoted(m_name)
                + QStringLiteral(".");
        break;
    }
    // A vanished item has nothing to list, so its facts stay as empty as reset() left them.
    if (m_state != State::Missing)
        m_facts = factsOf(content, path);
    Q_EMIT contentChanged();
}

} // namespace spacehound
