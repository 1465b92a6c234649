// The workspace controller over the real editing core: its interface, new picture names, listener lists,
// snapshot, session timer and thumbnail, and documents that are restored or outlive their controller.
#include "WorkspaceControllerProviderTestSupport.h"
#include "WorkspaceSceneTestSupport.h"

#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <ImageQt/Images/ImageUtils.h>

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Shapes/PixmapInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TextInfo.h>

#include <boost/exception/get_error_info.hpp>

#include <QGraphicsView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <thread>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// Counts the core and drawer events that reach it, and the error codes of thrown events.
struct CountingListener : DovizIded::ICoreEventHandler, DovizIded::IDrawerEventHandler
{
    // Counts the call first, so an event without an exception is counted but adds no code. The
    // listener list test sends such events.
    void Throw(const ThrowEvent& event) override
    {
        ++throws;
        // Rethrowing needs an exception, so an empty event stops here.
        if (!event.exception)
            return;
        try {
            boost::rethrow_exception(event.exception);
        } catch (const boost::exception& error) {
            // A code is stored only if the exception carries one. Exceptions of other kinds are
            // swallowed, leaving just the count.
            if (const auto* code = boost::get_error_info<DovizIded::TagDovizIdedErrorCode>(error))
                codes.push_back(*code);
        } catch (...) {
        }
    }
    void Wait(bool) override {}
    void Saved(const SavedEvent&) override {}
    void HandleUndo(const DrawerEventUndo&) override { ++drawerEvents; }
    void HandleFrame(const DrawerEventFrame&) override
    {
        // The test thread sets the flag after the controller has been destroyed, so a frame event
        // counted here came too late.
        if (controllerGone)
            ++callsAfterDestruction;
        ++drawerEvents;
    }
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    void HandleFrameTemporary(const DrawerEventFrameTemporary&) override {}
    void HandleForeground(const DrawerEventForeground&) override {}
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem&) override {}

    int throws = 0;
    std::vector<int> codes;
    // Atomic, because drawer events can arrive on another thread while the test thread reads the
    // counters.
    std::atomic<int> drawerEvents{0};
    std::atomic<bool> controllerGone{false};
    std::atomic<int> callsAfterDestruction{0};
};

// Shared ground for the controller tests. The helpers write a picture, open it through m_provider
// and work out where the session files lie, so that a test can delete a file and see whether it is
// written again.
class WorkspaceControllerTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
    }
    void TearDown() override
    {
        // Both hooks are set through functions without a controller and would outlast the test.
        // The disk space hook of one test captures a local by reference, so it must not stay
        // installed.
        WorkspaceScene::SetShapeItemBuilder({});
        SetAvailableDiskSpaceSource({});
        m_provider.reset();
        ProviderFixture::TearDown();
    }
    // Asks colour for a value at each x and y, saves the result as an opaque PNG and returns its
    // path. Tests can then tell from a pixel which part of the picture it came from.
    std::string Picture(const QString& name, const QSize& size, const std::function<QColor(int, int)>& colour)
    {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, colour(x, y).rgb());
        const QString path = m_folder.filePath("images/" + name + ".png");
        EXPECT_TRUE(image.save(path));
        return path.toStdString();
    }
    // Passing the id of an earlier session reopens that session, as the restore test does.
    std::shared_ptr<IWorkspaceController> Open(const std::string& path, const std::string& session = {})
    {
        return WorkspaceController::Create(*m_provider, ioPath(path), session);
    }
    // Reaches members that the interface lacks, such as OnSessionTimer. The cast is to a
    // reference, so a controller of another type throws instead of giving null.
    static WorkspaceController& Impl(const std::shared_ptr<IWorkspaceController>& controller)
    {
        return dynamic_cast<WorkspaceController&>(*controller);
    }
    static QString PreviewOf(const IWorkspaceController& controller)
    {
        // No separator is added between folder and name, so the session folder has to end with
        // one. The same holds for SessionFileOf.
        return QString::fromStdString(controller.GetIOEngine().GetSessionFolder().utf8string()) +
               IWorkspaceController::PREVIEW_NAME;
    }
    static QString SessionFileOf(const IWorkspaceController& controller)
    {
        return QString::fromStdString(controller.GetIOEngine().GetSessionFolder().utf8string() +
                                      controller.GetIOEngine().GetSessionId() +
                                      DovizIded::Settings::SAVE_PROPERTY_EXTENTION);
    }

    std::unique_ptr<WorkspaceControllerProvider> m_provider;
};

