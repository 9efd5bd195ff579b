#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "App/Models/CompressModel.hpp"
#include "App/ViewCore/MediaSuggestions.hpp"

namespace spacehound {

// The rows of the compress page's "Largest videos and photos": each suggested file with its name, its
// folder (with "~" for the home folder), its size, and whether it is queued already, which follows the
// compress model's queue in place. Fed by the compress page's presenter; main thread only.
class MediaSuggestionsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the compress page's presenter.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PathRole = Qt::UserRole + 1, // exact bytes
        NameRole,
        FolderRole,
        SizeTextRole,
        QueuedRole,
    };

    explicit MediaSuggestionsModel(QObject* parent = nullptr);

    void follow(CompressModel* compress);
    void setSuggestions(std::vector<MediaSuggestions::Suggestion> suggestions, std::string home);
    [[nodiscard]] const std::vector<MediaSuggestions::Suggestion>& suggestions() const { return m_rows; }
    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }
    // Tells the views that the sizes read differently (a new locale).
    void refreshSizes();

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The row's exact path bytes; for tests.
    Q_INVOKABLE [[nodiscard]] QByteArray pathAt(int row) const;
    Q_INVOKABLE [[nodiscard]] bool isQueuedAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    QPointer<CompressModel> m_compress;
    std::vector<MediaSuggestions::Suggestion> m_rows;
    std::string m_home;
};

} // namespace spacehound
