// Resource lists, the download monitor and the download buttons.
#include "DownloadTestSupport.h"
#include "TwoFrameGif.h"

#include <TirvaneUtil/DownloadingUtil/ConfigProviderManager.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableButton.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceButton.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceList.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResourceMonitor.h>
#include <TirvaneUtil/DownloadingUtil/IDownloadStatusHandler.h>
#include <TirvaneUtil/DownloadingUtil/IDownloadableResourceList.h>
#include <TirvaneUtil/DownloadingUtil/IndexedDownloadableResourceList.h>
#include <TirvaneUtil/DownloadingUtil/ResourceValidatorManager.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::MediaScope;
using Testing::MediaServer;
using Testing::WriteFile;

// Counts the emissions of a signal.
struct Spy
{
    template <class Sender, class Signal>
    Spy(Sender* sender, Signal signal)
    {
        // The lambda takes no arguments, so signals with any parameters can be counted.
        QObject::connect(sender, signal, &context, [this] { ++count; });
    }
    int size() const { return count; }
    bool isEmpty() const { return count == 0; }
    QObject context;  // the connection ends with the spy
    int count = 0;
};

// Counts the events of one type that reach a watched object.
struct EventCount : QObject
{
    EventCount(QObject* watched, QEvent::Type type) : type(type) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type)
            ++count;
        // Returning false lets the event go on to the watched object, so counting does not change
        // its behaviour.
        return false;
    }
    QEvent::Type type;
    int count = 0;
};

// Keeps the statuses in the order they came, so a test can check the whole sequence and not just
// the last one.
struct Recorder : IDownloadStatusHandler
{
    void HandleStatus(const DownloadInfo& info) override { statuses.push_back(info); }
    std::vector<DownloadInfo> statuses;
};

// An aggregated status carries percent 0 even when it is final, unlike the status of a single
// resource, which can be Done at 100.
const DownloadInfo AGGREGATE_ERROR{DownloadInfo::Error, 0};
// The error tool tip of a button of the resources "a" and "b", neither of which is there.
const QString NOT_DOWNLOADED_AB =
    "Resourses are not downloaded!\nThe models a and b are missing: they could not be downloaded.";
const DownloadInfo AGGREGATE_DONE{DownloadInfo::Done, 0};

// The monitor and the internet check are shared by the whole process, so they are put back both
// before and after each test; otherwise a pending retry or a faked network state would leak into
// the next one.
class DownloadListsTest : public ::testing::Test
{
protected:
    DownloadListsTest() : m_media(m_server.Address())
    {
        DownloadableResourceMonitor::Instance().ResetForTests();
        IndexedDownloadableResourceList::SetInternetCheck([] { return true; });
    }
    // The body runs before the members are destroyed, so the server and the media scope still
    // exist while the monitor is reset.
    ~DownloadListsTest() override
    {
        IndexedDownloadableResourceList::SetInternetCheck({});
        DownloadableResourceMonitor::Instance().ResetForTests();
    }

    // Gives the path where the resource made by Item() with the same name ends up; the folder and
    // the extension of the two must stay in step.
    static QString Background(const QString& name)
    {
        return MediaScope::Folder("backgrounds") + "/" + name + ".jpg";
    }
    static DownloadableItem Item(const QString& name) { return {name, "jpg", "backgrounds"}; }

    // Must stay declared before m_media, whose constructor is given the server's address.
    MediaServer m_server;
    MediaScope m_media;
    ConfigProviderManager m_provider;
    ResourceValidatorManager m_validator;
};

