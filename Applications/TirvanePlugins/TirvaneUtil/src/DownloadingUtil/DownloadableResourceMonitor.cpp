/*
 * Tells the application when media downloads may start and when to retry them. The connector's
 * ready signal and the retry timer both lead to OnStartDownloadingMedia, which sets the ready
 * flag, stops the timer and emits downloadMedia. A reported error arms the timer again.
 */
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceMonitor.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCoreApplication>
#include <QTimer>

namespace Zelbor {
namespace Tirvane {

const int DownloadableResourceMonitor::RETRY_INTERVAL_MS = 300000;

namespace {
DownloadableResourceMonitor* g_monitor = nullptr;
}  // namespace

// Created on first use and deleted with the application object; if no application exists at that
// moment, that cleanup is not connected.
DownloadableResourceMonitor& DownloadableResourceMonitor::Instance()
{
    if (!g_monitor) {
        g_monitor = new DownloadableResourceMonitor();
        if (QCoreApplication* application = QCoreApplication::instance()) {
            QObject::connect(application, &QObject::destroyed, [] {
                delete g_monitor;
                g_monitor = nullptr;
            });
        }
    }
    return *g_monitor;
}

DownloadableResourceMonitor::DownloadableResourceMonitor() : m_timer(new QTimer(this))
{
    m_timer->setInterval(RETRY_INTERVAL_MS);
    // A coarse timer may drift by 5%, which is 15 s on an interval of 300 s.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &DownloadableResourceMonitor::OnStartDownloadingMedia);
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::READY_FOR_DOWNLOADING_MEDIA,
                                             this, SLOT(OnStartDownloadingMedia()), true);
}

DownloadableResourceMonitor::~DownloadableResourceMonitor() = default;

bool DownloadableResourceMonitor::ReadyForDownload() const
{
    return m_readyForDownload;
}

// Starting a running timer begins its interval anew: with the default interval, errors at 0 s and
// 200 s give one retry, at 500 s.
void DownloadableResourceMonitor::ReportDownloadingError()
{
    if (m_timer)
        m_timer->start();
}

int DownloadableResourceMonitor::RetryInterval() const
{
    return m_timer ? m_timer->interval() : RETRY_INTERVAL_MS;
}

void DownloadableResourceMonitor::SetRetryInterval(int milliseconds)
{
    if (m_timer)
        m_timer->setInterval(milliseconds);
}

bool DownloadableResourceMonitor::IsRetryPending() const
{
    return m_timer && m_timer->isActive();
}

void DownloadableResourceMonitor::ResetForTests()
{
    m_readyForDownload = false;
    if (m_timer) {
        m_timer->stop();
        m_timer->setInterval(RETRY_INTERVAL_MS);
    }
}

void DownloadableResourceMonitor::OnStartDownloadingMedia()
{
    // Set before the signal, so a receiver that asks ReadyForDownload gets true. Stopping the
    // repeating timer limits each reported error to one retry.
    m_readyForDownload = true;
    if (m_timer)
        m_timer->stop();
    emit downloadMedia();
}

}  // namespace Tirvane
}  // namespace Zelbor