TEST_F(WorkspaceControllerTest, FacetsViewsAndTheFrameDescription)
{
    const std::shared_ptr<IWorkspaceController> controller = Open(Image("facets"));
    EXPECT_EQ(controller->GetView(), nullptr);
    // An ordinary QGraphicsView shows the scene but is not reported by GetView. It is declared
    // after the controller and so is destroyed before it.
    QGraphicsView plain(controller->GetScene());
    EXPECT_EQ(controller->GetView(), nullptr) << "a view that is not scalable";

    // Looking the interface up by its name has to give the address of the interface part of the
    // object, the same one that the shared pointer holds.
    EXPECT_EQ(Impl(controller).qt_metacast("IWorkspaceController"), controller.get());
    // The const and the non-const accessor must return the same engine, not a copy.
    const IWorkspaceController& constant = *controller;
    EXPECT_EQ(&controller->GetIOEngine(), &constant.GetIOEngine());
    EXPECT_EQ(controller->GetOriginalFileName().toStdString(), Image("facets"));
    EXPECT_EQ(controller->GetFileName().toStdString(), Image("facets"));
    EXPECT_FALSE(controller->HasChanged());
    EXPECT_EQ(controller->GetScene()->sceneRect(), QRectF(0, 0, WIDTH, HEIGHT));

    // Keeps a reference across the change below. The same object has to be returned afterwards, so
    // a caller may hold on to it while the document is edited.
    const Conf::FrameInfo& info = controller->GetFrameInfo();
    // A mask of the picture's size with 255 everywhere. Loading it changes the document but not
    // its width or height, which the last checks on info confirm.
    QImage mask(WIDTH, HEIGHT, QImage::Format_Grayscale8);
    mask.fill(255);
    ASSERT_TRUE(mask.save(m_folder.filePath("all.png")));
    controller->LoadSelection(m_folder.filePath("all.png").toStdString(), true);
    EXPECT_TRUE(controller->HasChanged());
    EXPECT_EQ(&controller->GetFrameInfo(), &info);
    EXPECT_EQ(info.width, static_cast<std::uint32_t>(WIDTH));
    EXPECT_EQ(info.height, static_cast<std::uint32_t>(HEIGHT));

    // Creation remembers the session and the file for the next start.
    EXPECT_EQ(MainSettings().GetString(CurrentSessionKey(), ""), controller->GetIOEngine().GetSessionId());
    // The key is built by the same naming helper that the settings use, and the value is the path
    // that was opened.
    EXPECT_EQ(MainSettings().GetString(RudidUtil::Settings::Name(DovizIded::Settings::OPEN,
                                                                 DovizIded::Settings::FILE, std::string()),
                                       ""),
              Image("facets"));
}

TEST_F(WorkspaceControllerTest, NewPicturesAreNumberedAndSkipExistingNames)
{
    // Redirects HOME while the test runs, so the default save folder can lie in a temporary place
    // instead of the user's own pictures folder.
    const Zelbor::Testing::HomeScope home;
    QPixmap opaque(20, 10);
    opaque.fill(Qt::red);
    QPixmap transparent(20, 10);
    transparent.fill(Qt::transparent);

    // The temporary controller lives until the end of this statement, and the name is converted
    // into a QString before that. The string therefore does not depend on the controller.
    const QString first = Impl(WorkspaceController::Create(*m_provider, opaque, DovizIded::ImageSourcePaste))
                              .GetIOEngine()
                              .GetSourcePath()
                              .utf8string()
                              .c_str();
    QRegularExpressionMatch match = QRegularExpression("^Image_(\\d+)\\.jpg$").match(first);
    ASSERT_TRUE(match.hasMatch()) << first.toStdString();
    // The number is read from the first name instead of being assumed to be 1, because the test
    // makes no claim about where the count starts.
    const int number = match.captured(1).toInt();
    const std::shared_ptr<IWorkspaceController> second =
        WorkspaceController::Create(*m_provider, transparent, DovizIded::ImageSourceDrop);
    // The count goes on across formats: the opaque picture got a jpg name, and the transparent one
    // gets png with the next number.
    EXPECT_EQ(second->GetOriginalFileName(), QString("Image_%1.png").arg(number + 1));

    const QString folder = GetDefaultSaveFolder(QString());
    // Ends the test before it would create a file outside the redirected home.
    if (!folder.startsWith(home.Path()))
        GTEST_SKIP() << "the pictures folder does not follow HOME here";
    ASSERT_TRUE(QDir().mkpath(folder));
    // If the first picture was number 1, the second was 2. This empty file occupies Image_3.jpg,
    // so the third picture has to become Image_4.jpg. The file needs no content, as its existence
    // is what counts.
    QFile taken(folder + QDir::separator() + QString("Image_%1.jpg").arg(number + 2));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const std::shared_ptr<IWorkspaceController> third =
        WorkspaceController::Create(*m_provider, opaque, DovizIded::ImageSourcePaste);
    EXPECT_EQ(third->GetOriginalFileName(), QString("Image_%1.jpg").arg(number + 3));
}