// Each row sets up the local files, the server and the network state, then follows the list to its
// last status. One missing resource is enough to turn the result into an error, while Done needs
// both.
TEST_F(DownloadListsTest, TheIndexedListFoldsTheStatusesOfItsResources)
{
    struct Case
    {
        const char* what;
        bool online;
        std::vector<QString> local;   // files present before the start
        std::vector<QString> served;  // files the server has
        DownloadInfo last;
    };
    const std::vector<Case> cases = {
        {"both fetched", true, {}, {"a", "b"}, AGGREGATE_DONE},
        {"one fails", true, {}, {"a"}, AGGREGATE_ERROR},
        {"offline, all done", false, {"a", "b"}, {}, AGGREGATE_DONE},
        {"online, all present", true, {"a", "b"}, {}, AGGREGATE_DONE},
        {"offline, one missing", false, {"a"}, {"b"}, AGGREGATE_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A scope of the row's own: the check of IsResourcesExists() below expects just the files
        // this row writes, not those fetched by the row before.
        MediaScope media(m_server.Address());
        // The flag is copied into the check, so the check does not refer back to the row.
        IndexedDownloadableResourceList::SetInternetCheck([online = c.online] { return online; });
        for (const QString& name : c.local)
            ASSERT_TRUE(WriteFile(Background(name), name.toUtf8()));
        // The server lives through all rows, so both files are first set to 404 and then the
        // served ones put over that. Without it, the second row would still find b served from the
        // first.
        m_server.Set("/backgrounds/a.jpg", MediaServer::Status(404, "Not Found"));
        m_server.Set("/backgrounds/b.jpg", MediaServer::Status(404, "Not Found"));
        for (const QString& name : c.served)
            m_server.Serve("backgrounds", name + ".jpg", name.toUtf8());

        // The list is given a plain pointer to the recorder, so the recorder is declared first and
        // outlives it.
        Recorder recorder;
        IndexedDownloadableResourceList list({&recorder});
        list.SetResources({Item("a"), Item("b")});
        EXPECT_EQ(list.IsResourcesExists(), c.local.size() == 2);
        list.StartDownload();
        // Looks at the last status alone, since other statuses may come before the final one.
        const auto settled = [&] { return !recorder.statuses.empty() && recorder.statuses.back() == c.last; };
        ASSERT_TRUE(Testing::WaitFor(settled));
        // One more turn of the event loop lets a status that is already queued arrive; the second
        // check then fails if it changed the result.
        QCoreApplication::processEvents();
        ASSERT_TRUE(settled());
        for (const DownloadInfo& info : recorder.statuses)
            EXPECT_EQ(info.percent, 0);
        // A failure is reported at every later change.
        const auto failure = std::find(recorder.statuses.begin(), recorder.statuses.end(), AGGREGATE_ERROR);
        // Once an error has been told, a later status of the other resource must not cover it. In
        // the row where b fails, Error followed by Downloading or Done would fail here. The
        // offline rows are left out of this check.
        if (c.online && failure != recorder.statuses.end()) {
            EXPECT_TRUE(std::all_of(failure, recorder.statuses.end(),
                                    [](const DownloadInfo& info) { return info == AGGREGATE_ERROR; }));
        }
        if (c.last == AGGREGATE_DONE) {
            EXPECT_TRUE(list.IsResourcesExists());
        }
        // Files that are all there pass their checks one by one: nothing else is said meanwhile.
        if (c.local.size() == 2) {
            // This allows Done to be told more than once, but no other status beside it.
            EXPECT_TRUE(std::all_of(recorder.statuses.begin(), recorder.statuses.end(),
                                    [](const DownloadInfo& info) { return info == AGGREGATE_DONE; }));
        }
    }
}

// Nothing is missing from an empty list, so its resources count as existing, yet no Done is told
// for them. A user of the list that waits for a status would wait forever.
TEST_F(DownloadListsTest, TheIndexedListWithoutItemsReportsNothing)
{
    Recorder recorder;
    IndexedDownloadableResourceList list({&recorder});
    list.StartDownload();
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.statuses.empty());
    EXPECT_TRUE(list.IsResourcesExists());
}

