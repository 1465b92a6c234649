/*
 * Drives a FileWatcherWidget through bus signals, button clicks and direct calls, then checks what
 * comes out: bus requests, usage events, stored preferences, and files on disk or in the trash. A
 * typical test makes photos, opens one, empties the bus log, acts, and compares the log as text.
 * The bus merely records a request to open a file, so browsing does not change the current
 * document; a test does that by opening another one. The widget is built on first use, so an
 * edition or preference it should start with must be in place before the first call that reaches
 * it.
 */
#include "FilmStripFixture.h"

#include <TirvaneUI/UI/FilmStrip/FileWatcherWidget.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <Testing/WaitForCondition.h>

#include <QElapsedTimer>
#include <QFrame>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <future>

namespace Zelbor {
namespace Tirvane {
namespace {

using Log = std::vector<std::string>;
using Statistics = DovizIded::IStatisticsEventHandler;

class FileWatcherWidgetTest : public FilmStripFixture
{
protected:
    void TearDown() override
    {
        // The widget writes its band choice when it is destroyed, so it must go while the
        // in-memory preferences are still installed; the base class puts the previous settings
        // manager back.
        widget.reset();
        FilmStripFixture::TearDown();
    }

    // Builds the widget on the first call. After widget.reset() the next call makes a fresh one,
    // which is how a test starts over with other stored settings.
    FileWatcherWidget& Widget()
    {
        if (!widget)
            widget = std::make_unique<FileWatcherWidget>();
        return *widget;
    }
    QToolButton* Button(const char* name) { return Widget().Button(name); }
    void Open(const QString& path) { Widget().SetWorkspaceController(Document(path)); }
    void Close()
    {
        // The fixture keeps the document alive until the test ends, so the weak pointer would not
        // expire by itself and the bus would still answer with a closed document.
        bus.document.reset();
        Widget().SetWorkspaceController({});
    }
    // Lets the animated click of a key end.
    static void Settle() { QTest::qWait(160); }
    // Lets the button's animated click end: a tenth of a second, longer on a busy machine.
    static void SettleUntilUp(const QAbstractButton* button)
    {
        QElapsedTimer waited;
        waited.start();
        // Waiting in short steps keeps the event loop running, which the click's release needs.
        // The limit of 30 seconds turns a button that stays down into a failed check instead of an
        // endless loop.
        while (button->isDown() && waited.elapsed() < 30000)
            QTest::qWait(10);
        // The extra wait gives a late second move time to reach the log, where the caller would
        // see it.
        Settle();
    }

