// What is asked for while a tool's work runs on the document waits for its end with the window answering,
// and is carried out then, each once, in the order asked.
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/Utils/ActionsAfterWork.h>
#include <TirvaneUtil/Utils/DocumentWork.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <future>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using Work = ActionsAfterWork::Work;

bool BusySign()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

// An editing window with its queue, and a job that runs until it is let go or asked to stop.
class ActionsAfterWorkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_editing = new QWidget(&m_main);
        m_main.setCentralWidget(m_editing);
        m_main.show();
        m_queue = new ActionsAfterWork(m_editing);
    }

    void TearDown() override
    {
        Release();
        m_work.Finish();
    }

    void StartJob()
    {
        m_work.Run(
            [this] {
                while (!m_released && !m_stopped)
                    QThread::msleep(1);
            },
            [this](bool stop) {
                if (stop)
                    m_stopped = true;
            });
    }

    void Release() { m_released = true; }

    // The editing area takes the size, its layout settled.
    void Resize(const QSize& size)
    {
        m_main.resize(size);
        ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return m_editing->size() == size; }));
        QCoreApplication::processEvents();
    }

    QString Shown() const
    {
        auto* label = m_main.findChild<QLabel*>(ActionsAfterWork::WAITING_LABEL);
        return label && label->isVisible() ? label->text() : QString();
    }

    QMainWindow m_main;
    QWidget* m_editing = nullptr;
    ActionsAfterWork* m_queue = nullptr;
    DocumentWork m_work;
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_stopped{false};
};

// Without work an action goes on at once (the caller runs it). During the work each action is kept: the
// busy cursor shows and the line says what waits (a menu tip shown meanwhile leaves it); once the work has
// ended every kept action runs once, in the order asked, and the line goes. The line lies over the bottom
// of the editing area: nothing in the window moves while it shows or after, and a click on what it covers
// reaches that.
TEST_F(ActionsAfterWorkTest, ActionsAskedDuringTheWorkRunOnceEachInOrderAfterIt)
{
    auto* bottom = new QPushButton(QStringLiteral("Export"), m_editing);
    Resize(QSize(640, 480));
    bottom->setGeometry(0, m_editing->height() - 30, 100, 30);
    bottom->show();
    const QRect editing = m_editing->geometry();
    const QRect button = bottom->geometry();
    std::vector<std::string> done;
    EXPECT_FALSE(m_queue->Keep(QStringLiteral("now"), [&] { done.push_back("now"); }));
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_EQ(ActionsAfterWork::Current(), m_queue);

    StartJob();
    ASSERT_TRUE(m_queue->IsWorkBusy());
    EXPECT_TRUE(m_queue->Keep(
        ActionsAfterWork::SaveWaitingText(), [&] { done.push_back("export"); }, Work::Wait, 1));
    EXPECT_TRUE(m_queue->Keep(
        ActionsAfterWork::SaveWaitingText(), [&] { done.push_back("save"); }, Work::Wait, 0));
    EXPECT_TRUE(m_queue->Keep(
        ActionsAfterWork::SaveWaitingText(), [&] { done.push_back("save again"); }, Work::Wait, 0));
    EXPECT_TRUE(m_queue->Keep(QStringLiteral("The tool will open"), [&] { done.push_back("tool"); }));
    EXPECT_TRUE(m_queue->IsWaiting());
    EXPECT_TRUE(BusySign());
    EXPECT_EQ(Shown(), ActionsAfterWork::SaveWaitingText() + QStringLiteral("; The tool will open"));
    QStatusTipEvent tip(QString{});
    QCoreApplication::sendEvent(&m_main, &tip);
    EXPECT_FALSE(Shown().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_editing->geometry(), editing) << "the window keeps its layout";
    EXPECT_EQ(bottom->geometry(), button);
    auto* line = m_main.findChild<QLabel*>(ActionsAfterWork::WAITING_LABEL);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->geometry().contains(button.center())) << "the line covers the bottom of the area";
    EXPECT_EQ(m_editing->childAt(button.center()), bottom) << "a click there reaches the button";
    Resize(QSize(800, 600));
    EXPECT_EQ(line->geometry().bottom(), m_editing->height() - 1) << "the line follows the area";
    EXPECT_EQ(line->width(), m_editing->width());
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(m_stopped) << "nothing asked the work to stop";

    Release();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return done.size() == 3; }));
    EXPECT_EQ(done, (std::vector<std::string>{"export", "save again", "tool"}))
        << "one save of each kind, the latest asked, in the order first asked";
    EXPECT_FALSE(m_queue->IsWaiting());
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_FALSE(BusySign());
}

