#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

// The models' one crossing between engine values and Qt text. Paths and names are bytes: they reach the
// views as exact QByteArrays (to be handed back unchanged) and, decoded lossily, as QStrings for display.
// Sizes become text here only, through the engine's byte formatter with the decimal separator of the
// current default locale (QLocale()), so a change of locale shows at the next call; views that bind to
// such a text also read SizeFormatter's revision (ViewText.sizeRevision), which changes with the locale.
namespace spacehound::ModelText {

// For people only; never turned back into a path. Bytes that are not UTF-8 become U+FFFD, and the
// characters that change the direction of text are written as their codes ("<U+202E>").
[[nodiscard]] QString display(std::string_view bytes);

[[nodiscard]] inline QByteArray exactBytes(std::string_view bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

[[nodiscard]] inline std::string path(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A file URL's path as the exact bytes it names: percent escapes decoded, never through a text encoding
// (a name that is not UTF-8 arrives percent-encoded).
[[nodiscard]] std::string path(const QUrl& fileURL);

// The current default locale's decimal separator, as the byte formatter takes it.
[[nodiscard]] std::string decimalSeparator();

// "1.5 KB", "1 byte"; a negative count carries U+2212.
[[nodiscard]] QString bytes(std::uint64_t count);
[[nodiscard]] QString bytes(std::int64_t count);
// Rounded to whole bytes; negative and NaN as 0.
[[nodiscard]] QString bytes(double count);
template <std::integral T> [[nodiscard]] QString bytes(T count)
{
    if constexpr (std::is_signed_v<T>)
        return bytes(static_cast<std::int64_t>(count));
    else
        return bytes(static_cast<std::uint64_t>(count));
}

// A change with its sign: "0 bytes", "+1.5 KB", "−1 byte".
[[nodiscard]] QString byteDelta(std::int64_t change);

// The number and the unit apart, for views that style them differently.
struct ByteParts {
    QString value;
    QString unit;
    friend bool operator==(const ByteParts&, const ByteParts&) = default;
};
[[nodiscard]] ByteParts byteParts(std::uint64_t count);

// A moment as a fact line shows it: the current locale's short date and its short time without seconds
// ("1/2/24, 3:04 PM"; in the C locale, whose short time has seconds, "2 Jan 2024, 15:04").
[[nodiscard]] QString dateAndTime(const QDateTime& moment);

} // namespace spacehound::ModelText