    std::unique_ptr<FileWatcherWidget> widget;
};

TEST_F(FileWatcherWidgetTest, KeysOpenTheNeighbourOnceWithTheFileAfterItAsFallback)
{
    struct Case
    {
        int files;
        // Pointer to one of the bus's signals, so that a single loop body can emit a different key
        // in each case.
        void (StripBus::*key)();
        const char* button;
        Log expected;
        std::string source;
    };
    // The first photo, index 0, is open in each case. The expected fallback position is the opened
    // neighbour plus the step, wrapped round the list. Three files, next: opens 1, fallback 2.
    // Five files, previous: wraps to 4, fallback 3. Two files, previous: wraps to 1, and the
    // fallback is 0, the file already open.
    const std::vector<Case> cases{
        {3,
         &StripBus::nextArrow,
         "nextImageButton",
         {"fallback 3 @2 step 1", "open p1.png"},
         Statistics::VAL_SOURCE_HOTKEY_ARROW},
        {5,
         &StripBus::prevPage,
         "prevImageButton",
         {"fallback 5 @3 step -1", "open p4.png"},
         Statistics::VAL_SOURCE_HOTKEY_PAGE},
        {5,
         &StripBus::nextPage,
         "nextImageButton",
         {"fallback 5 @2 step 1", "open p1.png"},
         Statistics::VAL_SOURCE_HOTKEY_PAGE},
        {2,
         &StripBus::prevArrow,
         "prevImageButton",
         {"fallback 2 @0 step -1", "open p1.png"},
         Statistics::VAL_SOURCE_HOTKEY_ARROW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        // The process handle and the widget both hold the folder watcher, so both must be dropped
        // for a case to begin with a new one.
        ProcessFileWatcher().reset();
        widget.reset();
        // Without this the last case, with two files, would still find the five of the case before
        // it.
        QDir(Folder()).removeRecursively();
        std::vector<QString> names;
        for (int i = 0; i < c.files; ++i)
            names.push_back(QStringLiteral("p%1.png").arg(i));
        const std::vector<QString> photos = MakePhotos(names);
        Open(photos[0]);
        // Opening sends the file list to the bus; that entry is dropped so that the next check
        // sees the key's effect alone.
        bus.Take();
        statistics.events.clear();

        emit(bus.*c.key)();
        // Checked with no wait in between: the move happens inside the emit, while the button is
        // still pressed for show.
        EXPECT_EQ(bus.Take(), c.expected);
        EXPECT_TRUE(Button(c.button)->isDown());
        SettleUntilUp(Button(c.button));
        EXPECT_FALSE(Button(c.button)->isDown());
        EXPECT_EQ(bus.Take(), Log{}) << "the animated click moves a second time";
        // Comparing the whole vector also proves that one key press is reported once, with the key
        // as its source.
        EXPECT_EQ(statistics.events, std::vector<std::string>{Statistics::NAME_LIST_IMAGE + " " + c.source});

        // The button itself moves and reports the tool bar.
        statistics.events.clear();
        Button(c.button)->click();
        // The two entries are the fallback and the open request.
        EXPECT_EQ(bus.Take().size(), 2u);
        EXPECT_EQ(statistics.events, std::vector<std::string>{Statistics::NAME_LIST_IMAGE + " " +
                                                              Statistics::VAL_SOURCE_TOOLBAR});
    }
}

TEST_F(FileWatcherWidgetTest, OneFileOrNoDocumentBrowsesNowhere)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png", "c.png"});
    Open(photos[0]);
    EXPECT_TRUE(Button("nextImageButton")->isEnabled());
    bus.Take();

    // The folder watcher keeps its list when the document closes: the keys must not act on it.
    Close();
    // No answer is prepared for a message box in this part, so a delete question would have nobody
    // to close it.
    EXPECT_NO_THROW(emit bus.nextArrow());
    EXPECT_NO_THROW(emit bus.prevPage());
    EXPECT_NO_THROW(emit bus.deleteKey());
    EXPECT_NO_THROW(Button("deleteImageButton")->click());
    Settle();
    EXPECT_EQ(bus.Take(), Log{});
    EXPECT_TRUE(QFileInfo::exists(photos[0]));

    QFile::remove(photos[1]);
    QFile::remove(photos[2]);
    Open(photos[0]);
    // Called directly, so the test does not depend on when the system reports the two removals.
    Widget().OnDirectoryChanged();
    EXPECT_FALSE(Button("nextImageButton")->isEnabled());
    bus.Take();
    // The slots are called directly because click() does nothing on a disabled button; this checks
    // that they hold back by themselves too.
    Widget().OnNextImageButtonClicked();
    Widget().OnPrevImageButtonClicked();
    EXPECT_EQ(bus.Take(), Log{});
    EXPECT_TRUE(statistics.events.empty());
}

TEST_F(FileWatcherWidgetTest, DeleteKeyOnTheOnlyFileAsksThenTrashesAndEmptiesTheFolder)
{
    // No must come before Yes: after Yes the file name is in the trash and the session entry is
    // empty, and the checks for No would fail on both.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer);
        const std::vector<QString> photos = MakePhotos({"only.png"});
        Open(photos[0]);
        bus.Take();
        // The answer must be prepared first, since the emit returns only after the box has been
        // closed.
        AnswerNextBox(answer);
        emit bus.deleteKey();
        EXPECT_EQ(boxTitle, "Attention");
        EXPECT_EQ(boxText, "Are you sure you want to delete file 'only.png'?");
        const bool yes = answer == QMessageBox::Yes;
        EXPECT_EQ(QFileInfo::exists(photos[0]), !yes);
        EXPECT_EQ(InTrash("only.png"), yes);
        // The session entry holds "last session" from SetUp; agreeing to delete empties it,
        // refusing leaves it alone.
        EXPECT_EQ(preferences->GetString(SessionKey(), "?"), yes ? "" : "last session");
        EXPECT_EQ(bus.Take(), yes ? Log{"folder empty"} : Log{});
        Settle();
    }
}

TEST_F(FileWatcherWidgetTest, DeletingTheOpenFileOpensTheNextAndAMissingFileAsksNothing)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png", "c.png"});
    Open(photos[1]);
    bus.Take();
    AnswerNextBox(QMessageBox::Yes);
    Button("deleteImageButton")->click();
    EXPECT_TRUE(InTrash("b.png"));
    // From b.png at index 1 the next file is c.png at 2, and the fallback after it wraps to a.png
    // at 0. The list sent along still counts three files.
    EXPECT_EQ(bus.Take(), (Log{"fallback 3 @0 step 1", "open c.png"}));
    EXPECT_EQ(statistics.events,
              std::vector<std::string>{Statistics::NAME_REMOVE_IMAGE + " " + Statistics::VAL_SOURCE_TOOLBAR});