TEST_F(DownloadListsTest, ThePlainListAnswersOnceWithTheReadyResources)
{
    m_server.Serve("backgrounds", "a.jpg", "a");
    int calls = 0;
    // The three flags start at the opposite of what is expected, so that they pass only if the
    // callback really set them.
    bool allReady = true;
    bool foundReady = false;
    bool foundFailed = true;
    DownloadableResourceList::Initializer initializer;
    initializer.items = {Item("a"), Item("b")};
    // The list is asked from inside the callback, through the reference it is handed: a resource
    // that arrived has an info there, one that failed gives null.
    initializer.finished = [&](bool ready, const IDownloadableResourceList& resources) {
        ++calls;
        allReady = ready;
        foundReady = resources.GetResourceInfo("a") != nullptr;
        foundFailed = resources.GetResourceInfo("b") != nullptr;
    };
    // Making the list is enough to set it going; there is no separate start call as with the
    // indexed list.
    DownloadableResourceList list(initializer, true);
    ASSERT_TRUE(Testing::WaitFor([&] { return calls > 0; }));
    // Gives a second, unwanted answer the chance to arrive before the calls are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(allReady);
    EXPECT_TRUE(foundReady);
    EXPECT_FALSE(foundFailed);

    int emptyCalls = 0;
    DownloadableResourceList::Initializer none;
    none.finished = [&](bool ready, const IDownloadableResourceList&) {
        ++emptyCalls;
        EXPECT_TRUE(ready);
    };
    DownloadableResourceList empty(none, true);
    // With no items the answer comes from within the constructor, without a turn of the event
    // loop, so whatever the callback uses must be ready before the list is made.
    EXPECT_EQ(emptyCalls, 1);
}

// Each reported error starts the wait anew. The errors come at 0 and about 100 ms, so with an
// interval of 300 the signal is due at about 400 ms. Had the first error's wait gone on, it would
// come about 200 ms after the second error, and the check for at least 290 would fail.
TEST(DownloadableResourceMonitorTest, RetriesAfterTheLastReportedError)
{
    DownloadableResourceMonitor& monitor = DownloadableResourceMonitor::Instance();
    // This test does not use the fixture, so it resets the shared monitor itself, here and at its
    // end.
    monitor.ResetForTests();
    EXPECT_EQ(DownloadableResourceMonitor::RETRY_INTERVAL_MS, 300000);
    EXPECT_EQ(monitor.RetryInterval(), 300000);
    // A thousandth of the real interval: 300 ms, errors 100 ms apart.
    monitor.SetRetryInterval(300);
    Spy spy(&monitor, &DownloadableResourceMonitor::downloadMedia);

    EXPECT_FALSE(monitor.ReadyForDownload());
    monitor.ReportDownloadingError();
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(Testing::WaitFor([&] { return timer.elapsed() >= 100; }));
    EXPECT_TRUE(spy.isEmpty());
    monitor.ReportDownloadingError();
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    ASSERT_TRUE(Testing::WaitFor([&] { return !spy.isEmpty(); }));
    // The clock starts just after the report, and timers are not exact to the millisecond, hence
    // 290 and not 300.
    EXPECT_GE(sinceSecond.elapsed(), 290);
    // Two errors lead to a single request to download again. With it the monitor becomes ready for
    // download and no retry is left pending.
    EXPECT_EQ(spy.size(), 1);
    EXPECT_TRUE(monitor.ReadyForDownload());
    EXPECT_FALSE(monitor.IsRetryPending());
    monitor.ResetForTests();
}

// The parent owns the frame, so the tests do not delete it. The resource name is what ties frames
// together when one of them is clicked.
DownloadableButton* Frame(QWidget& parent, const QString& name)
{
    auto* frame = new DownloadableButton(&parent);
    frame->SetResourceName(name);
    return frame;
}

TEST_F(DownloadListsTest, DownloadableButtonShowsTheStatus)
{
    QWidget window;
    DownloadableButton* frame = Frame(window, "sky");
    // isVisible() is true only when the ancestors are shown too, so without this the visibility
    // checks below would fail.
    window.show();
    auto* button = frame->findChild<QToolButton*>("downloadNowButton");
    auto* label = frame->findChild<QLabel*>("progressLabel");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(label, nullptr);

    // At 0 percent nothing has been fetched yet, so the button to start is offered; from the first
    // progress on, the label with the percentage takes its place.
    frame->OnStatusChanged({DownloadInfo::Downloading, 0});
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(label->isVisible());

    frame->OnStatusChanged({DownloadInfo::Downloading, 40});
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "40%");
    EXPECT_EQ(frame->toolTip(), "Please wait, sky is downloading");

    frame->OnStatusChanged({DownloadInfo::Done, 100});
    EXPECT_FALSE(frame->isVisible());

    // In this mode an error brings the frame back after Done had hidden it, but without the button
    // to download.
    frame->SetTransparentForUI(true);
    frame->OnStatusChanged({DownloadInfo::Error, 0});
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(button->isVisible());
    // A failure is reported to the monitor, which asks again after its interval.
    EXPECT_TRUE(DownloadableResourceMonitor::Instance().IsRetryPending());
    // The fixture has reset the monitor, so this is the interval set by default, 300000 ms.
    EXPECT_EQ(DownloadableResourceMonitor::Instance().RetryInterval(), 300000);
}

