#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <set>
#include <string>

#include "App/Shell/AppModel.hpp"
#include "App/Views/AppBinding.hpp"
#include "App/Views/Applications/ApplicationsLists.hpp"

namespace spacehound {

// The applications page's leftovers tab: the support files of applications that are no longer installed,
// each with a check box that picks it (or, once it is staged, unstages it), and the button that stages the
// picked ones with the source "Applications". The picks last while the tab is shown: the tab calls reset()
// when it is built. Made and kept by the applications presenter; main thread only.
class LeftoversPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the applications presenter.")
    Q_PROPERTY(State state READ state NOTIFY changed)
    Q_PROPERTY(QString header READ header NOTIFY changed)
    Q_PROPERTY(spacehound::LeftoverList* rows READ rows CONSTANT)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY selectionChanged)
    Q_PROPERTY(bool canStage READ canStage NOTIFY selectionChanged)

public:
    // What the tab shows: a progress note while the first orphans are looked for, a note that there are
    // none, or the list.
    enum class State { looking, nothingFound, list };
    Q_ENUM(State)

    explicit LeftoversPresenter(QObject* parent = nullptr);

    void setApp(AppModel* app);

    [[nodiscard]] State state() const;
    [[nodiscard]] QString header() const;
    [[nodiscard]] LeftoverList* rows() { return &m_rows; }
    [[nodiscard]] QString buttonText() const;
    [[nodiscard]] bool canStage() const { return !m_selection.empty(); }

    // The tab is built anew: nothing is picked.
    Q_INVOKABLE void reset();
    // A row's check box: unstages a staged row, else picks or unpicks it.
    Q_INVOKABLE void toggle(const QByteArray& path);
    // Stages the picked files, in the list's order, and empties the picks at once.
    Q_INVOKABLE void stageSelected();

Q_SIGNALS:
    void changed();
    void selectionChanged();

private:
    void refresh();

    QPointer<AppModel> m_app;
    std::set<std::string> m_selection;
    LeftoverList m_rows;
};

} // namespace spacehound