    // Gone from disk behind our back: no question, straight on to the next file.
    Open(photos[0]);
    QFile::remove(photos[0]);
    // Clears the text of the earlier question, so that an empty string below means no new box was
    // answered.
    boxText.clear();
    bus.Take();
    Button("deleteImageButton")->click();
    EXPECT_TRUE(boxText.isEmpty());
    EXPECT_EQ(preferences->GetString(SessionKey(), "?"), "");
    ASSERT_EQ(bus.Take().size(), 2u);
}

TEST_F(FileWatcherWidgetTest, DeleteTrashesTheFileShownNotTheOneSavedAs)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png"});
    auto document = Document(photos[0]);
    // This copy lies outside the photo folder, so the strip has no entry for it.
    const QString saved = m_root.filePath("saved.png");
    ASSERT_TRUE(QFile::copy(photos[0], saved));
    Widget().SetWorkspaceController(document);
    // Changes the current name alone, as a Save As elsewhere would; originalFileName still points
    // at a.png, the photo the strip shows.
    document->fileName = saved;
    AnswerNextBox(QMessageBox::Yes);
    emit bus.deleteKey();
    EXPECT_EQ(boxText, "Are you sure you want to delete file 'a.png'?");
    EXPECT_TRUE(InTrash("a.png"));
    EXPECT_TRUE(QFileInfo::exists(saved));
    Settle();
}

// Once the strip selects the file a Save As wrote beside the photo, Delete trashes that file.
TEST_F(FileWatcherWidgetTest, DeleteTrashesTheFileSavedAsOnceTheStripShowsIt)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png"});
    auto document = Document(photos[0]);
    Widget().SetWorkspaceController(document);
    EXPECT_EQ(bus.Take(), Log{"list a.png,b.png @0"});
    const QString saved = QDir(Folder()).filePath("a_1.png");
    ASSERT_TRUE(QFile::copy(photos[0], saved));
    document->fileName = saved;
    // Tells the strip about the save. The new name sorts between a.png and b.png, so the list is
    // sent again with a_1.png selected at index 1.
    Widget().OnFileSaved(saved);
    EXPECT_EQ(bus.Take(), Log{"list a.png,a_1.png,b.png @1"});
    AnswerNextBox(QMessageBox::Yes);
    emit bus.deleteKey();
    EXPECT_EQ(boxText, "Are you sure you want to delete file 'a_1.png'?");
    EXPECT_TRUE(InTrash("a_1.png"));
    EXPECT_TRUE(QFileInfo::exists(photos[0]));
    Settle();
}

TEST_F(FileWatcherWidgetTest, DeleteKeyActsOnlyWhileTheButtonCould)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png", "c.png"});
    Open(photos[0]);
    QToolButton* remove = Button("deleteImageButton");

    struct Case
    {
        const char* name;
        bool visible;
        bool enabled;
    };
    // Each case switches off one condition and keeps the other on, so either one alone must be
    // enough to stop the key.
    for (const Case& c : std::vector<Case>{{"hidden", false, true}, {"disabled", true, false}}) {
        SCOPED_TRACE(c.name);
        Widget().SetDeleteVisible(c.visible);
        Widget().SetDeleteEnabled(c.enabled);
        bus.Take();
        boxText.clear();
        // No box is expected, yet an answer is prepared: a box that did appear would be closed and
        // fail the checks below instead of blocking the test.
        AnswerNextBox(QMessageBox::Yes);
        emit bus.deleteKey();
        Settle();
        EXPECT_TRUE(boxText.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(photos[0]));
        EXPECT_EQ(bus.Take(), Log{});
        // Nothing is left waiting for a click that never comes: the next button still moves.
        Button("nextImageButton")->click();
        EXPECT_EQ(bus.Take().size(), 2u);
    }
    Widget().SetDeleteVisible(true);
    Widget().SetDeleteEnabled(true);
    EXPECT_TRUE(remove->isEnabled());
}

