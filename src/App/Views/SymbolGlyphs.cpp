/*
 * Answers QML's questions about symbols from the static table in Symbols, passing names and glyphs
 * across as Qt strings.
 */
#include "SymbolGlyphs.hpp"

#include <QFont>
#include <QRawFont>

#include <utility>

#include "App/ViewCore/Symbols.hpp"
#include "SpacehoundCore/ReclaimCategory.hpp"

namespace spacehound {

SymbolGlyphs::SymbolGlyphs(QString family, QObject* parent)
    : QObject(parent)
    , m_family(std::move(family))
{
}

QString SymbolGlyphs::glyph(const QString& name) const
{
    const char32_t codePoint = Symbols::glyph(name.toStdString()).codePoint;
    // Converting from UCS-4 also handles a code point above U+FFFF, which takes two QChars.
    return QString::fromUcs4(&codePoint, 1);
}

bool SymbolGlyphs::contains(const QString& name) const
{
    return Symbols::contains(name.toStdString());
}

QStringList SymbolGlyphs::names() const
{
    QStringList names;
    // The length is passed along because a view need not end in a zero byte.
    for (const Symbols::Glyph& glyph : Symbols::all())
        names.append(QString::fromUtf8(glyph.name.data(), static_cast<qsizetype>(glyph.name.size())));
    return names;
}

bool SymbolGlyphs::fontHasGlyph(const QString& name) const
{
    QFont font(m_family);
    font.setPixelSize(24);
    // QRawFont looks at this one font without falling back to others. An unknown name tests the
    // table's substitute glyph.
    return QRawFont::fromFont(font).supportsCharacter(Symbols::glyph(name.toStdString()).codePoint);
}

QString SymbolGlyphs::forCategory(const QString& category) const
{
    const auto found = reclaimCategoryFromRaw(category.toStdString());
    // An unknown raw value gives an empty name, not a default symbol.
    if (!found)
        return {};
    const std::string_view name = symbol(*found);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace spacehound