TEST_F(WorkspaceControllerTest, ListenerListsHoldEachListenerOnce)
{
    const std::shared_ptr<IWorkspaceController> controller = Open(Image("lists"));
    CountingListener a;
    CountingListener b;
    // The rows build on one another: a row applies its change to the lists the previous rows left,
    // then one event is sent and both counts are compared.
    struct Step
    {
        std::function<void()> change;
        int aThrows, bThrows;
    } const steps[] = {
        {[&] { controller->RegisterCoreEventHandler(&a); }, 1, 0},
        {[&] { controller->RegisterCoreEventHandler(&a); }, 1, 0},
        {[&] { controller->RegisterCoreEventHandler(nullptr); }, 1, 0},
        {[&] { controller->UnregisterCoreEventHandler(&b); }, 1, 0},
        {[&] { controller->UnregisterCoreEventHandler(nullptr); }, 1, 0},
        {[&] { controller->RegisterCoreEventHandler(&b); }, 1, 1},
        {[&] { controller->UnregisterCoreEventHandler(&a); }, 0, 1},
    };
    for (const Step& step : steps) {
        // Reset before the change, so the counts belong to the single event sent in this step.
        a.throws = b.throws = 0;
        step.change();
        // The qualified call runs the forwarder's own version of Throw without virtual dispatch.
        // The event has no exception, which the listener accepts.
        Impl(controller).CoreEventForwarder::Throw(DovizIded::ICoreEventHandler::ThrowEvent());
        EXPECT_EQ(a.throws, step.aThrows);
        EXPECT_EQ(b.throws, step.bThrows);
    }
    // The last step removed a but left b registered. It is taken out here because the controller
    // is declared first and so is destroyed after b.
    controller->UnregisterCoreEventHandler(&b);
}

TEST_F(WorkspaceControllerTest, SnapshotRendersTheSceneOverTheWorkspaceColour)
{
    QPixmap picture(30, 20);
    // The picture is fully transparent, so the colour found in the middle of the snapshot can only
    // come from behind it.
    picture.fill(Qt::transparent);
    const std::shared_ptr<IWorkspaceController> controller =
        WorkspaceController::Create(*m_provider, picture, DovizIded::ImageSourcePaste);
    // The spy has to exist before GetSnapshot, since the signals are sent during that call.
    QSignalSpy rendering(&Impl(controller), &WorkspaceController::renderingStarted);
    const QImage snapshot = controller->GetSnapshot();
    EXPECT_EQ(snapshot.format(), QImage::Format_ARGB32);
    EXPECT_EQ(snapshot.size(), QSize(30, 20));
    EXPECT_EQ(snapshot.pixel(15, 10), QColor(25, 38, 56).rgb());
    // One signal with true before drawing and one with false after it. The check is fatal because
    // both entries are indexed below.
    ASSERT_EQ(rendering.count(), 2);
    EXPECT_TRUE(rendering[0][0].toBool());
    EXPECT_FALSE(rendering[1][0].toBool());
}