// While the editing core works, the strip asks the document nothing: a real one would answer only at the
// work's end, the window frozen until then. The folder's changes (read once for many) and a save wait for
// the end of the work, and are taken then.
TEST_F(FileWatcherWidgetTest, AFolderChangeWhileTheCoreWorksWaitsForItsEnd)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png"});
    const std::shared_ptr<TestDocument> document = Document(photos[0]);
    Widget().SetWorkspaceController(document);
    EXPECT_EQ(bus.Take(), Log{"list a.png,b.png @0"});

    DocumentWork work;
    // Declared after the work so that it is destroyed first. If an ASSERT leaves the test early,
    // dropping the promise makes its shared state ready and the waiting job can return.
    std::promise<void> end;
    // The job does nothing but wait, so the core stays busy until the test calls set_value().
    work.Run([ended = end.get_future().share()] { ended.wait(); });
    ASSERT_TRUE(work.IsBusy());
    // The counter is compared with this snapshot because opening the document may already have
    // asked for its name.
    const int asked = document->fileNameAsked;
    MakePhotos({"c.png"});
    Widget().OnDirectoryChanged();
    Widget().OnDirectoryChanged();
    Widget().OnFileSaved(photos[1]);
    EXPECT_EQ(document->fileNameAsked, asked) << "the document was asked while the core worked";
    EXPECT_EQ(bus.Take(), Log{});

    end.set_value();
    ASSERT_TRUE(Testing::WaitForCondition([&] { return !work.IsBusy(); }, 30000));
    EXPECT_GT(document->fileNameAsked, asked);
    // A single list entry stands for both directory signals. The index stays 0, since the file
    // reported as saved is b.png while a.png is open.
    EXPECT_EQ(bus.Take(), Log{"list a.png,b.png,c.png @0"});
}

TEST_F(FileWatcherWidgetTest, RelaysTheWatcherAndFollowsSavedFiles)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png"});
    Open(photos[0]);
    EXPECT_EQ(bus.Take(), Log{"list a.png,b.png @0"});
    Open(photos[1]);
    // The second photo lies in the folder already listed, so just the new index is sent and not
    // the list.
    EXPECT_EQ(bus.Take(), Log{"index 1"});

    // A new file appears in the folder: the directory signal rescans.
    MakePhotos({"c.png"});
    Widget().OnDirectoryChanged();
    EXPECT_EQ(bus.Take(), Log{"list a.png,b.png,c.png @1"});

    // A save with a document open goes to the watcher; without one it is ignored.
    EXPECT_NO_THROW(Widget().OnFileSaved(photos[1]));
    Close();
    EXPECT_NO_THROW(Widget().OnFileSaved(photos[1]));
}

TEST_F(FileWatcherWidgetTest, BandFollowsDocumentsTheStoredChoiceAndTheDemo)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png"});
    QSignalSpy band(&Widget(), &FileWatcherWidget::showBand);
    // Returns the visibility flag of each showBand signal since the last call and empties the spy,
    // so every check below covers one step alone.
    const auto shown = [&] {
        std::vector<bool> states;
        for (const QList<QVariant>& args : band)
            states.push_back(args.at(0).toBool());
        band.clear();
        return states;
    };

    Open(photos[0]);
    EXPECT_EQ(shown(), std::vector<bool>{true});
    Close();
    EXPECT_EQ(shown(), std::vector<bool>{false});
    Open(photos[1]);
    EXPECT_EQ(shown(), std::vector<bool>{true});

    // The demo holds the band hidden across documents and gives it back at its end.
    IBandVisibleController* controller = nullptr;
    emit bus.getBand(controller);
    // The signal carries a reference that the widget fills in before emit returns. The cast gives
    // the address of the interface part, which may differ from that of the widget.
    ASSERT_EQ(controller, static_cast<IBandVisibleController*>(&Widget()));
    // The state to give back is saved before the band is hidden; RestoreVisibleState() then shows
    // it again, as saved.
    controller->SaveVisibleState(true);
    controller->SetVisibleState(false);
    EXPECT_EQ(shown(), std::vector<bool>{false});
    Close();
    Open(photos[0]);
    EXPECT_EQ(shown(), std::vector<bool>{});
    controller->RestoreVisibleState();
    EXPECT_EQ(shown(), std::vector<bool>{true});

    // The choice is stored when the widget goes.
    Button("showBandButton")->click();
    widget.reset();
    EXPECT_FALSE(preferences->GetBool("bandShow", true));
    EXPECT_EQ(preferences->GetInt("bandPosition", -1), 1);
}

