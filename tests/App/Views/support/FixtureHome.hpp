#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <string>

#include "support/TemporaryFolder.hpp"

namespace spacehound {

// A view test's temporary home: HOME and the data folders point into it for the life of the object, and
// QML reaches its files by paths relative to it. A test's fixture derives from it, lays out what its tests
// need and adds what QML cannot do itself.
class FixtureHome : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString home READ home CONSTANT)

public:
    [[nodiscard]] QString home() const { return QString::fromStdString(m_home.home()); }

    // The exact bytes of a path in the home (the home itself for ""), as the models hand paths to the views.
    Q_INVOKABLE [[nodiscard]] QByteArray path(const QString& relative) const;
    Q_INVOKABLE [[nodiscard]] QUrl url(const QString& relative) const;
    // Whether anything is there; a dangling link counts.
    Q_INVOKABLE [[nodiscard]] bool exists(const QString& relative) const;
    Q_INVOKABLE void remove(const QString& relative) const;

protected:
    // How QML's relative paths become bytes.
    enum class NameBytes {
        utf8,
        // One byte a character, so that a test can name a file whose name is not UTF-8: "r\u00e9sum\u00e9"
        // is r\xe9sum\xe9.
        latin1,
    };

    explicit FixtureHome(NameBytes names = NameBytes::utf8);

    [[nodiscard]] const std::string& homePath() const { return m_home.home(); }
    [[nodiscard]] std::string dataDirectory() const { return m_home.dataDirectory(); }
    [[nodiscard]] std::string at(const QString& relative) const;

private:
    test::TemporaryHome m_home;
    NameBytes m_names;
};

} // namespace spacehound