// An action that makes the work pointless asks it to stop, unless an action kept before it waits for the
// work's result; the kept action runs once the stopped work has ended.
TEST_F(ActionsAfterWorkTest, AnActionThatMakesTheWorkPointlessStopsItUnlessAnEarlierOneWantsItsResult)
{
    struct Case
    {
        const char* name;
        bool saveFirst;
        bool stops;
        QString shown;
    };
    const ActionsAfterWork::Texts quit{QStringLiteral("stops; closes"), QStringLiteral("closes after")};
    for (const Case& c :
         {Case{"quit alone", false, true, quit.stops},
          Case{"save, then quit", true, false, ActionsAfterWork::SaveWaitingText() + "; " + quit.waits}}) {
        SCOPED_TRACE(c.name);
        m_released = false;
        m_stopped = false;
        std::vector<std::string> done;
        StartJob();
        if (c.saveFirst)
            m_queue->Keep(
                ActionsAfterWork::SaveWaitingText(), [&] { done.push_back("save"); }, Work::Wait, 0);
        bool asked = false;
        EXPECT_TRUE(m_queue->Keep(
            quit, [&] { done.push_back("quit"); }, ActionsAfterWork::QUIT_KEY, &asked));
        EXPECT_EQ(asked, c.stops);
        EXPECT_EQ(bool(m_stopped), c.stops);
        EXPECT_EQ(m_queue->IsStopAsked(), c.stops);
        EXPECT_EQ(Shown(), c.shown) << "the line says whether the work stops";
        if (!c.stops)
            Release();
        ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !done.empty() && done.back() == "quit"; }));
        EXPECT_EQ(done.size(), c.saveFirst ? 2u : 1u);
        EXPECT_FALSE(m_queue->IsStopAsked()) << "the next work starts afresh";
    }
}

// What the running work makes impossible is refused at once, said on the line until the work ends, and
// never carried out; with no work nothing is refused.
TEST_F(ActionsAfterWorkTest, AnActionTheWorkMakesImpossibleIsRefusedWithItsReasonUntilTheWorkEnds)
{
    EXPECT_FALSE(m_queue->Refuse(QStringLiteral("nothing to redo")));
    EXPECT_TRUE(Shown().isEmpty());
    StartJob();
    std::vector<std::string> done;
    m_queue->Keep(QStringLiteral("tool"), [&] { done.push_back("tool"); });
    EXPECT_TRUE(m_queue->Refuse(QStringLiteral("nothing to redo")));
    EXPECT_TRUE(m_queue->Refuse(QStringLiteral("nothing to redo")));
    EXPECT_EQ(Shown(), QStringLiteral("tool; nothing to redo"));
    Release();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !done.empty() && !m_queue->IsWorkBusy(); }));
    EXPECT_EQ(done, std::vector<std::string>{"tool"});
    EXPECT_TRUE(Shown().isEmpty());
}

