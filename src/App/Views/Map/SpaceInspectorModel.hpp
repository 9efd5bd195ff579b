#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "App/Views/Files/LabeledFact.hpp"
#include "App/Views/Map/SpaceExplorer.hpp"
#include "SafetyGuard/SafetyGuard.hpp"
#include "ScanEngine/ScanTree.hpp"

namespace spacehound {

// The inspector of the map: everything its column says of the explorer's selected node (else its
// centre): name, path, size as shown after cleanups and as measured, counts, kind and dates, why it is
// coloured and under which rule, what is special below it, and whether the safety guard lets it go.
// The notes below a folder and the guard's verdict are worked out off the main thread; an answer that
// arrives for another node or tree is dropped. Main thread only.
class SpaceInspectorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::SpaceExplorer* explorer READ explorer WRITE setExplorer NOTIFY explorerChanged)
    Q_PROPERTY(bool hasNode READ hasNode NOTIFY changed)
    Q_PROPERTY(int node READ node NOTIFY changed)
    Q_PROPERTY(QByteArray path READ path NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString pathLine READ pathLine NOTIFY changed)
    Q_PROPERTY(double size READ size NOTIFY changed)
    Q_PROPERTY(QString sizeNote READ sizeNote NOTIFY changed)
    Q_PROPERTY(QString sizeHelp READ sizeHelp NOTIFY changed)
    // Files and Folders (folders only), Kind, Modified, Last opened (when known).
    Q_PROPERTY(QList<spacehound::LabeledFact> facts READ facts NOTIFY changed)
    // The node's own or inherited category (raw value), or empty.
    Q_PROPERTY(QString category READ category NOTIFY changed)
    Q_PROPERTY(QString reclaimTitle READ reclaimTitle NOTIFY changed)
    // The explanation of the rule that suggested the node or a folder above it; empty without one.
    Q_PROPERTY(QString reclaimExplanation READ reclaimExplanation NOTIFY changed)
    Q_PROPERTY(QStringList detailLines READ detailLines NOTIFY detailsChanged)
    // Why the guard refuses the item; empty when it allows it, before it answered, or when the item is gone.
    Q_PROPERTY(QString protectionNote READ protectionNote NOTIFY verdictChanged)
    Q_PROPERTY(bool isStaged READ isStaged NOTIFY changed)
    // For an item inside a staged folder, which folder takes it to the Trash; else empty.
    Q_PROPERTY(QString insideStagedText READ insideStagedText NOTIFY changed)
    // Neither staged nor inside a staged folder, and the guard has allowed it: follows the tray and the
    // guard's answer.
    Q_PROPERTY(bool canStage READ canStage NOTIFY canStageChanged)

public:
    explicit SpaceInspectorModel(QObject* parent = nullptr);

    [[nodiscard]] SpaceExplorer* explorer() const { return m_explorer; }
    void setExplorer(SpaceExplorer* explorer);
    [[nodiscard]] bool hasNode() const { return m_node >= 0; }
    [[nodiscard]] int node() const { return m_node; }
    [[nodiscard]] QByteArray path() const;
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString pathLine() const { return m_pathLine; }
    [[nodiscard]] double size() const { return m_size; }
    [[nodiscard]] QString sizeNote() const { return m_sizeNote; }
    [[nodiscard]] QString sizeHelp() const { return m_sizeHelp; }
    [[nodiscard]] QList<LabeledFact> facts() const { return m_facts; }
    [[nodiscard]] QString category() const { return m_category; }
    [[nodiscard]] QString reclaimTitle() const { return m_reclaimTitle; }
    [[nodiscard]] QString reclaimExplanation() const { return m_reclaimExplanation; }
    [[nodiscard]] QStringList detailLines() const { return m_detailLines; }
    [[nodiscard]] QString protectionNote() const;
    [[nodiscard]] bool isStaged() const { return m_isStaged; }
    [[nodiscard]] QString insideStagedText() const { return m_insideStaged; }
    [[nodiscard]] bool canStage() const;

    // The inspector's buttons, on the item it describes (by its path).
    Q_INVOKABLE void stage();
    Q_INVOKABLE void unstage();

Q_SIGNALS:
    void explorerChanged();
    void changed();
    void detailsChanged();
    void verdictChanged();
    void canStageChanged();

private:
    void refresh();
    // Forgets the guard's answer and asks again.
    void askAgain();
    // Follows the explorer's app model: its analysis, excluded folders and scan overlay.
    void followApp();
    void describe(const ScanTree& tree);
    // Whether a staged folder holds the item.
    void describeTray();
    void describeCategory(const ScanTree& tree);
    [[nodiscard]] QList<LabeledFact> factsOf(const ScanTree& tree) const;
    void askDetails();
    void askVerdict();

    QPointer<SpaceExplorer> m_explorer;
    QPointer<AppModel> m_app;
    const ScanTree* m_tree = nullptr;
    std::int32_t m_node = -1;
    std::string m_path;
    QString m_title;
    QString m_pathLine;
    double m_size = 0;
    QString m_sizeNote;
    QString m_sizeHelp;
    QList<LabeledFact> m_facts;
    QString m_category;
    QString m_reclaimTitle;
    QString m_reclaimExplanation;
    QStringList m_detailLines;
    bool m_isStaged = false;
    QString m_insideStaged;
    // Raised for every node asked about, so a late answer for an earlier one is dropped.
    std::uint64_t m_detailsGeneration = 0;
    // The verdict for `m_verdictPath` with the excluded folders of the moment it was asked.
    std::optional<SafetyGuard::Verdict> m_verdict;
    std::string m_verdictPath;
    // Raised for every verdict asked for, so a late answer for an earlier one is dropped.
    std::uint64_t m_verdictGeneration = 0;
};

} // namespace spacehound
