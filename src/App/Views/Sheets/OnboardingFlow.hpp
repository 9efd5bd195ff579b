#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "App/Shell/AppModel.hpp"
#include "App/Views/AppBinding.hpp"

namespace spacehound {

// Where the welcome sheet is and what it says: its page (0 welcome, 1 promise, 2 access), the footer's
// buttons and dots, and the access page's texts for the access state, which the sheet keeps current by
// polling while the access page shows. The last button finishes onboarding, which closes the sheet and
// starts the first scan. Made by the sheet with the app model each time it opens; main thread only.
class OnboardingFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(spacehound::AppModel* app READ app WRITE setApp NOTIFY appChanged REQUIRED)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY pageChanged)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY textsChanged)
    Q_PROPERTY(QString dotsLabel READ dotsLabel NOTIFY pageChanged)
    Q_PROPERTY(bool hasFullDiskAccess READ hasFullDiskAccess NOTIFY textsChanged)
    Q_PROPERTY(QString accessSymbol READ accessSymbol NOTIFY textsChanged)
    Q_PROPERTY(QString accessTitle READ accessTitle NOTIFY textsChanged)
    Q_PROPERTY(QString accessExplanation READ accessExplanation NOTIFY textsChanged)

public:
    static constexpr int pageCount = 3;
    static constexpr int accessPage = 2;

    explicit OnboardingFlow(QObject* parent = nullptr);
    ~OnboardingFlow() override;

    [[nodiscard]] AppModel* app() const { return m_app; }
    void setApp(AppModel* app);

    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] bool canGoBack() const { return m_page >= 1; }
    // "Continue"; on the access page "Start Scanning", or "Scan Without Full Access" while access is off.
    [[nodiscard]] QString primaryTitle() const;
    // "Page 2 of 3".
    [[nodiscard]] QString dotsLabel() const;
    [[nodiscard]] bool hasFullDiskAccess() const;
    [[nodiscard]] QString accessSymbol() const;
    [[nodiscard]] QString accessTitle() const;
    [[nodiscard]] QString accessExplanation() const;

    // Shows page `page`, kept within the three; the access page polls for the access state, the others
    // stop a poll.
    Q_INVOKABLE void go(int page);
    Q_INVOKABLE void back() { go(m_page - 1); }
    // "Continue", or on the access page the last button: onboarding ends and the first scan starts.
    Q_INVOKABLE void proceed();

Q_SIGNALS:
    void appChanged();
    void pageChanged();
    void textsChanged();

private:
    QPointer<AppModel> m_app;
    int m_page = 0;
};

} // namespace spacehound
