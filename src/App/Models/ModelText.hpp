#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

// The models' one crossing between engine bytes and Qt text. Paths and names are bytes: they reach the
// views as exact QByteArrays (to be handed back unchanged) and, decoded lossily, as QStrings for display.
namespace spacehound::ModelText {

// For people only; never turned back into a path.
[[nodiscard]] QString display(std::string_view bytes);

[[nodiscard]] inline QByteArray exactBytes(std::string_view bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

[[nodiscard]] inline std::string path(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace spacehound::ModelText
