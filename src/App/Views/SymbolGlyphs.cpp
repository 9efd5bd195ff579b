#include "SymbolGlyphs.hpp"

#include <utility>

#include "App/ViewCore/Symbols.hpp"

namespace spacehound {

SymbolGlyphs::SymbolGlyphs(QString family, QObject* parent)
    : QObject(parent)
    , m_family(std::move(family))
{
}

QString SymbolGlyphs::glyph(const QString& name) const
{
    const char32_t codePoint = Symbols::glyph(name.toStdString()).codePoint;
    return QString::fromUcs4(&codePoint, 1);
}

bool SymbolGlyphs::contains(const QString& name) const
{
    return Symbols::contains(name.toStdString());
}

} // namespace spacehound
