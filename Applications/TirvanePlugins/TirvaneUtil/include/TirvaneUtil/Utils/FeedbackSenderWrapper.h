#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/IFeedbackSender.h>
#include <TirvaneUtil/Utils/INPSSender.h>

#include <Reporting/Feedback/FeedbackPacket.h>

#include <QObject>

#include <functional>

namespace Zelbor {
namespace Tirvane {

// The one way the interface sends written feedback and net-promoter scores: each request goes through a
// sender of the feedback library of its own, which deletes itself once the request has finished. The
// outcome is logged (never the user's address or comment); a written feedback's outcome goes to the
// caller's completion, and a successful one sets the product preference "FEEDBACK_WAS_LEFT". The wrapper
// keeps nothing between requests and may go while they run.
class TIRVANEUTIL_EXPORT FeedbackSenderWrapper : public QObject, public IFeedbackSender, public INPSSender
{
public:
    using Completion = IFeedbackSender::Completion;

    FeedbackSenderWrapper();
    ~FeedbackSenderWrapper() override;

    // The comment with the address to answer to.
    void Send(const QString& email, const QString& comment, Completion done) override;
    // Two independent requests: a feedback message "FEEDBACK_FROM_NPS_DIALOG, NPS: <score> - <comment>",
    // then the score itself.
    void Send(int score, const QString& comment) override;

protected:
    // The request runners; the completion receives whether the request succeeded.
    virtual void SendFeedback(const App::Feedback::FeedbackPacket& packet, Completion completion);
    virtual void SendNPS(int score, Completion completion);
};

}  // namespace Tirvane
}  // namespace Zelbor