TEST_F(WorkspaceControllerTest, TheTimerWritesACroppedRoundedThumbnail)
{
    // Columns 0 to 89 are red, 910 and above green, and the rest blue. A picture 900 wide
    // therefore has no green.
    const auto edges = [](int x, int) {
        return x < 90 ? QColor(Qt::red) : x >= 910 ? QColor(Qt::green) : QColor(Qt::blue);
    };
    // For 900 by 600, thumbnail column 3 comes from about column 30, which is red. For 1000 by 500
    // the height gives 120 by 60 and 15 columns go on each side, so column 3 is column 18 of the
    // scaled picture, about 150 in the original, and blue. Without the crop it would be red.
    struct Case
    {
        QSize size;
        QColor left, right;  // at the thumbnail's left and right edge
    } const cases[] = {
        {QSize(900, 600), Qt::red, Qt::blue},    // scale 10, nothing cropped
        {QSize(1000, 500), Qt::blue, Qt::blue},  // 120 by 60, cropped at 15
    };
    // Without a view the scene is drawn at the thumbnail's size; shown in a view, at the view's scale and
    // then shrunk.
    for (const Case& c : cases)
        for (const double viewScale : {0.0, 0.5}) {
            SCOPED_TRACE(testing::Message()
                         << c.size.width() << "x" << c.size.height() << " view " << viewScale);
            const std::shared_ptr<IWorkspaceController> controller =
                Open(Picture(QString("thumb%1").arg(c.size.width()), c.size, edges));
            std::unique_ptr<QGraphicsView> view;
            // A scale of 0 stands for no view. Otherwise a view at half size is attached; being
            // declared after the controller, it is destroyed before the scene it shows.
            if (viewScale > 0) {
                view = std::make_unique<QGraphicsView>(controller->GetScene());
                view->setTransform(QTransform::fromScale(viewScale, viewScale));
            }
            const QTimer* timer = Impl(controller).GetSessionTimer();
            // The interval is one minute. The test checks that the timer is set and running, then
            // calls its handler directly instead of waiting.
            EXPECT_EQ(timer->interval(), 60000);
            EXPECT_TRUE(timer->isActive());
            // Removed so that a preview found afterwards must have been written by the call below.
            QFile::remove(PreviewOf(*controller));
            Impl(controller).OnSessionTimer();
            const QImage thumbnail(PreviewOf(*controller));
            ASSERT_FALSE(thumbnail.isNull());
            EXPECT_EQ(thumbnail.size(), QSize(90, 60));
            EXPECT_EQ(qAlpha(thumbnail.pixel(0, 0)), 0) << "rounded corners";
            EXPECT_EQ(qAlpha(thumbnail.pixel(89, 59)), 0);
            // The middle is blue in both cases: column 45 corresponds to about 450 of 900, or to
            // 500 of 1000 once the crop is counted.
            EXPECT_EQ(QColor(thumbnail.pixel(45, 30)), QColor(Qt::blue));
            EXPECT_EQ(QColor(thumbnail.pixel(3, 30)), c.left);
            EXPECT_EQ(QColor(thumbnail.pixel(86, 30)), c.right == Qt::blue ? QColor(Qt::blue) : c.right);
            EXPECT_TRUE(QFileInfo::exists(SessionFileOf(*controller)));
        }
}

TEST_F(WorkspaceControllerTest, WithoutTheLastSessionOnlyTheFreeSpaceIsCheckedOncePerDocument)
{
    int checks = 0;
    // Reports 1000 bytes free, which is too little, and counts how often it is asked. TearDown
    // takes the hook out again, since it refers to a local.
    SetAvailableDiskSpaceSource([&](const ioPath&) {
        ++checks;
        return std::int64_t(1000);
    });
    // With this setting off, the timer writes neither the session nor the preview, which leaves
    // the free space check as its visible work.
    MainSettings().SetBool(RudidUtil::Settings::SHOW_LAST_SESSION, false);
    const std::shared_ptr<IWorkspaceController> controller = Open(Image("nospace"));
    CountingListener listener;
    controller->RegisterCoreEventHandler(&listener);
    // Removed after opening, so that its absence further down shows that the timer did not write
    // it.
    QFile::remove(SessionFileOf(*controller));

    Impl(controller).OnSessionTimer();
    Impl(controller).OnSessionTimer();
    EXPECT_EQ(checks, 1) << "the check stops at its first failure";
    EXPECT_EQ(listener.throws, 1);
    // The single report carries the error code for the temporary folder, so the listener can tell
    // it from other failures.
    EXPECT_EQ(listener.codes, std::vector<int>{DovizIded::TempFolderErrorWithDialog});
    EXPECT_FALSE(QFileInfo::exists(PreviewOf(*controller)));
    EXPECT_FALSE(QFileInfo::exists(SessionFileOf(*controller)));

    // SaveSession does not depend on the setting that silences the timer. It writes the session
    // file but no preview.
    controller->SaveSession();
    EXPECT_TRUE(QFileInfo::exists(SessionFileOf(*controller))) << "an explicit save always saves";
    EXPECT_FALSE(QFileInfo::exists(PreviewOf(*controller)));
    controller->UnregisterCoreEventHandler(&listener);

    // The hook is still installed and the first document has already used up its check, so the
    // rise to 2 shows that this is remembered per document.
    const std::shared_ptr<IWorkspaceController> next = Open(Image("nospace2", 1));
    Impl(next).OnSessionTimer();
    EXPECT_EQ(checks, 2) << "the next document checks again";
}

