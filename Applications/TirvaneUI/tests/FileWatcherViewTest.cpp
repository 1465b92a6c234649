/*
 * Works the thumbnail band as a user would, with clicks, drags, buttons, the context menu and
 * deletions, and compares what it asks for on the fixture's bus with the expected entries. Opening
 * a file has two halves: the view only sends the request, and the test plays the window by handing
 * the document to the process watcher, whose report then moves the selection. Each test takes away
 * the bus entries of its preparation before the step it checks. Opens asked for by a click are
 * sent later from the event loop, so the tests wait before reading them.
 */
#include "FilmStripFixture.h"

#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherList.h>
#include <TirvaneUI/UI/FilmStrip/FileWatcherView.h>
#include <TirvaneUI/UI/FilmStrip/ModelFilePreview.h>

#include <QAction>
#include <QDrag>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace Zelbor {
namespace Tirvane {
namespace {

using Log = std::vector<std::string>;

class FileWatcherViewTest : public FilmStripFixture
{
protected:
    // The view goes first, while everything the base fixture set up is still there.
    void TearDown() override
    {
        view.reset();
        FilmStripFixture::TearDown();
    }

    // The document open on the file, told to the watcher as the window tells it.
    void Open(const QString& path)
    {
        // The view has to exist before the watcher hears of the document, so that it is there to
        // receive the announcement.
        View();
        ProcessFileWatcher()->SetWorkspaceController(Document(path));
    }

    FileWatcherView& View()
    {
        MakeView();
        return *view;
    }
    // Builds the view once; after a test resets it, the next call builds another. The ASSERT
    // macros can return only from a void function, which is why this is separate from View().
    void MakeView()
    {
        if (!view) {
            view = std::make_unique<FileWatcherView>();
            // The placeholder pictures the style sheet names, as the thumbnails' size comes from them.
            for (const char* name : {"EmptyPreviewPath", "ErrorPreviewPath"}) {
                const QString picture = m_root.filePath(QString::fromLatin1(name) + ".png");
                QImage placeholder(96, 64, QImage::Format_RGB32);
                placeholder.fill(Qt::gray);
                ASSERT_TRUE(placeholder.save(picture, "PNG"));
                view->setProperty(name, picture);
            }
            // Setup comes after the picture properties, since the thumbnail size depends on them.
            // The fixed size and show() then give the list a real layout for the mouse events to
            // hit.
            view->Setup(FileWatcherView::Horizontal);
            view->resize(600, 120);
            view->show();
            // Records the folder and the file in place of starting a file manager.
            view->SetExplorer([this](const std::string& folder, const std::string& path) {
                explored.emplace_back(folder, path);
            });
        }
    }
    QListView* List() { return View().PreviewView(); }
    // Gives the point in viewport coordinates, as the mouse helpers take it. The wait runs the
    // event loop, so an open that the view has put off can be sent during this call.
    QPoint RowCentre(int row)
    {
        // The list lays its items out later.
        QTest::qWait(10);
        List()->doItemsLayout();
        return List()->visualRect(List()->model()->index(row, 0)).center();
    }
    std::vector<int> SelectedRows()
    {
        std::vector<int> rows;
        for (const QModelIndex& index : List()->selectionModel()->selectedIndexes())
            rows.push_back(index.row());
        return rows;
    }
    // Opens the context menu at the point and hands it to the action; false when no menu came.
    bool WithMenuAt(const QPoint& point, const std::function<void(QMenu&)>& action)
    {
        bool shown = false;
        // The timer is set before the menu is asked for, because a menu that runs its own event
        // loop gives control back only once it is closed.
        QTimer::singleShot(50, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown = true;
                action(*menu);
                menu->close();
            }
        });
        View().ShowContextMenu(point);
        // Longer than the timer's 50 ms, so the callback, which refers to locals of this function,
        // has run before they go, even when no menu came.
        QTest::qWait(80);
        return shown;
    }
    static QAction* Action(QMenu& menu, const QString& text)
    {
        for (QAction* action : menu.actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    std::unique_ptr<FileWatcherView> view;
    std::vector<std::pair<std::string, std::string>> explored;
};

TEST_F(FileWatcherViewTest, ClickOpensTheFileAndTheSelectionWaitsForTheWatcher)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png", "c.png"});
    Open(photos[0]);
    ASSERT_EQ(View().Model()->rowCount(), 3);
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    bus.Take();

    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(1));
    // Right after the click nothing has been sent and the first thumbnail is still selected; the
    // request leaves only when the event loop runs below.
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(bus.Take(), Log{});
    QTest::qWait(20);
    // The entry reads as a list of 3, index 0 and step 1; index 0 is a.png, the file still open.
    // The selection stays there too until the watcher reports another document.
    EXPECT_EQ(bus.Take(), (Log{"fallback 3 @0 step 1", "open b.png"}));
    EXPECT_EQ(SelectedRows(), std::vector<int>{0});

