/*
 * Steps through the welcome pages and ties the polling for disk access to the access page. Page
 * changes all pass through go(), which starts or stops the poll before it stores the page. The
 * access texts are computed on each read, and a change of access only emits textsChanged to have
 * them read again.
 */
#include "OnboardingFlow.hpp"
#include "App/Shell/AccessModel.hpp"

#include <algorithm>

namespace spacehound {

OnboardingFlow::OnboardingFlow(QObject* parent)
    : QObject(parent)
{
}

OnboardingFlow::~OnboardingFlow()
{
    // A sheet that goes away on the access page leaves no poll behind.
    if (m_app && m_page == accessPage)
        m_app->access()->stopPolling();
}

void OnboardingFlow::setApp(AppModel* app)
{
    if (!takeApp(m_app, app, *this))
        return;
    connect(m_app->access(), &AccessModel::hasFullDiskAccessChanged, this, &OnboardingFlow::textsChanged);
    Q_EMIT appChanged();
    Q_EMIT textsChanged();
}

QString OnboardingFlow::primaryTitle() const
{
    if (m_page < accessPage)
        return QStringLiteral("Continue");
    return hasFullDiskAccess() ? QStringLiteral("Start Scanning")
                               : QStringLiteral("Scan Without Full Access");
}

QString OnboardingFlow::dotsLabel() const
{
    return QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(pageCount);
}

bool OnboardingFlow::hasFullDiskAccess() const
{
    // Without an app this is false, so the texts are those for missing access.
    return m_app && m_app->access()->hasFullDiskAccess();
}

QString OnboardingFlow::accessSymbol() const
{
    return hasFullDiskAccess() ? QStringLiteral("checkmark.shield.fill") : QStringLiteral("lock.shield");
}

QString OnboardingFlow::accessTitle() const
{
    return hasFullDiskAccess() ? QStringLiteral("Full Disk Access is on")
                               : QStringLiteral("Allow Full Disk Access");
}

QString OnboardingFlow::accessExplanation() const
{
    return hasFullDiskAccess()
        ? QStringLiteral("Spacehound can measure every folder your account can read.")
        : QStringLiteral("Without it, the system hides some folders (like Mail and Safari data), so sizes "
                         "come out smaller than they are. "
                         "Spacehound only reads to measure; it can't change anything it isn't asked to.");
}

void OnboardingFlow::go(int page)
{
    // back() on page 0 asks for -1 and stays at 0.
    const int next = std::clamp(page, 0, pageCount - 1);
    if (m_app) {
        if (next == accessPage)
            m_app->access()->startPolling();
        else
            m_app->access()->stopPolling();
    }
    // Checked after the polling, so asking for the current page still sets the poll to match it.
    if (next == m_page)
        return;
    m_page = next;
    Q_EMIT pageChanged();
    // primaryTitle depends on the page but notifies through textsChanged, so a page change emits
    // both.
    Q_EMIT textsChanged();
}

void OnboardingFlow::proceed()
{
    if (m_page < accessPage)
        go(m_page + 1);
    else if (m_app)
        m_app->finishOnboarding(true);
}

} // namespace spacehound
