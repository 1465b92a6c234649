#include <Reporting/Feedback/FeedbackSender.h>

#include <glog/logging.h>

#include <atomic>

namespace Zelbor {
namespace App {
namespace Feedback {

namespace {

std::atomic<qint64> s_nextId{1};

}  // namespace

FeedbackSender::FeedbackSender(QObject* parent) : QObject(parent) {}

FeedbackSender::~FeedbackSender() = default;

qint64 FeedbackSender::SendFeedback(const FeedbackPacket& packet, HttpMethod method)
{
    return Schedule("feedback");
}

qint64 FeedbackSender::SendNPS(int score, const QString& comment)
{
    return Schedule("NPS");
}

qint64 FeedbackSender::Schedule(const char* what)
{
    const qint64 id = s_nextId.fetch_add(1);
    LOG(WARNING) << "No endpoint configured, " << what << " request " << id << " is not sent";
    // Queued, so the caller has connected to Finished before it arrives.
    QMetaObject::invokeMethod(
        this, [this, id] { emit Finished(id, false); }, Qt::QueuedConnection);
    return id;
}

}  // namespace Feedback
}  // namespace App
}  // namespace Zelbor