// The core raises events on its own thread while the controller goes: once the controller is gone, no
// listener of it is called any more.
TEST_F(WorkspaceControllerTest, ADestroyedControllerIsNeverCalledAgain)
{
    // The outcome depends on how two threads meet, so the sequence is run four times.
    for (int round = 0; round < 4; ++round) {
        std::shared_ptr<IWorkspaceController> controller = Open(Image("busy"));
        // This reference keeps the drawer alive after the controller has gone, so the editing
        // thread can go on using it.
        const SP<DovizIded::IDovizIdedDrawer> drawer = controller->GetTirvaneDrawer();
        CountingListener listener;
        // Not unregistered on purpose of the check: destroying the controller is what has to end
        // the calls.
        controller->RegisterDrawerEventHandler(&listener);
        std::atomic<bool> stop{false};
        std::thread editor([&] {
            DovizIded::ShapeInfo text(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
            for (int i = 0; !stop; ++i) {
                // The position runs through 0.0 to 0.9 and starts again, so a shape differs from
                // the one applied just before it.
                text->position.x = (i % 10) / 10.0;
                drawer->ApplyShapes({text});
            }
        });
        // Waits until events are really flowing, so that the controller is destroyed in the middle
        // of them.
        ASSERT_TRUE(WaitFor([&] { return listener.drawerEvents > 2; }));
        // The order matters: the flag is set after the destructor has returned, so a call counted
        // under it came after the end of the controller. A call during the destructor is still
        // allowed.
        controller.reset();
        listener.controllerGone = true;
        const int seen = listener.drawerEvents;
        // The step count is asked of the drawer itself, which no longer has a controller. The
        // editor keeps running meanwhile, giving a late event the chance to show up.
        ASSERT_TRUE(WaitFor([&] { return drawer->GetStepCount() > 3; }));
        // Set before the join, because the editing loop ends only when it sees this flag.
        stop = true;
        editor.join();
        EXPECT_EQ(listener.callsAfterDestruction, 0);
        EXPECT_EQ(listener.drawerEvents, seen);
    }
}

// A session with a text and a pasted picture is reopened: the frame and both shapes show, the shapes
// stick out and are flattened, and a reset of everything leaves no stale items.
TEST_F(WorkspaceControllerTest, ARestoredSessionShowsItsFrameAndShapes)
{
    WorkspaceScene::SetShapeItemBuilder(&BuildShapeStandIns);
    const std::string path =
        Picture("restored", QSize(200, 100), [](int, int) { return QColor(Qt::darkCyan); });
    // The id is declared outside the block, because the first controller and its drawer have to be
    // gone before the session is opened again.
    std::string session;
    {
        const std::shared_ptr<IWorkspaceController> controller = Open(path);
        const SP<DovizIded::IDovizIdedDrawer> drawer = controller->GetTirvaneDrawer();
        DovizIded::ShapeInfo text(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
        // Positions are fractions of the picture: 0.25 of 200 puts the text at column 50, where
        // the flattened picture is examined below.
        text->position.x = 0.25;
        DovizIded::ShapeInfoBase::Ptr stored;
        drawer->StoreShape(text, stored);
        DovizIded::ShapeInfo pasted(DovizIded::ShapeInfo::CreateRecord(DovizIded::PixmapInfo::CLASS_ID));
        pasted->position.x = 1.0;  // centred on the right edge: sticks out by 30
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(Qt::white);
        drawer->AddShape(pasted, Util::ImageUtils::ImageToFrame(picture), stored);
        // The session is saved before the controller goes, so the second opening has files to
        // restore from.
        controller->SaveSession();
        session = controller->GetIOEngine().GetSessionId();
    }
    // A new provider cannot hand out a document that the first one kept, so the shapes have to
    // come from the saved session.
    m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
    const std::shared_ptr<IWorkspaceController> controller = Open(path, session);
    auto* scene = dynamic_cast<WorkspaceScene*>(controller->GetScene());
    ASSERT_NE(scene, nullptr);
    const SP<DovizIded::IDovizIdedDrawer> drawer = controller->GetTirvaneDrawer();
    ASSERT_EQ(drawer->GetShapeCount(DovizIded::ShapeTypeMask::ALL), 2);
    // The document knows its shapes at once, but their items may reach the scene later, so the
    // test waits for both.
    ASSERT_TRUE(WaitFor([&] { return CountStandIns(*scene) == 2; }));
    const QImage canvas = Util::ImageUtils::FrameToImage(scene->GetCanvasItem()->GetCurrentFrame());
    EXPECT_EQ(canvas.size(), QSize(200, 100));
    EXPECT_EQ(QColor(canvas.pixel(100, 50)), QColor(Qt::darkCyan));
    // The canvas is 200 wide and the pasted picture sticks out by 30, so the background grows to
    // 230. The height stays 100.
    EXPECT_EQ(scene->GetBackgroundRect(), QRectF(0, 0, 230, 100));

    const QImage flat = Util::ImageUtils::FrameToImage(scene->GetVideo(Proc::CropInfo()));
    ASSERT_EQ(flat.size(), QSize(230, 100));
    EXPECT_EQ(QColor(flat.pixel(50, 50)), QColor(240, 200, 0)) << "the text's stand-in";
    // Column 215 lies between the canvas edge at 200 and the end at 230, so it shows that
    // flattening covers what sticks out.
    EXPECT_EQ(QColor(flat.pixel(215, 50)), QColor(240, 200, 0)) << "the picture's, beyond the canvas";

    // The count of shapes is read anew on each try, because the reset may change it. The scene has
    // to follow whatever the document holds.
    controller->GetUndoEngine()->ResetEffectsPackage(
        DovizIded::ResetPackageRequest(0, false, false, DovizIded::ToolsId()));
    ASSERT_TRUE(WaitFor(
        [&] { return CountStandIns(*scene) == drawer->GetShapeCount(DovizIded::ShapeTypeMask::ALL); }));
    EXPECT_LE(CountStandIns(*scene), 2) << "no duplicates";
}

// The document stays cached when its controller goes: it no longer flattens through the dead scene, and a
// new controller over it flattens again.
TEST_F(WorkspaceControllerTest, ACachedDocumentOutlivesItsScene)
{
    WorkspaceScene::SetShapeItemBuilder(&BuildShapeStandIns);
    // A provider that keeps edited documents hands the same document out again.
    m_provider = std::make_unique<WorkspaceControllerProvider>(true, nullptr, false);
    const std::string path = Picture("cached", QSize(120, 80), [](int, int) { return QColor(Qt::darkBlue); });
    // Declared outside the block, so the document can still be asked for its picture after its
    // controller has gone.
    SP<DovizIded::IDovizIdedDrawer> drawer;
    {
        const std::shared_ptr<IWorkspaceController> controller = Open(path);
        drawer = controller->GetTirvaneDrawer();
        DovizIded::ShapeInfo text(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
        DovizIded::ShapeInfoBase::Ptr stored;
        drawer->StoreShape(text, stored);
        // The item has to be in the scene before flattening, or the picture taken next would lack
        // it.
        ASSERT_TRUE(WaitFor([&] { return CountStandIns(*controller->GetScene()) == 1; }));
        const QImage flat = Util::ImageUtils::FrameToImage(drawer->GetFlattenedFrame());
        EXPECT_EQ(QColor(flat.pixel(60, 40)), QColor(240, 200, 0));
    }
    // The same call on the same drawer now has no scene to draw through. It returns the picture
    // without the shape instead of failing.
    const QImage plain = Util::ImageUtils::FrameToImage(drawer->GetFlattenedFrame());
    EXPECT_EQ(QColor(plain.pixel(60, 40)), QColor(Qt::darkBlue)) << "the plain frame without a scene";

    const std::shared_ptr<IWorkspaceController> reopened = Open(path);
    // Fatal, since the last check has meaning only if this is the same document and not a new one
    // loaded from the file.
    ASSERT_EQ(reopened->GetTirvaneDrawer().get(), drawer.get()) << "the cached document is handed out again";
    const QImage again = Util::ImageUtils::FrameToImage(reopened->GetTirvaneDrawer()->GetFlattenedFrame());
    EXPECT_EQ(QColor(again.pixel(60, 40)), QColor(240, 200, 0));
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