TEST_F(DownloadListsTest, FramesOfOneResourceStartTogether)
{
    QWidget window;
    DownloadableButton* first = Frame(window, "sky");
    DownloadableButton* second = Frame(window, "sky");
    DownloadableButton* other = Frame(window, "sea");
    Spy firstSpy(first, &DownloadableButton::startDownload);
    Spy secondSpy(second, &DownloadableButton::startDownload);
    Spy otherSpy(other, &DownloadableButton::startDownload);
    // A click on one frame reaches the other frame of the same resource as well, while the frame
    // of another resource stays out of it.
    first->findChild<QToolButton*>("downloadNowButton")->click();
    EXPECT_EQ(firstSpy.size(), 1);
    EXPECT_EQ(secondSpy.size(), 1);
    EXPECT_EQ(otherSpy.size(), 0);

    // downloadMedia() starts every frame.
    DownloadableResourceMonitor::Instance().OnStartDownloadingMedia();
    // One start from the click and one from the monitor make 2; the frame for the sea has had the
    // monitor's alone.
    EXPECT_EQ(firstSpy.size(), 2);
    EXPECT_EQ(otherSpy.size(), 1);
}

TEST_F(DownloadListsTest, AFrameMadeAfterTheWorkspaceShowedStartsOnceOnTheNextTurn)
{
    // The monitor is started before the frame exists, so the frame cannot hear the signal and has
    // to find out by itself that downloading has begun.
    DownloadableResourceMonitor::Instance().OnStartDownloadingMedia();
    QWidget window;
    window.show();
    DownloadableButton* frame = Frame(window, "sky");
    Spy spy(frame, &DownloadableButton::startDownload);
    // The start is put off to the event loop, which leaves the maker of the frame time to set the
    // name and connect to startDownload first. A start from within the constructor would be lost
    // on both.
    EXPECT_TRUE(spy.isEmpty());
    ASSERT_TRUE(Testing::WaitFor([&] { return !spy.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.size(), 1);
    frame->OnStatusChanged({DownloadInfo::Error, 0});
    EXPECT_FALSE(QToolTip::isVisible());
}

class DownloadableResourceButtonTest : public DownloadListsTest
{
protected:
    DownloadableResourceButton::Initializer Initializer(bool enableOnError = false)
    {
        DownloadableResourceButton::Initializer initializer;
        initializer.items = {Item("a"), Item("b")};
        initializer.tooltip = "Remove the background";
        initializer.enableOnError = enableOnError;
        return initializer;
    }
    // The look is chosen by the dynamic property styleTag, which the tests read instead of
    // comparing colours or pictures.
    static QString Style(const QWidget& button) { return button.property("styleTag").toString(); }
};

// Each row feeds one status to a new button. NotDownloaded and Downloading look the same;
// enableOnError matters for Error alone, where it allows clicks but leaves the tool tip and the
// style as they are.
TEST_F(DownloadableResourceButtonTest, FollowsTheAggregatedStatus)
{
    struct Case
    {
        DownloadInfo info;
        bool enableOnError;
        QString tooltip;
        bool enabled;
        QString style;
    };
    const std::vector<Case> cases = {
        {{DownloadInfo::NotDownloaded, 0}, false, "Resourses are downloading!", false, "normal"},
        {{DownloadInfo::Downloading, 0}, false, "Resourses are downloading!", false, "normal"},
        {{DownloadInfo::Done, 0}, false, "Remove the background", true, "normal"},
        {{DownloadInfo::Error, 0}, false, NOT_DOWNLOADED_AB, false, "needDownload"},
        {{DownloadInfo::Error, 0}, true, NOT_DOWNLOADED_AB, true, "needDownload"},
        {{DownloadInfo::Downloading, 0}, true, "Resourses are downloading!", false, "normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip.toStdString());
        DownloadableResourceButton button;
        // Before Initialize() nothing is known of the resources, so the button starts disabled but
        // without the error look.
        EXPECT_FALSE(button.isEnabled());
        EXPECT_EQ(Style(button), "normal");
        button.Initialize(Initializer(c.enableOnError));
        // The status is handed over directly and checked without a turn of the event loop in
        // between, so the download that Initialize() sets going does not mix in.
        button.HandleStatus(c.info);
        EXPECT_EQ(button.toolTip(), c.tooltip);
        EXPECT_EQ(button.isEnabled(), c.enabled);
        EXPECT_EQ(Style(button), c.style);
    }
}

// Held while the work it started runs, the button stays off though a status says its models are there;
// let go, it follows the status again.
TEST_F(DownloadableResourceButtonTest, HeldItStaysOffWhateverTheStatusSays)
{
    DownloadableResourceButton button;
    // With enableOnError both Done and Error would switch the button on, so the hold is tested
    // against each of them.
    button.Initialize(Initializer(true));
    button.HandleStatus({DownloadInfo::Done, 0});
    ASSERT_TRUE(button.isEnabled());
    button.SetHeld(true);
    EXPECT_FALSE(button.isEnabled());
    button.HandleStatus({DownloadInfo::Done, 0});
    button.HandleStatus({DownloadInfo::Error, 0});
    EXPECT_FALSE(button.isEnabled());
    button.SetHeld(false);
    // The statuses that came during the hold were remembered: the last was Error, which
    // enableOnError turns into an enabled button.
    EXPECT_TRUE(button.isEnabled()) << "the last status allowed a click";
    button.HandleStatus({DownloadInfo::Downloading, 0});
    button.SetHeld(true);
    button.SetHeld(false);
    EXPECT_FALSE(button.isEnabled()) << "let go, it is off while its models are fetched";
}

TEST_F(DownloadableResourceButtonTest, WithoutNetworkEndsInTheErrorState)
{
    // This scope points the downloads at a closed port instead of the fixture's server, so
    // connecting fails at once rather than being answered with a 404.
    MediaScope media(Testing::ClosedPortAddress());
    DownloadableResourceButton button;
    button.Initialize(Initializer());
    EXPECT_TRUE(Testing::WaitFor([&] { return Style(button) == "needDownload"; }));
    EXPECT_EQ(button.toolTip(), NOT_DOWNLOADED_AB);
    EXPECT_FALSE(button.isEnabled());
    // The other resource fails too, and no download leaves anything behind.
    EXPECT_TRUE(Testing::WaitFor([&] { return media.TemporaryEntries().isEmpty(); }));
}

// The animation plays only once the button has been on screen: a button not painted yet decodes no frame.
TEST_F(DownloadableResourceButtonTest, TheAnimationPlaysFromTheFirstPaintOn)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("fetching.gif");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TwoFrameGif());
    file.close();

    DownloadableResourceButton button;
    DownloadableResourceButton::Initializer initializer = Initializer();
    // The path has to be set before Initialize(), which makes the movie and its label.
    initializer.moviePath = path;
    button.Initialize(std::move(initializer));
    const auto* label = button.findChild<QLabel*>("movieLabel");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->movie(), nullptr);
    // The label is already shown, but the movie waits for the first paint.
    EXPECT_EQ(label->movie()->state(), QMovie::NotRunning);
    EXPECT_FALSE(label->isHidden());
    // Both resources fail (the server has neither): the animation is off. Each failure reaches the button
    // as a status of its own (each sets the tooltip); the second may come well after the first, and would
    // stop the animation below again, so the test goes on once the statuses have stopped coming.
    const EventCount statuses(&button, QEvent::ToolTipChange);
    ASSERT_TRUE(Testing::WaitFor([&] {
        return Style(button) == "needDownload" && m_server.RequestsOf("backgrounds", "a.jpg") > 0 &&
               m_server.RequestsOf("backgrounds", "b.jpg") > 0;
    }));
    // Runs the event loop in rounds of 300 ms until a round brings no new status. Starting at -1
    // ensures at least one round: with one status counted, seen becomes 1; if the second arrives
    // during the wait, the count is 2 and another round follows, which ends the loop if it stays
    // at 2.
    for (int seen = -1; seen != statuses.count;) {
        seen = statuses.count;
        Testing::WaitFor([] { return false; }, 300);
    }
    EXPECT_TRUE(label->isHidden());

    // Asking for the animation shows the label, but the button has not been painted yet, so the
    // movie still does not run until show() leads to a paint.
    button.UpdateMovieStatus(true);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->movie()->state(), QMovie::NotRunning);
    button.show();
    EXPECT_TRUE(Testing::WaitFor([&] { return label->movie()->state() == QMovie::Running; }));

    // Once painted, it stops and plays again at once.
    button.UpdateMovieStatus(false);
    EXPECT_EQ(label->movie()->state(), QMovie::NotRunning);
    EXPECT_TRUE(label->isHidden());
    button.UpdateMovieStatus(true);
    EXPECT_EQ(label->movie()->state(), QMovie::Running);
}

