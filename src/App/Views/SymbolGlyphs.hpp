#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace spacehound {

// The symbol table as QML sees it: the singleton "Symbols", which turns a symbol name into the text of its
// glyph in the icon family. Constant for the run; created in main() (or a test's setup).
class SymbolGlyphs : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString family READ family CONSTANT)
    // Every name of the table.
    Q_PROPERTY(QStringList names READ names CONSTANT)

public:
    explicit SymbolGlyphs(QString family, QObject* parent = nullptr);

    [[nodiscard]] QString family() const { return m_family; }
    [[nodiscard]] QStringList names() const;

    // The glyph of `name` as text; a neutral ring for a name the table does not know.
    Q_INVOKABLE [[nodiscard]] QString glyph(const QString& name) const;
    Q_INVOKABLE [[nodiscard]] bool contains(const QString& name) const;
    // Whether the icon family draws the glyph of `name` (rather than a substitute's box).
    Q_INVOKABLE [[nodiscard]] bool fontHasGlyph(const QString& name) const;
    // The symbol name of a reclaim category given by its raw value ("caches"); empty for an unknown one.
    Q_INVOKABLE [[nodiscard]] QString forCategory(const QString& category) const;

private:
    QString m_family;
};

} // namespace spacehound