    // The watcher reports the new document: the selection follows.
    Open(photos[1]);
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});

    // The selected thumbnail again, and a right press on another: nothing.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(1));
    QTest::mousePress(List()->viewport(), Qt::RightButton, {}, RowCentre(2));
    QTest::mouseRelease(List()->viewport(), Qt::RightButton, {}, RowCentre(2));
    QTest::qWait(20);
    EXPECT_EQ(bus.Take(), Log{});
    EXPECT_EQ(SelectedRows(), std::vector<int>{1});
}

TEST_F(FileWatcherViewTest, ClickOpensTheFileClickedEvenWhenTheListChangesBeforeTheOpen)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png", "c.png"});
    Open(photos[2]);
    bus.Take();
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, RowCentre(1));
    // Before the open runs, a file goes and the list moves up.
    QFile::remove(photos[0]);
    ProcessFileWatcher()->ProcessDirectoryChanged(true);
    QTest::qWait(20);
    const Log log = bus.Take();
    ASSERT_FALSE(log.empty());
    // With a.png gone, b.png has moved from row 1 to row 0 and c.png stands at row 1. Opening by
    // the remembered row would give c.png, so the file has to be fixed at the click.
    EXPECT_EQ(log.back(), "open b.png");
}

// A press on a thumbnail that moves the drag distance drags the file out of the band (to a collage cell, a
// folder) and opens nothing; a press that moves less is still a click and opens the file at the release.
TEST_F(FileWatcherViewTest, DraggingAThumbnailCarriesItsFileAndOpensNothing)
{
    struct Case
    {
        const char* what;
        int travel;  // from the drag distance
        bool dragged;
        Log opened;
    };
    // Travel counts from Qt's own drag distance: -1 stops one pixel short and stays a click, while
    // 0 just reaches it and starts the drag.
    const std::vector<Case> cases{
        {"a trembling click", -1, false, {"fallback 3 @0 step 1", "open b.png"}},
        {"a drag", 0, true, {}},
        {"a long drag", 40, true, {}},
    };
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png", "c.png"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(photos[0]);
        bus.Take();
        QWidget* viewport = List()->viewport();
        // A drag left by an earlier pass is still a child of the viewport, and the search below
        // would take it for a new one.
        delete viewport->findChild<QDrag*>();
        const QPoint from = RowCentre(1);
        const QPoint to = from + QPoint(QApplication::startDragDistance() + c.travel, 0);
        // Sends the event straight to the viewport with the button state spelled out: held down
        // during the move, and already up at the release.
        const auto send = [viewport](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // Nothing opens while the button is down.
        QCoreApplication::processEvents();
        EXPECT_EQ(bus.Take(), Log{});
        send(QEvent::MouseMove, to, Qt::LeftButton);
        auto* drag = viewport->findChild<QDrag*>();
        ASSERT_EQ(drag != nullptr, c.dragged);
        if (drag) {
            ASSERT_NE(drag->mimeData(), nullptr);
            EXPECT_EQ(drag->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(photos[1])});
            EXPECT_FALSE(drag->pixmap().isNull());
        }
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        // A click on the third thumbnail marks the end: what the gesture opened comes before it.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, RowCentre(2));
        // The log is only looked at here and not taken, so the entries of the gesture are still
        // there for the comparison below.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !bus.log.empty() && bus.log.back() == "open c.png"; }));
        Log expected = c.opened;
        expected.push_back("fallback 3 @0 step 1");
        expected.push_back("open c.png");
        EXPECT_EQ(bus.Take(), expected);
        // No document was handed to the watcher after these requests, so the selection is still on
        // the first thumbnail.
        EXPECT_EQ(SelectedRows(), std::vector<int>{0});
    }
}

