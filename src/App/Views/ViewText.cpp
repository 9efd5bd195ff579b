/*
 * Works out display texts on request from QML. Sizes go through the formatter or ModelText, dates
 * through relativeDateText, and the field guide methods all look their path up through match(),
 * which keeps its results in one cache. The view-core functions return UTF-8, which text()
 * converts to QString on the way out.
 */
#include "ViewText.hpp"

#include <QKeySequence>
#include <QVariantMap>

#include <cmath>
#include <limits>

#include "App/Models/ModelText.hpp"
#include "App/ViewCore/RelativeDate.hpp"
#include "App/ViewCore/SizeBarFill.hpp"

namespace spacehound {

namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::uint64_t wholeBytes(double bytes)
{
    if (!(bytes > 0)) // negative, zero and not-a-number
        return 0;
    const double rounded = std::round(bytes);
    // The limit is 2^64, one more than the largest 64-bit count. Converting a double that large,
    // or infinity, would be undefined, so it is capped first.
    if (rounded >= 18446744073709551616.0)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(rounded);
}

} // namespace

ViewText::ViewText(const FieldGuide& guide, QObject* parent)
    : QObject(parent)
    , m_matches(guide)
{
    // Passes the formatter's signal on as this object's own, so that bindings reading sizeRevision
    // evaluate again.
    connect(&m_sizes, &SizeFormatter::revisionChanged, this, &ViewText::sizeRevisionChanged);
}

ByteFigure ViewText::byteParts(double bytes) const
{
    // Rounded once and used for both calls, so the split figure and the whole text describe the
    // same count: 1535.6 gives 1536 in both.
    const std::uint64_t whole = wholeBytes(bytes);
    const ModelText::ByteParts parts = ModelText::byteParts(whole);
    return { parts.value, parts.unit, ModelText::bytes(whole) };
}

QString ViewText::bytes(double bytes) const
{
    return m_sizes.bytes(bytes);
}

QString ViewText::shortcutText(const QVariant& shortcut)
{
    QKeySequence sequence;
    // The exact types are tested before the conversion to int, because key sequences and strings
    // can convert to int too and would then be taken for a standard key number. An invalid variant
    // leaves the sequence empty, and so the text.
    if (shortcut.metaType() == QMetaType::fromType<QKeySequence>())
        sequence = shortcut.value<QKeySequence>();
    else if (shortcut.metaType() == QMetaType::fromType<QString>())
        sequence = QKeySequence(shortcut.toString());
    else if (shortcut.canConvert<int>() && shortcut.isValid())
        sequence = QKeySequence(static_cast<QKeySequence::StandardKey>(shortcut.toInt()));
    return sequence.toString(QKeySequence::NativeText);
}

double ViewText::sizeBarFill(double fraction, double width, double height) const
{
    return sizeBarFillWidth(fraction, width, height);
}

QString ViewText::relativeDate(const QDateTime& date) const
{
    if (!date.isValid())
        return {};
    // Seconds since the epoch with the milliseconds as a fraction, 1500 ms being 1.5; counted in
    // UTC, so the time zone `date` carries makes no difference.
    const auto seconds = [](const QDateTime& time) {
        return Date { static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0 };
    };
    return text(relativeDateText(seconds(date), seconds(QDateTime::currentDateTimeUtc())));
}

const std::optional<FieldGuideMatch>& ViewText::match(const QVariant& path)
{
    // A byte array is used as it stands, because a Linux file name need not be valid UTF-8 and a
    // trip through QString could alter it. Anything else is read as text and encoded.
    const QByteArray bytes
        = path.userType() == QMetaType::QByteArray ? path.toByteArray() : path.toString().toUtf8();
    return m_matches.match(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QVariant ViewText::fieldGuideCard(const QVariant& path)
{
    const auto& found = match(path);
    if (!found)
        return {};
    // Qualified because the member function of the same name hides the free one.
    const FieldGuideCardText card = spacehound::fieldGuideCard(*found);
    return QVariantMap {
        { QStringLiteral("title"), text(card.title) },
        { QStringLiteral("subtitle"), text(card.subtitle) },
        { QStringLiteral("what"), text(card.what) },
        { QStringLiteral("regrowth"), text(card.regrowth.line) },
        { QStringLiteral("regrowthSymbol"), text(card.regrowth.symbol) },
        { QStringLiteral("regrowthTone"), static_cast<int>(card.regrowth.tone) },
        { QStringLiteral("withoutIt"), text(card.withoutIt) },
        { QStringLiteral("manage"), text(card.manage.value_or(std::string())) },
    };
}

QString ViewText::fieldGuideNote(const QVariant& path)
{
    return text(spacehound::fieldGuideNote(match(path)).value_or(std::string()));
}

QString ViewText::fieldGuideShortNote(const QVariant& path)
{
    return text(spacehound::fieldGuideShortNote(match(path)).value_or(std::string()));
}

QString ViewText::fieldGuideTitle(const QVariant& path)
{
    const std::optional<FieldGuideMatch>& found = match(path);
    // A match with isInside set belongs to a folder above the path, so its title would name the
    // wrong item.
    return found && !found->isInside ? text(found->entry.title) : QString();
}

} // namespace spacehound
