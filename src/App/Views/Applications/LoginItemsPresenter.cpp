/*
 * Lists the autostart entries and passes on their switches. The model's entries are grouped into
 * sections and flattened into one list, and a switch goes to the model, whose launchItemsChanged
 * rebuilds the rows.
 */
#include "LoginItemsPresenter.hpp"

#include "App/Models/AppsModel.hpp"
#include "App/Models/ModelText.hpp"
#include "App/ViewCore/AppLists.hpp"
#include "App/ViewCore/AppTexts.hpp"

namespace spacehound {

LoginItemsPresenter::LoginItemsPresenter(QObject* parent)
    : QObject(parent)
{
}

void LoginItemsPresenter::setApp(AppModel* app)
{
    if (!takeApp(m_app, app, *this))
        return;
    connect(m_app->apps(), &AppsModel::launchItemsChanged, this, &LoginItemsPresenter::refresh);
    refresh();
}

QString LoginItemsPresenter::lockReason() const
{
    return m_app ? m_app->apps()->launchItemsLockReasonText() : QString();
}

void LoginItemsPresenter::refresh()
{
    std::vector<LoginItemRow> rows;
    if (m_app) {
        // Rows of one section must stay next to each other, since each carries its section's title
        // as text and the list has no separate header rows.
        for (const AppLists::LoginSection& section : AppLists::loginSections(m_app->apps()->launchItems())) {
            for (const LaunchItem& item : section.items) {
                rows.push_back({ .key = ModelText::exactBytes(item.plistPath),
                    .label = ModelText::display(item.label),
                    .detail = ModelText::display(AppTexts::launchItemDetail(item)),
                    .symbol = item.keepAlive ? QStringLiteral("gearshape.2") : QStringLiteral("gearshape"),
                    .section = ModelText::display(title(section.scope)),
                    .isOn = !item.isDisabled });
            }
        }
    }
    m_rows.setRows(std::move(rows));
    Q_EMIT changed();
}

void LoginItemsPresenter::shown()
{
    if (m_app)
        m_app->apps()->reloadLaunchItems();
}

void LoginItemsPresenter::setEnabled(const QByteArray& plistPath, bool enabled)
{
    // The row isn't changed here, so it shows the old state until the model reports new entries.
    if (m_app && canSwitch())
        m_app->apps()->setEnabled(enabled, plistPath);
}

} // namespace spacehound
