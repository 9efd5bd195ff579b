#include "App/Models/ModelText.hpp"

#include <QLocale>
#include <QRegularExpression>

#include "SpacehoundCore/ByteFormat.hpp"
#include "SpacehoundCore/Text.hpp"

namespace spacehound::ModelText {

namespace {

// The characters that reorder the text around them: marks, embeddings, overrides and isolates.
bool changesDirection(char16_t character)
{
    return character == 0x061C || character == 0x200E || character == 0x200F
        || (character >= 0x202A && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069);
}

} // namespace

QString display(std::string_view bytes)
{
    const QString decoded = QString::fromStdString(Text::displayString(bytes));
    // A direction control is shown as its code, so that "a<U+202E>exe.txt" cannot read "atxt.exe" and no
    // name can pose as another.
    QString shown;
    shown.reserve(decoded.size());
    for (const QChar character : decoded) {
        if (changesDirection(character.unicode()))
            shown += QStringLiteral("<U+%1>").arg(character.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else
            shown += character;
    }
    return shown;
}

std::string path(const QUrl& fileURL)
{
    return path(QByteArray::fromPercentEncoding(fileURL.path(QUrl::FullyEncoded).toLatin1()));
}

std::string decimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

QString bytes(std::uint64_t count)
{
    return QString::fromStdString(ByteFormat::string(count, decimalSeparator()));
}

QString bytes(std::int64_t count)
{
    return QString::fromStdString(ByteFormat::string(count, decimalSeparator()));
}

QString bytes(double count)
{
    return QString::fromStdString(ByteFormat::string(count, decimalSeparator()));
}

QString byteDelta(std::int64_t change)
{
    return QString::fromStdString(ByteFormat::delta(change, decimalSeparator()));
}

ByteParts byteParts(std::uint64_t count)
{
    const ByteFormat::Components parts = ByteFormat::components(count, decimalSeparator());
    return { QString::fromStdString(parts.value), QString::fromStdString(parts.unit) };
}

QString dateAndTime(const QDateTime& moment)
{
    const QLocale locale;
    // The seconds field with the separator before it and any fraction after it: "HH:mm:ss" gives "HH:mm".
    static const QRegularExpression seconds(QStringLiteral("[^A-Za-z']?s+(?:[.,]z+)?"));
    const QString time = locale.timeFormat(QLocale::ShortFormat).remove(seconds).trimmed();
    return locale.toString(moment.date(), QLocale::ShortFormat) + QStringLiteral(", ")
        + locale.toString(moment.time(), time);
}

} // namespace spacehound::ModelText