TEST_F(DownloadableResourceButtonTest, ADeletedFileTurnsItIntoTheErrorState)
{
    m_server.Serve("backgrounds", "a.jpg", "a");
    m_server.Serve("backgrounds", "b.jpg", "b");
    DownloadableResourceButton button;
    button.Initialize(Initializer());
    ASSERT_TRUE(Testing::WaitFor([&] { return button.isEnabled(); }));
    // The interval is shortened only once the button is on, so that the next check of the files
    // comes soon after the deletion and the test need not wait for the usual one.
    button.SetCheckInterval(20);
    ASSERT_TRUE(QFile::remove(Background("b")));
    EXPECT_TRUE(Testing::WaitFor([&] { return Style(button) == "needDownload"; }));
    EXPECT_FALSE(button.isEnabled());
}

// The failure names only what is still missing: a resource that arrived is not named.
TEST_F(DownloadableResourceButtonTest, TheErrorNamesTheModelsStillMissing)
{
    m_server.Serve("backgrounds", "a.jpg", "a");
    DownloadableResourceButton button;
    button.Initialize(Initializer());
    // The statuses of a and b may come in either order: the tool tip ends naming b alone.
    const QString expected =
        "Resourses are not downloaded!\nThe model b is missing: it could not be downloaded.";
    // Waits for the text and not for the style: the error look can appear as soon as b fails, when
    // a may still be on its way and be named as missing too.
    EXPECT_TRUE(Testing::WaitFor([&] { return button.toolTip() == expected; }))
        << button.toolTip().toStdString();
    EXPECT_EQ(Style(button), "needDownload");
    EXPECT_TRUE(QFile::exists(Background("a")));
}

