#include <TirvaneUtil/Utils/DocumentWork.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QApplication>
#include <QMetaObject>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <pthread.h>

#include <utility>

namespace Zelbor {
namespace Tirvane {

DocumentWork::DocumentWork(QObject* parent) : QObject(parent)
{
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::CORE_DRAWER_LOCK, this,
                                            SIGNAL(setCoreDrawerLock(bool)), false);
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::DOCUMENT_WORK_BUSY, this,
                                            SIGNAL(setDocumentWorkBusy(bool)), false);
}

DocumentWork::~DocumentWork()
{
    m_waiting = nullptr;
    m_waitingStop = nullptr;
    if (m_thread.joinable())
        m_thread.join();
    TakeBackStop();
    if (!m_busy)
        return;
    // The edits held for the work are free again.
    emit setCoreDrawerLock(false);
    emit setDocumentWorkBusy(false);
    if (QApplication::instance())
        QApplication::restoreOverrideCursor();
}

void DocumentWork::Run(Job job, Stop stop)
{
    if (!job)
        return;
    RunPrepared([job = std::move(job)] { return job; }, std::move(stop));
}

void DocumentWork::RunPrepared(Prepare prepare, Stop stop)
{
    if (!prepare)
        return;
    if (m_thread.joinable()) {
        m_waiting = std::move(prepare);
        m_waitingStop = std::move(stop);
        if (m_runningStop && !m_stopAsked) {
            m_stopAsked = true;
            m_runningStop(true);
        }
        return;
    }
    Job job = prepare();
    if (!job)
        return;
    SetBusy(true);
    Start(std::move(job), std::move(stop));
}

void DocumentWork::Finish()
{
    m_waiting = nullptr;
    m_waitingStop = nullptr;
    if (!m_thread.joinable())
        return;
    m_thread.join();
    TakeBackStop();
    SetBusy(false);
    emit jobEnded();
}

void DocumentWork::TakeBackStop()
{
    Stop stop = std::move(m_runningStop);
    m_runningStop = nullptr;
    const bool asked = m_stopAsked;
    m_stopAsked = false;
    if (asked && stop)
        stop(false);
}

void DocumentWork::Start(Job job, Stop stop)
{
    m_runningStop = std::move(stop);
    m_stopAsked = false;
    const unsigned number = ++m_started;
    m_thread = std::thread([this, number, job = std::move(job)] {
        pthread_setname_np(pthread_self(), "Document work");
        try {
            job();
        } catch (...) {
            LOG(WARNING) << "Work on the document failed: "
                         << boost::current_exception_diagnostic_information();
        }
        // A posted call to an object already destroyed is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, number] { Ended(number); }, Qt::QueuedConnection);
    });
}

void DocumentWork::Ended(unsigned job)
{
    // Finish has already ended this job.
    if (job != m_started || !m_thread.joinable())
        return;
    m_thread.join();
    TakeBackStop();
    if (m_waiting) {
        Prepare prepare = std::move(m_waiting);
        Stop nextStop = std::move(m_waitingStop);
        m_waiting = nullptr;
        m_waitingStop = nullptr;
        // Made now, with the work before it over, on a document that no job holds.
        Job next;
        try {
            next = prepare();
        } catch (...) {
            LOG(WARNING) << "A job waiting for the work could not be made: "
                         << boost::current_exception_diagnostic_information();
        }
        if (next) {
            Start(std::move(next), std::move(nextStop));
            emit jobEnded();
            return;
        }
    }
    // The last job's end is told with the work no longer busy: a listener may use the document again.
    SetBusy(false);
    emit jobEnded();
}

void DocumentWork::SetBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
    emit setCoreDrawerLock(busy);
    emit setDocumentWorkBusy(busy);
    emit busyChanged(busy);
}

}  // namespace Tirvane
}  // namespace Zelbor