TEST_F(FileWatcherViewTest, ButtonsStepWithTheFileBeyondAsFallback)
{
    struct Case
    {
        std::vector<QString> names;
        int current;
        bool next;
        Log expected;
    };
    // The fallback is the file one step beyond the one opened, round the ring. Previous from index
    // 0 of 3 opens index 2 and falls back on 1; next from index 1 opens 2 and falls back on 0. A
    // single file leaves nowhere to step, so nothing is sent.
    const std::vector<Case> cases{
        {{"a.png", "b.png"}, 0, true, {"fallback 2 @0 step 1", "open b.png"}},
        {{"a.png", "b.png", "c.png"}, 0, false, {"fallback 3 @1 step -1", "open c.png"}},
        {{"a.png", "b.png", "c.png"}, 1, true, {"fallback 3 @0 step 1", "open c.png"}},
        {{"a.png"}, 0, true, {}},
        {{"a.png"}, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        // The view goes before the watcher and the folder, so each case starts with nothing left
        // of the one before.
        view.reset();
        ProcessFileWatcher().reset();
        QDir(Folder()).removeRecursively();
        const std::vector<QString> photos = MakePhotos(c.names);
        Open(photos[static_cast<std::size_t>(c.current)]);
        bus.Take();
        if (c.next)
            View().OnNextClicked();
        else
            View().OnPrevClicked();
        EXPECT_EQ(bus.Take(), c.expected);
        EXPECT_EQ(View().findChild<QToolButton*>("nextButton")->isEnabled(), c.names.size() > 1);
    }
}

TEST_F(FileWatcherViewTest, ContextMenuOfTheThumbnailUnderTheCursor)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png"});
    Open(photos[0]);
    // The visibility is copied out inside the callback, as the menu may no longer exist once the
    // helper returns.
    bool deleteVisible = false;
    ASSERT_TRUE(WithMenuAt(RowCentre(1), [&](QMenu& menu) {
        ASSERT_NE(Action(menu, "Explore"), nullptr);
        ASSERT_NE(Action(menu, "Delete"), nullptr);
        deleteVisible = Action(menu, "Delete")->isVisible();
        Action(menu, "Explore")->trigger();
    }));
    EXPECT_TRUE(deleteVisible);
    ASSERT_EQ(explored.size(), 1u);
    EXPECT_EQ(QString::fromStdString(explored[0].first), QFileInfo(photos[1]).path());
    EXPECT_EQ(QString::fromStdString(explored[0].second), photos[1]);

    // Between thumbnails: no menu.
    EXPECT_FALSE(WithMenuAt(QPoint(List()->viewport()->width() - 2, 2), [](QMenu&) {}));
}

TEST_F(FileWatcherViewTest, CompanionListOffersOnlyExplore)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png"});
    // The companion-fed watcher takes the slot before Open makes the first view, so the view is
    // built on this one.
    ProcessFileWatcher() = std::make_shared<FileWatcherList>();
    Open(photos[0]);
    emit bus.sendFileList({photos[0], photos[1]});
    ASSERT_EQ(View().Model()->rowCount(), 2);
    // Starts as true, so the check below passes only if the callback really found the action
    // hidden.
    bool deleteVisible = true;
    ASSERT_TRUE(
        WithMenuAt(RowCentre(1), [&](QMenu& menu) { deleteVisible = Action(menu, "Delete")->isVisible(); }));
    EXPECT_FALSE(deleteVisible);
}

