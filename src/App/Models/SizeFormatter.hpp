#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

namespace spacehound {

// The views' way to ModelText's size texts. A binding that calls bytes() also reads `revision`, which
// changes when the locale does (the application's LocaleChange event, or setLocale), so every size on
// screen follows a new decimal separator. One per application, held by the views' text singleton; main
// thread.
class SizeFormatter : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    // Watches the application object for locale changes when there is one.
    explicit SizeFormatter(QObject* parent = nullptr);

    [[nodiscard]] int revision() const { return m_revision; }

    Q_INVOKABLE QString bytes(double count) const;
    Q_INVOKABLE QString delta(double change) const;

    // Makes `locale` the default one and tells the views.
    void setLocale(const QLocale& locale);

Q_SIGNALS:
    void revisionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void localeChanged();

    int m_revision = 0;
};

} // namespace spacehound