TEST_F(DownloadableResourceButtonTest, AClickWithFilesMissingFetchesInsteadOfClicking)
{
    DownloadableResourceButton button;
    // Without enableOnError the button would be disabled in the error state and could not take the
    // click.
    button.Initialize(Initializer(true));
    ASSERT_TRUE(Testing::WaitFor([&] { return Style(button) == "needDownload"; }));
    ASSERT_TRUE(button.isEnabled());
    // Both first attempts are over.
    ASSERT_TRUE(Testing::WaitFor([&] {
        return m_server.RequestsOf("backgrounds", "a.jpg") == 1 &&
               m_server.RequestsOf("backgrounds", "b.jpg") == 1 && m_media.TemporaryEntries().isEmpty();
    }));
    // The files are served only now, after both first attempts have failed; served earlier, they
    // might arrive by themselves and leave nothing for the click to fetch.
    m_server.Serve("backgrounds", "a.jpg", "a");
    m_server.Serve("backgrounds", "b.jpg", "b");
    Spy clicked(&button, &QToolButton::clicked);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&button, &release);
    // While files are missing the release is used up for the download, so the work tied to
    // clicked() does not start without its resources.
    EXPECT_TRUE(clicked.isEmpty());
    EXPECT_TRUE(Testing::WaitFor([&] { return Style(button) == "normal" && button.isEnabled(); }));
    // One request from the failed first attempt and one from the click: the click starts a single
    // new fetch.
    EXPECT_EQ(m_server.RequestsOf("backgrounds", "a.jpg"), 2);
    EXPECT_TRUE(button.toolTip() == "Remove the background");
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
