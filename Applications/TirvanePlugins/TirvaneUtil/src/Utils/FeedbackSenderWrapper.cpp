/*
 * Sends user feedback and promoter scores, each request on a sender object of its own. Both Send
 * methods fill a packet and pass it with a completion to SendFeedback; the score variant also
 * calls SendNPS. These two go through RunRequest, which ties the completion and the sender's
 * deletion to its Finished signal. The completions hold no pointer to the wrapper, so it may be
 * gone before an answer arrives.
 */
#include <TirvaneUtil/Utils/FeedbackSenderWrapper.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <Reporting/Feedback/FeedbackSender.h>

#include <glog/logging.h>

#include <QCoreApplication>

#include <memory>
#include <string>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

const std::string FEEDBACK_WAS_LEFT = "FEEDBACK_WAS_LEFT";
const QString FROM_NPS_DIALOG = QStringLiteral("FEEDBACK_FROM_NPS_DIALOG, NPS: %1 - ");
// Marks a feedback message as coming from the net-promoter dialog; the address is never delivered to.
const QString NPS_DIALOG_ADDRESS = QStringLiteral("nps-dialog@feedback.invalid");
// The kind of every packet the interface sends.
constexpr int FEEDBACK_KIND = 3;

// Does nothing when the running application is of another class or has no settings manager.
void SetFeedbackWasLeft()
{
    const auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    const auto settings = application ? application->GetProductSettingsManager() : nullptr;
    if (settings)
        settings->SetBool(FEEDBACK_WAS_LEFT, true);
}

// Runs one request on a new sender, which goes once its Finished has been handled.
template <class Start>
void RunRequest(FeedbackSenderWrapper::Completion completion, Start start)
{
    auto* sender = new App::Feedback::FeedbackSender(nullptr);
    // Connected before the request starts, so that even an end signalled during the start is
    // heard.
    QObject::connect(
        sender, &App::Feedback::FeedbackSender::Finished, sender,
        [sender, completion = std::move(completion)](qint64, bool ok) {
            if (completion)
                completion(ok);
            // The sender is still inside its own signal here, so it must not be deleted at once.
            sender->deleteLater();
        },
        Qt::DirectConnection);
    start(*sender);
}

}  // namespace

FeedbackSenderWrapper::FeedbackSenderWrapper() : QObject(nullptr) {}

FeedbackSenderWrapper::~FeedbackSenderWrapper() = default;

// The setting is stored before the caller's completion runs, so that completion can already read
// it; a failed send leaves it as it was.
void FeedbackSenderWrapper::Send(const QString& email, const QString& comment, Completion done)
{
    App::Feedback::FeedbackPacket packet;
    packet.email = email;
    packet.comment = comment;
    packet.kind = FEEDBACK_KIND;
    SendFeedback(packet, [done = std::move(done)](bool ok) {
        if (ok) {
            SetFeedbackWasLeft();
            LOG(INFO) << "Feedback has been successfully sent";
        } else {
            LOG(INFO) << "Feedback sending has failed due to the error";
        }
        if (done)
            done(ok);
    });
}

// The two requests are independent: either may fail or end first, and neither stores the feedback
// setting.
void FeedbackSenderWrapper::Send(int score, const QString& comment)
{
    App::Feedback::FeedbackPacket packet;
    packet.email = NPS_DIALOG_ADDRESS;
    // Score 9 with "good" gives "FEEDBACK_FROM_NPS_DIALOG, NPS: 9 - good". The comment is added
    // after the substitution, so a "%1" typed by the user stays as it is.
    packet.comment = FROM_NPS_DIALOG.arg(score) + comment;
    packet.kind = FEEDBACK_KIND;
    SendFeedback(packet, [](bool ok) {
        if (ok)
            LOG(INFO) << "Feedback has been successfully sent";
        else
            LOG(INFO) << "Feedback sending has failed due to the error";
    });
    SendNPS(score, [score](bool ok) {
        if (ok)
            LOG(INFO) << "NPS has been successfully sent: value: " << score;
        else
            LOG(INFO) << "NPS sending has failed due to the error";
    });
}

void FeedbackSenderWrapper::SendFeedback(const App::Feedback::FeedbackPacket& packet, Completion completion)
{
    // The packet may be captured by reference because RunRequest calls this lambda before it
    // returns.
    RunRequest(std::move(completion), [&packet](App::Feedback::FeedbackSender& sender) {
        sender.SendFeedback(packet, App::Feedback::HttpMethod::Post);
    });
}

void FeedbackSenderWrapper::SendNPS(int score, Completion completion)
{
    RunRequest(std::move(completion),
               [score](App::Feedback::FeedbackSender& sender) { sender.SendNPS(score, QString()); });
}

}  // namespace Tirvane
}  // namespace Zelbor
