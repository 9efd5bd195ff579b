#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <string>

// How the views hand paths around: QML holds a path as the exact bytes a model gave it (a QByteArray), as
// text, or as a file URL; these turn each into the path's bytes and back into a file URL.
namespace spacehound::PathValue {

// The path's bytes; empty for anything else (a null value, a URL that is not a local file).
[[nodiscard]] std::string bytes(const QVariant& path);

// "file://" and the path with every byte outside the unreserved set percent-encoded, so a name that is
// not UTF-8 survives.
[[nodiscard]] QString fileUri(const std::string& path);

} // namespace spacehound::PathValue
