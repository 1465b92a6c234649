#include <TirvaneUtil/UI/ResampleThread.h>

#include <QMetaObject>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <pthread.h>

#include <utility>

namespace Zelbor {
namespace Tirvane {

ResampleThread::ResampleThread(const char* name, QObject* parent) : QObject(parent), m_name(name) {}

ResampleThread::~ResampleThread()
{
    // The end the thread posts to this object dies with it.
    if (m_thread.joinable())
        m_thread.join();
}

bool ResampleThread::Start(Make make, Ended ended)
{
    if (m_thread.joinable() || !make)
        return false;
    ++m_starts;
    m_ended = std::move(ended);
    // The thread only posts its copy to this object, which waits for the thread before it goes.
    m_thread = std::thread([this, make = std::move(make)] {
        pthread_setname_np(pthread_self(), m_name);
        QImage image;
        try {
            image = make();
        } catch (...) {
            LOG(WARNING) << "Resampling a picture for the view failed: "
                         << boost::current_exception_diagnostic_information();
        }
        QMetaObject::invokeMethod(
            this, [this, image] { Finish(image); }, Qt::QueuedConnection);
    });
    return true;
}

void ResampleThread::Finish(QImage image)
{
    if (!m_thread.joinable())
        return;
    m_thread.join();
    // The handler may start the next copy.
    Ended ended = std::exchange(m_ended, nullptr);
    if (ended)
        ended(std::move(image));
}

}  // namespace Tirvane
}  // namespace Zelbor
