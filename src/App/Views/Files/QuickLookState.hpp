#pragma once

#include <QObject>
#include <QVariant>

namespace spacehound {

// Which file or folder the preview sheet shows, if any: the singleton "QuickLookState". Any view sets
// `path`; the main window shows the sheet while it holds one and clears it when the sheet closes.
// Created in main() (or a test's setup); main thread only.
class QuickLookState : public QObject {
    Q_OBJECT
    // Exact bytes (or text) of the item previewed; null for none. Setting the same path again, or null
    // while there is none, changes nothing and notifies nobody.
    Q_PROPERTY(QVariant path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(bool isShown READ isShown NOTIFY pathChanged)

public:
    explicit QuickLookState(QObject* parent = nullptr);

    [[nodiscard]] QVariant path() const { return m_path; }
    void setPath(const QVariant& path);
    [[nodiscard]] bool isShown() const { return !m_path.isNull(); }

    Q_INVOKABLE void close() { setPath(QVariant()); }

Q_SIGNALS:
    void pathChanged();

private:
    QVariant m_path;
};

} // namespace spacehound