TEST_F(FileWatcherWidgetTest, ToggleSendsTheStoredPositionAndARunWithoutDocumentStoresNothing)
{
    struct Case
    {
        bool stored;
        int position;
    };
    // The first case stores no position and expects 1, the default; the other two expect the
    // stored value.
    for (const Case& c : std::vector<Case>{{false, 1}, {true, 0}, {true, 1}}) {
        // The old widget goes before the maps are cleared, so that anything it writes on its way
        // out cannot leak into this case.
        widget.reset();
        preferences->ints.clear();
        preferences->bools.clear();
        if (c.stored)
            preferences->SetInt("bandPosition", c.position);
        // Counted after the test's own SetInt, so a difference at the end can come only from the
        // widget.
        const int writes = preferences->writes;
        QSignalSpy band(&Widget(), &FileWatcherWidget::showBand);
        Button("showBandButton")->click();
        ASSERT_EQ(band.count(), 1);
        EXPECT_TRUE(band.at(0).at(0).toBool());
        EXPECT_EQ(band.at(0).at(1).value<BandPosition>(), c.position);
        widget.reset();
        EXPECT_EQ(preferences->writes, writes);
    }
}

TEST_F(FileWatcherWidgetTest, StoreEditionHidesTheToggleAndDisablesBrowsing)
{
    // Must come before the first use of Widget(), which would otherwise be built under the
    // ordinary edition.
    UseStoreType(1);
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png", "c.png"});
    QSignalSpy band(&Widget(), &FileWatcherWidget::showBand);
    Open(photos[0]);
    // isVisibleTo() tells whether the button would show if its parent did, so it works although
    // the test never shows the widget.
    EXPECT_FALSE(Button("showBandButton")->isVisibleTo(&Widget()));
    EXPECT_FALSE(Button("showBandButton")->isEnabled());
    EXPECT_FALSE(Widget().findChild<QFrame*>("lineShowBand")->isVisibleTo(&Widget()));
    EXPECT_FALSE(Button("nextImageButton")->isEnabled());
    EXPECT_FALSE(Button("prevImageButton")->isEnabled());
    EXPECT_EQ(band.count(), 0);
    widget.reset();
    // Looks into the map itself: GetBool() with a default could not tell a stored false from a
    // missing entry.
    ASSERT_TRUE(preferences->bools.count("bandShow"));
    EXPECT_FALSE(preferences->bools.at("bandShow"));
}

TEST_F(FileWatcherWidgetTest, TheWatcherOutlivesTheProcessHandleWhileTheWidgetHoldsIt)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png"});
    Open(photos[0]);
    ASSERT_TRUE(ProcessFileWatcher());
    {
        // Its destructor, at the end of this block, clears the process handle; the widget's own
        // hold on the watcher remains.
        FileWatcherDeleter deleter;
    }
    EXPECT_FALSE(ProcessFileWatcher());
    bus.Take();
    Button("nextImageButton")->click();
    EXPECT_EQ(bus.Take(), (Log{"fallback 2 @0 step 1", "open b.png"}));
}

TEST_F(FileWatcherWidgetTest, TextsComeBackWithTheLanguage)
{
    Button("prevImageButton")->setToolTip("x");
    Button("deleteImageButton")->setText("x");
    QEvent language(QEvent::LanguageChange);
    // sendEvent() delivers the event before it returns, so the texts can be checked at once.
    QApplication::sendEvent(&Widget(), &language);
    EXPECT_EQ(Button("prevImageButton")->toolTip(), "Previous");
    EXPECT_EQ(Button("deleteImageButton")->text(), "del");
    EXPECT_EQ(Button("nextImageButton")->property("hotkeyTag").toString(), "nextImage");
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