// The tour takes the document aside: the actions asked after it (the file information, a save, another
// photo) are for the document it takes away, and run before it; a second tour asked is the one tour.
TEST_F(ActionsAfterWorkTest, TheTourGoesAfterTheActionsAskedAfterIt)
{
    std::vector<std::string> done;
    StartJob();
    m_queue->Keep(
        QStringLiteral("tool"), [&] { done.push_back("tool"); }, Work::Wait, ActionsAfterWork::TOOL_KEY);
    m_queue->Keep(
        QStringLiteral("tour"), [&] { done.push_back("tour"); }, Work::Wait, ActionsAfterWork::TOUR_KEY);
    m_queue->Keep(
        QStringLiteral("information"), [&] { done.push_back("information"); }, Work::Wait,
        ActionsAfterWork::INFO_KEY);
    m_queue->Keep(
        QStringLiteral("tour"), [&] { done.push_back("tour"); }, Work::Wait, ActionsAfterWork::TOUR_KEY);
    m_queue->Keep(
        ActionsAfterWork::SaveWaitingText(), [&] { done.push_back("save"); }, Work::Wait, 0);
    EXPECT_EQ(Shown(), QStringLiteral("tool; information; ") + ActionsAfterWork::SaveWaitingText() +
                           QStringLiteral("; tour"));
    Release();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return done.size() == 4; }));
    EXPECT_EQ(done, (std::vector<std::string>{"tool", "information", "save", "tour"}));
}

// The work's end while a dialog is open (the user opened the preferences meanwhile): the kept actions
// wait for the dialog to close, then run; an action kept while kept actions run (the save a quit's
// question asks for) goes on at once.
TEST_F(ActionsAfterWorkTest, KeptActionsWaitForAnOpenDialogAndWhatTheyAskForGoesOnAtOnce)
{
    std::vector<std::string> done;
    StartJob();
    m_queue->Keep(QStringLiteral("quit"), [&] {
        done.push_back("quit");
        EXPECT_FALSE(m_queue->Keep(QStringLiteral("save"), [&] { done.push_back("kept save"); }));
        done.push_back("save at once");
    });
    QMessageBox box(&m_main);
    QTimer::singleShot(0, [&] {
        Release();
        ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !m_queue->IsWorkBusy(); }));
        QTimer::singleShot(200, &box, [&] {
            EXPECT_TRUE(done.empty()) << "nothing runs over the dialog";
            box.accept();
        });
    });
    box.exec();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return done.size() == 2; }));
    EXPECT_EQ(done, (std::vector<std::string>{"quit", "save at once"}));
}

// Another document shown drops what was kept for the one before; shown by a kept action itself (another
// photo from the strip), what was asked after it still runs, also when the photo shows once it has been
// read, after its action returned under the busy cursor.
TEST_F(ActionsAfterWorkTest, AnotherDocumentDropsTheKeptActionsUnlessAKeptActionShowedIt)
{
    for (const bool read : {false, true}) {
        SCOPED_TRACE(read ? "shown after its read" : "shown at once");
        m_released = false;
        m_stopped = false;
        std::vector<std::string> done;
        StartJob();
        m_queue->Keep(QStringLiteral("save"), [&] { done.push_back("save"); });
        m_queue->Drop();
        EXPECT_FALSE(m_queue->IsWaiting());
        m_queue->Keep(
            QStringLiteral("photo"),
            [&] {
                done.push_back("photo");
                if (!read) {
                    m_queue->Drop();
                    return;
                }
                QApplication::setOverrideCursor(Qt::BusyCursor);
                QTimer::singleShot(100, m_editing, [&] {
                    QApplication::restoreOverrideCursor();
                    done.push_back("shown");
                    m_queue->Drop();
                });
            },
            Work::Stop, ActionsAfterWork::OPEN_KEY);
        m_queue->Keep(
            QStringLiteral("quit"), [&] { done.push_back("quit"); }, Work::Stop, ActionsAfterWork::QUIT_KEY);
        Release();
        ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !done.empty() && done.back() == "quit"; }));
        EXPECT_EQ(done, read ? (std::vector<std::string>{"photo", "shown", "quit"})
                             : (std::vector<std::string>{"photo", "quit"}));
        m_work.Finish();
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
