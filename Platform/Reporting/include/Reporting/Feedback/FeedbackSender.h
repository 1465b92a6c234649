#pragma once

#include <Reporting/Feedback/FeedbackPacket.h>
#include <Reporting/ReportingExport.h>

#include <QObject>

namespace Zelbor {
namespace App {
namespace Feedback {

// Sends feedback and net-promoter scores. No delivery endpoint is configured in this build, so every
// request fails: Finished(id, false) is emitted exactly once per request, always later from the event
// loop of the sender's thread, never from inside the call. Nothing goes over the network.
class REPORTING_EXPORT FeedbackSender : public QObject
{
    Q_OBJECT

public:
    explicit FeedbackSender(QObject* parent = nullptr);
    ~FeedbackSender() override;

    // Each returns the id the request's Finished carries (unique in the process).
    qint64 SendFeedback(const FeedbackPacket& packet, HttpMethod method);
    qint64 SendNPS(int score, const QString& comment);

signals:
    void Finished(qint64 id, bool ok);

private:
    qint64 Schedule(const char* what);
};

}  // namespace Feedback
}  // namespace App
}  // namespace Zelbor
