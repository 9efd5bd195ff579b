#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "App/Models/BackgroundTask.hpp"
#include "App/Views/Files/LabeledFact.hpp"

namespace spacehound {

struct PreviewContent;

// The preview sheet's model: given a path, reads off the main thread what the sheet shows (a picture, the
// start of a text, or the item's facts) and tells every state the sheet can be in, a vanished or damaged
// file included. A new path replaces the reading of the previous one. The QML type "FilePreview", made by
// the sheet; the reading itself is the preview library's (App/Preview). Main thread only.
class FilePreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The item to show: exact bytes (or text); null or empty for none.
    Q_PROPERTY(QVariant path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(State state READ state NOTIFY contentChanged)
    Q_PROPERTY(QString name READ name NOTIFY contentChanged)
    // Why there is nothing more to see (vanished, damaged, unreadable); empty otherwise.
    Q_PROPERTY(QString message READ message NOTIFY contentChanged)
    Q_PROPERTY(QString text READ text NOTIFY contentChanged)
    // Said under a text that goes on past what is shown; empty otherwise.
    Q_PROPERTY(QString textNote READ textNote NOTIFY contentChanged)
    Q_PROPERTY(QImage picture READ picture NOTIFY contentChanged)
    // The item's facts, in order.
    Q_PROPERTY(QList<spacehound::LabeledFact> facts READ facts NOTIFY contentChanged)
    // The item is there to be opened with its application.
    Q_PROPERTY(bool canOpen READ canOpen NOTIFY contentChanged)

public:
    enum class State { Empty, Loading, Picture, Text, Facts, Missing };
    Q_ENUM(State)

    explicit FilePreview(QObject* parent = nullptr);
    ~FilePreview() override;

    [[nodiscard]] QVariant path() const { return m_path; }
    void setPath(const QVariant& path);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QString textNote() const { return m_textNote; }
    [[nodiscard]] QImage picture() const { return m_picture; }
    [[nodiscard]] QList<LabeledFact> facts() const { return m_facts; }
    [[nodiscard]] bool canOpen() const { return m_state != State::Empty && m_state != State::Missing; }

    // What the sheet shows for `content`, as the properties above hold it.
    void show(const PreviewContent& content);

Q_SIGNALS:
    void pathChanged();
    void contentChanged();

private:
    void reset(State state);

    QVariant m_path;
    State m_state = State::Empty;
    QString m_name;
    QString m_message;
    QString m_text;
    QString m_textNote;
    QImage m_picture;
    QList<LabeledFact> m_facts;
    BackgroundTask m_task;
};

} // namespace spacehound
