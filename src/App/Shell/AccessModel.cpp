/*
 * Keeps the last answer of a probe and signals only when a new one differs; construction, the
 * timer, the start of polling and activation all go through judge().
 */
#include "App/Shell/AccessModel.hpp"

#include <utility>

namespace spacehound {

bool AccessModel::probeFullDiskAccess()
{
    return true;
}

AccessModel::AccessModel(QObject* parent)
    : AccessModel(Probe {}, parent)
{
}

// An empty probe is replaced because calling an empty std::function throws.
AccessModel::AccessModel(Probe probe, QObject* parent)
    : QObject(parent)
    , m_probe(probe ? std::move(probe) : Probe(&AccessModel::probeFullDiskAccess))
{
    m_poll.setInterval(pollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &AccessModel::judge);
    // The state starts as false, so a granting probe emits its change here, before outside code
    // can connect.
    judge();
}

void AccessModel::startPolling()
{
    if (m_poll.isActive())
        return;
    m_poll.start();
    Q_EMIT isPollingChanged();
    judge();
}

void AccessModel::stopPolling()
{
    if (!m_poll.isActive())
        return;
    m_poll.stop();
    Q_EMIT isPollingChanged();
}

void AccessModel::applicationBecameActive()
{
    judge();
}

void AccessModel::judge()
{
    const bool granted = m_probe();
    if (granted == m_hasFullDiskAccess)
        return;
    m_hasFullDiskAccess = granted;
    Q_EMIT hasFullDiskAccessChanged();
}

} // namespace spacehound