TEST_F(FileWatcherViewTest, DeletingFromTheMenu)
{
    struct Case
    {
        const char* name;
        std::vector<QString> files;
        QString open;     // the document's file
        QString deleted;  // the thumbnail's file
        Log expected;
        bool sessionCleared;
        bool savedAs = false;
    };
    // Deleting the open b.png, index 1 of 3, goes on to c.png at index 2, and the fallback wraps
    // round to index 0. The stored session is cleared only when the deleted file is the open
    // document.
    const std::vector<Case> cases{
        {"another file", {"a.png", "b.png", "c.png"}, "a.png", "c.png", {}, false},
        {"the open file",
         {"a.png", "b.png", "c.png"},
         "b.png",
         "b.png",
         {"fallback 3 @0 step 1", "open c.png"},
         true},
        {"the only file", {"a.png"}, "a.png", "a.png", {"folder empty"}, true},
        // After a save under another name the strip still lists the original: not the open document.
        {"the only file saved as", {"a.png"}, "a.png", "a.png", {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.reset();
        ProcessFileWatcher().reset();
        QDir(Folder()).removeRecursively();
        // Written anew for every case, so that both clearing it and leaving it alone can be seen.
        preferences->SetString(SessionKey(), "last session");
        MakePhotos(c.files);
        View();
        auto document = Document(QDir(Folder()).filePath(c.open));
        ProcessFileWatcher()->SetWorkspaceController(document);
        if (c.savedAs)
            document->fileName = m_root.filePath("saved.png");
        bus.Take();
        // OnDelete asks before it deletes, so the answer has to be arranged first.
        AnswerNextBox(QMessageBox::Yes);
        const QString deleted = QDir(Folder()).filePath(c.deleted);
        View().OnDelete(deleted.toStdString());
        EXPECT_EQ(boxText, "Are you sure you want to delete file '" + c.deleted + "'?");
        EXPECT_FALSE(QFileInfo::exists(deleted));
        EXPECT_TRUE(InTrash(c.deleted));
        EXPECT_EQ(bus.Take(), c.expected);
        // The default "?" tells a key that was emptied from one that is not there at all.
        EXPECT_EQ(preferences->GetString(SessionKey(), "?"), c.sessionCleared ? "" : "last session");
        // Later cases may delete a file of the same name; a copy left in the trash would make
        // their check pass by itself.
        QDir(m_folders.Path("XDG_DATA_HOME") + "/Trash").removeRecursively();
    }
}

TEST_F(FileWatcherViewTest, AFileAlreadyGoneOnlyRefreshesTheList)
{
    const std::vector<QString> photos = MakePhotos({"a.png", "b.png"});
    Open(photos[0]);
    ASSERT_EQ(View().Model()->rowCount(), 2);
    bus.Take();
    QFile::remove(photos[0]);
    View().OnDelete(photos[0].toStdString());
    // With the file already gone there is nothing to confirm: no question, no request to open
    // another file, and the session stays although this was the open document. Only the row
    // disappears.
    EXPECT_TRUE(boxText.isEmpty());
    EXPECT_EQ(bus.Take(), Log{});
    EXPECT_EQ(preferences->GetString(SessionKey(), "?"), "last session");
    EXPECT_EQ(View().Model()->rowCount(), 1);
}

TEST_F(FileWatcherViewTest, LookComesFromThePropertiesAndTipsFromTheLanguage)
{
    const std::vector<QString> photos = MakePhotos({"a.png"});
    Open(photos[0]);
    FileWatcherView band;
    band.setProperty("PreviewWidth", 80);
    band.setProperty("PreviewHeight", 50);
    band.setProperty("GridWidth", 90);
    band.setProperty("BorderColor", QColor(0, 192, 116));
    band.Setup(FileWatcherView::Horizontal);
    EXPECT_EQ(band.PreviewView()->iconSize(), QSize(80, 50));
    EXPECT_EQ(band.PreviewView()->gridSize().width(), 90);
    // Asked with an invalid index, so the size belongs to the model as a whole and not to one row.
    EXPECT_EQ(band.Model()->data(QModelIndex(), ModelFilePreview::PreviewSizeRole).toSize(), QSize(80, 50));
    // This band was made after the document was opened, so its row comes from the list the watcher
    // already had.
    EXPECT_EQ(band.Model()->rowCount(), 1);

    auto* prev = band.findChild<QToolButton*>("prevButton");
    // A made-up tip goes in first, so the text found afterwards can only come from the language
    // change.
    prev->setToolTip("x");
    QEvent language(QEvent::LanguageChange);
    QApplication::sendEvent(&band, &language);
    EXPECT_EQ(prev->toolTip(), "prevImage");
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
