/*
 * Tests how a feedback wrapper turns the two sender interfaces into requests, and what it does
 * when they end. Most of the checks use a subclass that keeps the requests and their completions,
 * so a test chooses the outcome by calling a completion; the last test runs the real requests and
 * waits for them in the event loop. The outcome is seen in the log lines, in the caller's callback
 * and in a flag in the product settings. That flag is shared by the tests and is therefore cleared
 * before each one.
 */
#include <Testing/LogCapture.h>
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/Utils/FeedbackSenderWrapper.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using App::Feedback::FeedbackPacket;

const std::string FEEDBACK_WAS_LEFT = "FEEDBACK_WAS_LEFT";

// Info lines logged while it exists.
class InfoCapture : public Testing::LogCapture
{
public:
    std::vector<std::string> Lines() const { return LogCapture::Lines(google::GLOG_INFO); }
    bool Has(const std::string& line) const { return LogCapture::Has(google::GLOG_INFO, line); }
    // Searches inside the lines, so a text is also found when it is embedded in a longer message.
    bool Mentions(const QString& text) const
    {
        for (const std::string& line : Lines()) {
            if (line.find(text.toStdString()) != std::string::npos)
                return true;
        }
        return false;
    }
};

// Keeps the requests instead of running them.
class RecordingWrapper : public FeedbackSenderWrapper
{
public:
    // Both kinds of request put their completion in the same list, in the order they were made.
    // After a score the list holds two completions.
    std::vector<FeedbackPacket> packets;
    std::vector<int> scores;
    std::vector<Completion> completions;

protected:
    void SendFeedback(const FeedbackPacket& packet, Completion completion) override
    {
        packets.push_back(packet);
        completions.push_back(std::move(completion));
    }
    void SendNPS(int score, Completion completion) override
    {
        scores.push_back(score);
        completions.push_back(std::move(completion));
    }
};

App::ISettingsManager& ProductSettings()
{
    return *Testing::TestApplication().GetProductSettingsManager();
}

class FeedbackSenderTest : public ::testing::Test
{
protected:
    void SetUp() override { ProductSettings().SetBool(FEEDBACK_WAS_LEFT, false); }
};

// The score is written into the comment of a feedback packet and also sent as a number: 7 with
// "ok" gives "FEEDBACK_FROM_NPS_DIALOG, NPS: 7 - ok". An empty comment leaves the trailing " - ",
// and -1 goes through unchanged, so the range is not checked here.
TEST_F(FeedbackSenderTest, AScoreGoesAsAFeedbackMessageAndAScoreRequest)
{
    struct ScoreCase
    {
        int score;
        QString comment;
        QString message;
    };
    const std::vector<ScoreCase> cases = {
        {7, QStringLiteral("ok"), QStringLiteral("FEEDBACK_FROM_NPS_DIALOG, NPS: 7 - ok")},
        {10, QString(), QStringLiteral("FEEDBACK_FROM_NPS_DIALOG, NPS: 10 - ")},
        {-1, QStringLiteral("x"), QStringLiteral("FEEDBACK_FROM_NPS_DIALOG, NPS: -1 - x")},
    };
    for (const ScoreCase& c : cases) {
        RecordingWrapper wrapper;
        // The cast selects the interface, since both interfaces have a method named Send.
        static_cast<INPSSender&>(wrapper).Send(c.score, c.comment);
        ASSERT_EQ(wrapper.packets.size(), 1u);
        EXPECT_EQ(wrapper.packets[0].comment, c.message);
        EXPECT_EQ(wrapper.packets[0].kind, 3);
        // A score comes without an address, yet the packet must carry one.
        EXPECT_FALSE(wrapper.packets[0].email.isEmpty());
        EXPECT_EQ(wrapper.scores, std::vector<int>{c.score});
        for (const auto& completion : wrapper.completions)
            completion(true);
    }
    // Even with both requests successful, a score does not count as written feedback.
    EXPECT_FALSE(ProductSettings().GetBool(FEEDBACK_WAS_LEFT, false));
}

// The failing round runs first on purpose: the flag is cleared once per test, so a true left by a
// successful round could be carried into the failing one.
TEST_F(FeedbackSenderTest, OnlyASuccessfulWrittenFeedbackIsRememberedAndNothingPersonalIsLogged)
{
    const QString email = QStringLiteral("someone@example.org");
    const QString comment = QStringLiteral("private words");
    for (const bool ok : {false, true}) {
        // A new capture in each round, so a line from the first cannot satisfy the second.
        const InfoCapture log;
        RecordingWrapper wrapper;
        std::vector<bool> told;
        static_cast<IFeedbackSender&>(wrapper).Send(email, comment, [&told](bool delivered) { told.push_back(delivered); });
        ASSERT_EQ(wrapper.packets.size(), 1u);
        EXPECT_EQ(wrapper.packets[0].email, email);
        EXPECT_EQ(wrapper.packets[0].comment, comment);
        EXPECT_EQ(wrapper.packets[0].kind, 3);
        wrapper.completions[0](ok);
        EXPECT_EQ(told, std::vector<bool>{ok}) << "the caller hears how the delivery ended";
        EXPECT_EQ(ProductSettings().GetBool(FEEDBACK_WAS_LEFT, false), ok);
        EXPECT_TRUE(log.Has(ok ? "Feedback has been successfully sent"
                               : "Feedback sending has failed due to the error"));
        EXPECT_FALSE(log.Mentions(email));
        EXPECT_FALSE(log.Mentions(comment));
    }
}

// The feedback library has no endpoint here: both requests report their failure.
TEST_F(FeedbackSenderTest, RequestsWithoutAnEndpointEndAsFailures)
{
    const InfoCapture log;
    {
        FeedbackSenderWrapper wrapper;
        static_cast<INPSSender&>(wrapper).Send(7, QStringLiteral("ok"));
        // A null completion is accepted: the caller need not care about the result.
        static_cast<IFeedbackSender&>(wrapper).Send(QStringLiteral("a@example.org"), QStringLiteral("hi"), nullptr);
    }  // the requests outlive the wrapper
    // The score makes two requests and the written feedback one, so three failure lines are
    // expected: two for feedback and one for NPS.
    const auto finished = [&log] {
        int failures = 0;
        for (const std::string& line : log.Lines()) {
            failures += line == "Feedback sending has failed due to the error" ? 1 : 0;
            failures += line == "NPS sending has failed due to the error" ? 1 : 0;
        }
        return failures;
    };
    QElapsedTimer waited;
    waited.start();
    // The results need a running event loop, so events are processed in slices of up to 50 ms
    // until the three failures are logged or 10 seconds have passed.
    while (finished() < 3 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(finished(), 3);
    // Objects marked with deleteLater normally wait for control to return to an event loop. They
    // are deleted here, before the test ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ProductSettings().GetBool(FEEDBACK_WAS_LEFT, false));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
