/*
 * Drives WorkspaceWidget through construction, document binding, reset, compare, zoom and file
 * information, and checks its child widgets and its announcements on the bus. The base fixture
 * points the plug-in loader at a folder of test tools before it creates the widget, since
 * construction loads them. The derived fixture wraps a real controller for a small pasted picture
 * in a TestDocument, through which tests set file names and read the registered handlers and reset
 * requests. Effects that arrive through the event loop are awaited with WaitFor, while direct
 * calls are checked at once. On the way down the document is unbound before it and its provider
 * are released.
 */
#include "BrokenToolFolder.h"
#include "MetadataTree.h"
#include "TestDocument.h"
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/Plugins/PluginsController.h>
#include <TirvaneUI/UI/AdButton.h>
#include <TirvaneUI/UI/FileInfo.h>
#include <TirvaneUI/UI/FilmStrip/FileWatcherView.h>
#include <TirvaneUI/UI/Tools/ToolsWidget.h>
#include <TirvaneUI/UI/ToolsSelectorWidget.h>
#include <TirvaneUI/UI/WorkspaceWidget.h>

#include <TirvaneUtil/UI/CompareButton.h>
#include <TirvaneUtil/UI/UndoWidget.h>
#include <TirvaneUtil/UI/WorkspaceScaleWidget.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Settings/ImageSource.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Formats/IFormatFile.h>
#include <MediaCore/Settings/SettingsResizer.h>
#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScene.h>

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/History/ResetPackageRequest.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// Gives the tests the drawer hooks.
class OpenWorkspaceWidget : public WorkspaceWidget
{
public:
    using WorkspaceWidget::HandleFrameInternal;
    using WorkspaceWidget::HandleUndoInternal;
};

// Listens on the bus for what the widget announces.
class WidgetBusListener : public QObject
{
    Q_OBJECT

public:
    WidgetBusListener()
    {
        namespace Int = TirvaneInt::IObjectsConnectorID;
        using Util::ObjectsConnector;
        // The leading 1 and 2 in these strings are what Qt's SLOT and SIGNAL macros put before a
        // signature. The rest has to match the declarations below, parameter types included,
        // because such connections are looked up by text.
        ObjectsConnector::registerReceiver(Int::CORE_DRAWER_LOCK, this, "1OnLock(bool)");
        ObjectsConnector::registerReceiver(Int::RESET_MODE_ACTIVATED, this,
                                           "1OnReset(Tirvane::ResetMode, bool)");
        ObjectsConnector::registerReceiver(Int::BEFORE_RESET_WORKSPACECONTROLLER, this, "1OnBeforeReset()");
        // These two run the other way: the test emits them and the widget reacts.
        ObjectsConnector::registerEmitter(Int::DEACTIVATE_COMPARE_BUTTONS, this, "2deactivateCompare(bool)");
        ObjectsConnector::registerEmitter(Int::GET_TOOL_ID, this, "2getToolId(int&)");
    }

    std::vector<std::string> log;
    // Runs inside the announcement, so a test can look at the widget at that very moment. What it
    // captures must live until it is cleared.
    std::function<void()> onBeforeReset;

signals:
    void deactivateCompare(bool value);
    // The answer comes back through the reference; if nobody answers, the caller's value stays as
    // it was.
    void getToolId(int& id);

public slots:
    void OnLock(bool lock) { log.push_back(std::string("lock ") + (lock ? "on" : "off")); }
    // The type is spelled with its namespace to match the signature string given at registration.
    void OnReset(Tirvane::ResetMode mode, bool active)
    {
        // The mode is logged as its number, so mode 2 being switched on reads "reset 2 on".
        log.push_back("reset " + std::to_string(mode) + (active ? " on" : " off"));
    }
    void OnBeforeReset()
    {
        log.push_back("before reset");
        if (onBeforeReset)
            onBeforeReset();
    }
};

class WorkspaceWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Testing::StartRuntime();
        Core::PluginLoader& loader = Core::PluginLoader::Instance();
        // The folder and the empty list of disabled plug-ins must be in place before the widget is
        // created, because its constructor loads the tools.
        loader.SetPluginFolder(
            (Core::GetLibraryPath(Core::SysPathLibraries) / "TirvaneUIFixtures").utf8string());
        loader.SetDisabled({});
        m_widget = std::make_unique<OpenWorkspaceWidget>();
    }
    void TearDown() override
    {
        // The widget goes first, while the loader still has the settings it was built with. The
        // bus listener is a member and outlives it, so it can still log what the destructor
        // announces.
        m_widget.reset();
        Core::PluginLoader& loader = Core::PluginLoader::Instance();
        loader.SetPluginFolder({});
        loader.SetDisabled({});
        loader.ClearRecords();
    }

    const Ui_WorkspaceWidget& Ui() const { return m_widget->Form(); }

    WidgetBusListener m_bus;
    std::unique_ptr<OpenWorkspaceWidget> m_widget;
};

TEST_F(WorkspaceWidgetTest, ConstructionLoadsToolsAndOrdersTheUsers)
{
    EXPECT_EQ(m_widget->objectName(), QStringLiteral("WorkspaceWidget"));
    EXPECT_EQ(Ui().stackedWidget->currentIndex(), 0);
    EXPECT_TRUE(m_widget->CopyPasteEnabled());
    EXPECT_TRUE(Ui().sideBySideCompareFrame->isHidden());
    EXPECT_TRUE(Ui().bandContainerWidget->isHidden());
    EXPECT_TRUE(Ui().adButton->isHidden());
    EXPECT_EQ(Ui().adButton->GetUrl(), 77);

    // The tool bar placed the plug-ins' buttons.
    EXPECT_FALSE(Ui().toolsSelectorWidget->ButtonGroup().buttons().isEmpty());

    // Neither dock shows a title or can be moved.
    for (QDockWidget* dock : {Ui().instrumentsDockWidget, Ui().topPanelDockWidget}) {
        // A title bar widget set on a dock replaces the native title bar, so any non-null one is
        // enough to hide the title.
        EXPECT_NE(dock->titleBarWidget(), nullptr);
        EXPECT_EQ(dock->features(), QDockWidget::NoDockWidgetFeatures);
    }

    const std::vector<IWorkspaceUser*>& users = m_widget->GetWorkspaceUsers();
    // The plug-in controller comes first and the six named widgets follow, which is why name i is
    // compared with user i + 1. The size is asserted because the lines below index into the
    // vector.
    ASSERT_EQ(users.size(), 7u);
    EXPECT_NE(dynamic_cast<PluginsController*>(users[0]), nullptr);
    const std::vector<QString> names = {"graphicsView", "compareOverlayBtn",   "compareSideBySideBtn",
                                        "toolsWidget",  "toolsSelectorWidget", "navigationFrame"};
    for (size_t i = 0; i < names.size(); ++i) {
        // A user and a widget are separate bases of the same object, so only a dynamic_cast gets
        // from one to the other.
        auto* widget = dynamic_cast<QWidget*>(users[i + 1]);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName(), names[i]);
    }
    IWorkspaceUser added;
    m_widget->AddWorkspaceUser(&added);
    EXPECT_EQ(m_widget->GetWorkspaceUsers().back(), &added);
}

// The photo view takes all the room beside the panel column, at any window size; the panel column keeps
// its own width.
TEST_F(WorkspaceWidgetTest, ThePhotoViewFillsTheRoomBesideThePanels)
{
    m_widget->SetPanelsEnabled(true);
    m_widget->show();
    QWidget* panels = Ui().instrumentsDockWidget;
    // The value -1 marks the first round, which has no earlier column width to compare with.
    int panelWidth = -1;
    int lastWidth = 0;
    for (const QSize asked : {QSize(1280, 665), QSize(1600, 900), QSize(2400, 1040), QSize(2800, 1200)}) {
        m_widget->resize(asked);
        // Lets the pending resize and layout events run, so that the geometry read below is the
        // settled one.
        QApplication::processEvents();
        // The stand-in tools' bar may ask for more than the smallest sizes.
        const QSize size = m_widget->size();
        // The widget may end up wider than asked, but as the asked sizes grow, the real width must
        // never shrink.
        ASSERT_GE(size.width(), lastWidth);
        lastWidth = size.width();
        // The three rectangles are mapped into the widget's own coordinates, since positions
        // relative to different parents could not be compared.
        const QRect view(Ui().graphicsView->mapTo(m_widget.get(), QPoint()), Ui().graphicsView->size());
        const QRect column(panels->mapTo(m_widget.get(), QPoint()), panels->size());
        const QRect bottom(Ui().bottomPanel->mapTo(m_widget.get(), QPoint()), Ui().bottomPanel->size());
        // Right up to the panel column, less the page's margins, and down to the bottom bar.
        EXPECT_GE(view.right(), column.left() - 40) << size.width();
        EXPECT_LE(view.right(), column.left()) << size.width();
        EXPECT_GE(view.bottom(), bottom.top() - 40) << size.height();
        // At a width of 1280 the view must be wider than 840, at 2800 wider than 1600, so it has
        // to grow along with the window.
        EXPECT_GT(view.width(), size.width() / 2 + 200) << size.width();
        if (panelWidth >= 0) {
            EXPECT_EQ(column.width(), panelWidth) << size.width();
        }
        panelWidth = column.width();
    }
}

// Buttons that show only a picture have one.
TEST_F(WorkspaceWidgetTest, PictureButtonsHaveTheirIcons)
{
    const auto* hand =
        Ui().navigationFrame->findChild<QAbstractButton*>(QStringLiteral("activateDragModeButton"));
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->text().isEmpty());
    // An icon without a picture yields a null pixmap, so this tells a missing image from one that
    // is merely set.
    EXPECT_FALSE(hand->icon().pixmap(20, 20).isNull());
}

TEST_F(WorkspaceWidgetTest, MissingToolEndsConstruction)
{
    // A tool that was built but does not load; one the loader has disabled is only left out.
    m_widget.reset();
    // The fixture's widget is destroyed before the loader is pointed at another folder, and the
    // loader's records are cleared before the second construction.
    const Testing::BrokenCropFolder folder;
    Core::PluginLoader::Instance().SetPluginFolder(folder.Path());
    Core::PluginLoader::Instance().ClearRecords();
    // The exception leaves the constructor, so no second widget exists afterwards, and TearDown
    // finds its pointer already empty.
    EXPECT_THROW(OpenWorkspaceWidget(), std::invalid_argument);
}

TEST_F(WorkspaceWidgetTest, CustomWidgetsGoFirstIntoTheChosenPanel)
{
    struct Case
    {
        WorkspaceWidget::CustomControlPosition position;
        QWidget* panel;
        QWidget* firstBefore;
    };
    // Each row names the panel to receive the widget and the child that stood first in it until
    // then. Position 2 matches neither panel, so nothing is to be inserted.
    const std::vector<Case> cases = {{WorkspaceWidget::BottomPanel, Ui().bottomPanel, Ui().bottomSubPanel},
                                     {WorkspaceWidget::TopPanel, Ui().topPanel, Ui().openFileButton},
                                     {WorkspaceWidget::CustomControlPosition(2), nullptr, nullptr}};
    for (const Case& c : cases) {
        auto* extra = new QLabel;
        m_widget->AddWidgetAtCustomPosition(extra, c.position);
        if (!c.panel) {
            // A widget that was not placed has no parent to delete it, so the test does. The
            // placed ones now belong to their panel.
            EXPECT_EQ(extra->parent(), nullptr);
            delete extra;
            continue;
        }
        EXPECT_EQ(extra->parentWidget(), c.panel);
        // The new widget takes index 0 and pushes the former first one to index 1 instead of
        // replacing it.
        EXPECT_EQ(c.panel->layout()->itemAt(0)->widget(), extra);
        EXPECT_EQ(c.panel->layout()->itemAt(1)->widget(), c.firstBefore);
    }
}

TEST_F(WorkspaceWidgetTest, DestructionAnnouncesTheResetWhileChildrenLive)
{
    bool viewAlive = false;
    OpenWorkspaceWidget* widget = m_widget.get();
    // The raw pointer is needed because unique_ptr::reset empties the smart pointer before it runs
    // the destructor, and this callback is called from within that destructor.
    m_bus.onBeforeReset = [&] { viewAlive = widget->findChild<WorkspaceView*>("graphicsView") != nullptr; };
    m_widget.reset();
    EXPECT_EQ(m_bus.log, std::vector<std::string>{"before reset"});
    EXPECT_TRUE(viewAlive);
    // The callback refers to locals of this test, while the listener lives on until the fixture is
    // destroyed.
    m_bus.onBeforeReset = nullptr;
}

// The widget with a pasted picture as its document.
class WorkspaceDocumentTest : public WorkspaceWidgetTest
{
protected:
    void SetUp() override
    {
        // The base part comes first, so the runtime is started and the widget exists before a
        // document is made.
        WorkspaceWidgetTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        // The document settings are directed into a temporary folder that lasts as long as the
        // fixture; TearDown resets them.
        ASSERT_TRUE(Testing::UseDocumentSettings(m_folder.path()));
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        // The size of 64 by 48 matters to the zoom tests: it is smaller than the view, so the
        // picture starts at 100 percent.
        QPixmap picture(64, 48);
        picture.fill(Qt::gray);
        std::shared_ptr<IWorkspaceController> real =
            WorkspaceController::Create(*m_provider, picture, DovizIded::ImageSourcePaste);
        ASSERT_TRUE(real);
        m_document = std::make_shared<TestDocument>(real);
    }
    void TearDown() override
    {
        // A test may have destroyed the widget already. Otherwise the document is taken from it
        // first, then released, and only then the provider it was created with.
        if (m_widget)
            m_widget->SetWorkspaceController({});
        m_document.reset();
        m_provider.reset();
        Testing::ResetDocumentSettings();
        WorkspaceWidgetTest::TearDown();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<TestDocument> m_document;
};

TEST_F(WorkspaceDocumentTest, BindingRegistersListenersAndClosingReleasesThem)
{
    auto& document = m_document;
    document->fileName = QStringLiteral("relative.jpg");
    // The spy is set up before the binding, so an emission made during the binding itself would be
    // counted.
    QSignalSpy fileInfo(m_widget.get(), &WorkspaceWidget::enableFileInfo);

    m_widget->SetPanelsEnabled(true);
    m_widget->SetWorkspaceController(document);
    // The widget and then the undo widget listen, after every user took the document.
    ASSERT_GE(document->handlers.size(), 2u);
    // The cast yields the address of the handler base, which is what the list holds; it may differ
    // from the address of the widget itself.
    EXPECT_EQ(document->handlers.back(), static_cast<DovizIded::IDrawerEventHandler*>(Ui().undoWidget));
    EXPECT_EQ(document->handlers[document->handlers.size() - 2],
              static_cast<DovizIded::IDrawerEventHandler*>(m_widget.get()));
    EXPECT_EQ(Ui().graphicsView->scene(), document->GetScene());
    EXPECT_TRUE(Ui().instrumentsDockWidget->isEnabled());
    EXPECT_TRUE(Ui().resetAllFrame->isEnabled());
    // The first frame event comes through the interface thread's queue. The document's own announcement
    // that it opened reaches the widget as well when it goes out after the binding, and both may be
    // handled in one turn of the event loop: every frame event reports a path that is not absolute.
    EXPECT_EQ(fileInfo.count(), 0);
    // At least one is asked for rather than exactly one, because the number of frame events
    // depends on timing.
    EXPECT_TRUE(Testing::WaitFor([&] { return fileInfo.count() >= 1; }));
    for (const QList<QVariant>& emitted : fileInfo)
        EXPECT_FALSE(emitted.at(0).toBool());
    // Nothing has been changed yet, so there is nothing to reset, and the relative file name keeps
    // the info button off.
    EXPECT_FALSE(Ui().resetAllChangesButton->isEnabled());
    EXPECT_FALSE(Ui().infoButton->isEnabled());

    // Binding the same document again registers nobody twice; closing releases both listeners.
    const size_t listeners = document->handlers.size();
    // A widget that simply registered again would raise the count by two here.
    m_widget->SetWorkspaceController(document);
    EXPECT_EQ(document->handlers.size(), listeners);
    m_widget->SetWorkspaceController({});
    for (DovizIded::IDrawerEventHandler* gone :
         {static_cast<DovizIded::IDrawerEventHandler*>(m_widget.get()),
          static_cast<DovizIded::IDrawerEventHandler*>(Ui().undoWidget)}) {
        // Counting over the whole list also catches a listener that was registered twice and
        // released once.
        EXPECT_EQ(std::count(document->handlers.begin(), document->handlers.end(), gone), 0);
    }
    EXPECT_FALSE(Ui().instrumentsDockWidget->isEnabled());
    EXPECT_FALSE(Ui().resetAllFrame->isEnabled());

    // An undo event still on its way after the close changes nothing and raises nothing.
    EXPECT_NO_THROW(m_widget->HandleUndoInternal(DovizIded::IDrawerEventHandler::DrawerEventUndo()));
    // Without a document the widget leaves the question unanswered, so the 41 put in comes back
    // unchanged. Compare the test further down, where a bound document turns it into 9.
    int toolId = 41;
    emit m_bus.getToolId(toolId);
    EXPECT_EQ(toolId, 41);
}

TEST_F(WorkspaceDocumentTest, FileInformationFollowsThePath)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("photo.jpg");
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    struct Case
    {
        QString name;
        bool absolute;
    };
    auto& document = m_document;
    m_widget->SetWorkspaceController(document);
    // An absolute path to an existing file enables the information and deletion, while an empty
    // name and a bare file name disable both. The enabled case comes first, so the second row has
    // to switch things off again.
    for (const Case& c : std::vector<Case>{{file, true}, {QString(), false}, {"photo.jpg", false}}) {
        document->fileName = c.name;
        // A new spy in each round starts counting at zero. The frame handler is called directly
        // and no event loop runs in between, so exactly one emission is due.
        QSignalSpy fileInfo(m_widget.get(), &WorkspaceWidget::enableFileInfo);
        m_widget->HandleFrameInternal(DovizIded::IDrawerEventHandler::DrawerEventFrame());
        ASSERT_EQ(fileInfo.count(), 1);
        EXPECT_EQ(fileInfo.at(0).at(0).toBool(), c.absolute) << c.name.toStdString();
        EXPECT_EQ(Ui().infoButton->isEnabled(), c.absolute);
        EXPECT_EQ(Ui().fileWatcherWidget->IsDeleteEnabled(), c.absolute);
    }
    m_widget->SetWorkspaceController({});
}

TEST_F(WorkspaceDocumentTest, ResetAllBuildsTheRequestAndAlwaysUnlocksAndWaitsForNoWork)
{
    auto& document = m_document;
    m_widget->SetWorkspaceController(document);
    // The order is part of the check: the drawer lock encloses the reset mode, so both are
    // switched off in the reverse order of switching on.
    const std::vector<std::string> bracket = {"lock on", "reset 2 on", "reset 2 off", "lock off"};

    // The default panel decides whether the request preserves the tool id on undo: with 27 it does
    // not, with 0 it does.
    for (const auto& [defaultPanel, preserve] : std::vector<std::pair<int, bool>>{{27, false}, {0, true}}) {
        Ui().toolsWidget->RegisterDefaultTabPanel(DovizIded::IToolsId::Value(defaultPanel));
        document->undo->requests.clear();
        m_bus.log.clear();
        m_widget->ResetAllChangesButtonClicked();
        ASSERT_EQ(document->undo->requests.size(), 1u);
        const DovizIded::ResetPackageRequest& request = document->undo->requests[0];
        EXPECT_EQ(request.index, -1);
        EXPECT_FALSE(request.keepSelection);
        EXPECT_FALSE(request.asUndo);
        EXPECT_EQ(request.toolsId.GetCurrentToolID(), -1);
        EXPECT_EQ(request.toolsId.GetCurrentTool().GetPreserveToolIdOnUndo(), preserve) << defaultPanel;
        EXPECT_EQ(m_bus.log, bracket);
        // A null override cursor means that each cursor set for the duration of the reset was
        // taken back.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // While work on the document keeps the core busy, Reset All is refused: it would wait for the work.
    {
        std::promise<void> gate;
        DocumentWork work;
        // The work blocks until the promise is fulfilled, which keeps it running for as long as
        // the test needs. The promise is declared before the work, so it is also destroyed after
        // it.
        work.Run([open = gate.get_future().share()] { open.wait(); });
        document->undo->requests.clear();
        m_bus.log.clear();
        m_widget->ResetAllChangesButtonClicked();
        EXPECT_TRUE(document->undo->requests.empty());
        // The refusal comes before the lock, so even the bracket of announcements is missing.
        EXPECT_TRUE(m_bus.log.empty());
        // The gate opens before Finish, since the work cannot end while it waits for it.
        gate.set_value();
        work.Finish();
    }

    // A failing core and a missing document still end the reset before the error leaves.
    document->undo->fail = true;
    m_bus.log.clear();
    // The core's error reaches the caller, yet the log shows the complete bracket, so unlocking
    // must happen on the way out of an exception too.
    EXPECT_THROW(m_widget->ResetAllChangesButtonClicked(), std::runtime_error);
    EXPECT_EQ(m_bus.log, bracket);
    m_widget->SetWorkspaceController({});
    m_bus.log.clear();
    // Without a document the error is a logic_error, a family apart from the runtime_error above,
    // so the two cases cannot be mistaken for each other.
    EXPECT_THROW(m_widget->ResetAllChangesButtonClicked(), std::logic_error);
    EXPECT_EQ(m_bus.log, bracket);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WorkspaceDocumentTest, CompareDisablesEditingAndSideBySideShowsCaptions)
{
    auto& document = m_document;
    m_widget->SetPanelsEnabled(true);
    m_widget->SetWorkspaceController(document);
    struct Case
    {
        CompareType type;
        bool captions;
    };
    // Both kinds of compare switch off the tool panel and the reset frame, but only type 1 shows
    // the frame with the captions.
    for (const Case& c : {Case{CompareType(0), false}, Case{CompareType(1), true}}) {
        m_widget->CompareIsActivated(true, c.type);
        EXPECT_FALSE(Ui().instrumentsDockWidget->isEnabled());
        EXPECT_FALSE(Ui().resetAllFrame->isEnabled());
        // The widget is never shown in this test, so isVisible would be false for all its
        // children. The negated isHidden tells whether the frame itself was asked to show.
        EXPECT_EQ(!Ui().sideBySideCompareFrame->isHidden(), c.captions);
        m_widget->CompareIsActivated(false, c.type);
        EXPECT_TRUE(Ui().instrumentsDockWidget->isEnabled());
        EXPECT_TRUE(Ui().sideBySideCompareFrame->isHidden());
    }

    emit m_bus.deactivateCompare(true);
    EXPECT_FALSE(Ui().compareOverlayBtn->isEnabled());
    EXPECT_FALSE(Ui().compareSideBySideBtn->isEnabled());
    emit m_bus.deactivateCompare(false);
    EXPECT_TRUE(Ui().compareOverlayBtn->isEnabled());
    m_widget->SetWorkspaceController({});
}

TEST_F(WorkspaceDocumentTest, SideBySideCompareRestoresTheExactZoom)
{
    m_widget->resize(900, 600);
    m_widget->SetPanelsEnabled(true);
    m_widget->show();
    m_widget->SetWorkspaceController(m_document);
    WorkspaceView& view = *Ui().graphicsView;
    // The user zoomed to a scale of their own.
    view.ScaleToPercent(250.0);
    // Besides the scale, the navigation frame is told that it is the user's own choice and not one
    // of its presets.
    Ui().navigationFrame->SetState(WorkspaceScaleWidget::Custom);
    ASSERT_DOUBLE_EQ(view.GetCurrentScalePercent(), 250.0);

    m_widget->CompareIsActivated(true, CompareType(1));
    // Side by side compare picks a scale of its own, which makes the return to 250 below a real
    // restoration and not a value left alone.
    EXPECT_NE(view.GetCurrentScalePercent(), 250.0);
    m_widget->CompareIsActivated(false, CompareType(1));
    EXPECT_DOUBLE_EQ(view.GetCurrentScalePercent(), 250.0);

    m_widget->CompareIsActivated(true, CompareType(0));
    // Compare type 0 does not touch the zoom at all.
    EXPECT_DOUBLE_EQ(view.GetCurrentScalePercent(), 250.0);
    m_widget->CompareIsActivated(false, CompareType(0));

    // A new document is fitted without enlarging its picture.
    m_widget->SetWorkspaceController(m_document);
    // The same document is bound once more, and this alone drops the 250 percent chosen before.
    EXPECT_LE(view.GetCurrentScalePercent(), 100.0);
}

// A picture that takes another size (a resize, a turn or its undo, a collage left) is shown as a newly
// opened photo is: fitted when larger than the view, at its own size otherwise, whatever zoom was chosen.
TEST_F(WorkspaceDocumentTest, APictureOfAnotherSizeIsShownAsANewlyOpenedOne)
{
    m_widget->resize(900, 600);
    m_widget->SetPanelsEnabled(true);
    m_widget->show();
    m_widget->SetWorkspaceController(m_document);
    WorkspaceView& view = *Ui().graphicsView;
    ASSERT_DOUBLE_EQ(view.GetCurrentScalePercent(), 100.0);
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_document->GetTirvaneDrawer();
    ASSERT_TRUE(drawer);
    // Reads the size from the drawer on each call, so that the waiting below sees the change when
    // it has happened.
    const auto pictureSize = [&] {
        int width = 0;
        int height = 0;
        drawer->GetImageSize(-1, width, height);
        return QSize(width, height);
    };
    const struct
    {
        QSize size;
        // Says whether the picture exceeds the view and must be fitted; the small one is expected
        // at 100 percent. Placing it between the two large ones checks the change in both
        // directions.
        bool larger;
    } rows[] = {{QSize(3000, 2000), true}, {QSize(40, 30), false}, {QSize(2000, 3000), true}};
    for (const auto& row : rows) {
        // Set anew in each round. As 165 is neither 100 nor a fit for these sizes, a zoom left
        // standing would be noticed.
        view.ScaleToPercent(165.0);
        Ui().navigationFrame->SetState(WorkspaceScaleWidget::Custom);
        // Width and height are both forced: 64 by 48 is 4:3 but 3000 by 2000 is 3:2, so a resize
        // that kept the proportions would miss the size waited for.
        Proc::SettingsResizer resizer;
        resizer.Mode = Proc::SettingsResizer::MODE_SIZE;
        resizer.Fit = Proc::SettingsResizer::FIT_EXACT;
        resizer.Width = row.size.width();
        resizer.Height = row.size.height();
        resizer.AspectNum = 1;
        resizer.AspectDen = 1;
        resizer.ExactWidth = true;
        resizer.ExactHeight = true;
        DovizIded::EffectsSettings package;
        package.GetEffects().push_back(SP<DovizIded::ResizeSettings>(new DovizIded::ResizeSettings(resizer)));
        drawer->ApplyEffectsSettings(package, {});
        // The drawer and the view's scene may take the new size at different moments, so both must
        // have it before the zoom is judged.
        ASSERT_TRUE(Testing::WaitFor([&] {
            return pictureSize() == row.size && view.GetSceneRect().size() == QSizeF(row.size);
        })) << row.size.width();
        // The smaller ratio decides, so that the whole picture fits. In a viewport of 900 by 600,
        // a picture of 3000 by 2000 gives 30 percent, and one of 2000 by 3000 gives min(45, 20) =
        // 20. The viewport is read on each call, as its size can still change.
        const auto fit = [&] {
            const QRect port = view.viewport()->rect();
            return 100.0 * std::min(double(port.width()) / row.size.width(),
                                    double(port.height()) / row.size.height());
        };
        // The zoom may follow the new size later, hence the wait; half a percentage point is
        // allowed for rounding.
        EXPECT_TRUE(Testing::WaitFor([&] {
            return std::abs(view.GetCurrentScalePercent() - (row.larger ? fit() : 100.0)) < 0.5;
        })) << row.size.width()
            << ": " << view.GetCurrentScalePercent() << " % for a fit of " << fit();
    }
}

TEST_F(WorkspaceDocumentTest, FileInformationDialogDescribesTheDocument)
{
    // No document is bound yet, so the request fails with an exception instead of opening an empty
    // dialog.
    EXPECT_THROW(m_widget->OnFileInfo(), std::logic_error);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The name contains something that looks like markup, and the window title must repeat it
    // unchanged. No file is written under this name.
    const QString name = QStringLiteral("<i>photo.jpg");
    m_document->fileName = folder.filePath(name);
    m_document->fileInfo =
        MetadataTree({MetadataGroup(Proc::IImageMetadata::BASE_INFO_MAIN,
                                    {{Conf::IFormatFile::TAG_FILENAME, name.toStdString()},
                                     {Conf::IFormatFile::TAG_FILE_PATH, folder.path().toStdString()},
                                     {Conf::IFormatCodecVideo::TAG_WIDTH, "64"},
                                     {Conf::IFormatCodecVideo::TAG_HEIGHT, "48"}})});
    m_widget->SetWorkspaceController(m_document);
    QString title;
    QStringList shown;
    Qt::WindowFlags flags;
    // OnFileInfo does not return while its modal dialog is open. The timer has to be armed
    // beforehand; it then fires in the dialog's own event loop, where the dialog can be inspected
    // and closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FileInfo*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
        ASSERT_NE(table, nullptr);
        for (int row = 0; row < table->rowCount(); ++row)
            shown << table->item(row, 0)->text() + QStringLiteral(": ") + table->item(row, 1)->text();
        // The flags are copied like the texts, because the dialog no longer exists when they are
        // checked.
        flags = dialog->windowFlags();
        // Ends the modal loop and lets OnFileInfo return to the test.
        dialog->reject();
    });
    m_widget->OnFileInfo();
    EXPECT_EQ(title, name + QStringLiteral(" File Info"));
    EXPECT_EQ(
        shown,
        QStringList({QStringLiteral("Location: ") + folder.path(), QStringLiteral("File Size: n/a"),
                     QStringLiteral("Dimensions: 64 \u00D7 48 pixels"), QStringLiteral("Format: JPEG")}));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The dialog is gone with its reference to the document.
    EXPECT_EQ(m_widget->findChild<FileInfo*>(), nullptr);
}

TEST_F(WorkspaceDocumentTest, ToolIdIsAnsweredFromTheDocument)
{
    m_widget->SetWorkspaceController(m_document);
    // The tool is set on the document's drawer, not on the widget, so the 9 can only have come
    // from there.
    static_cast<DovizIded::IToolsId&>(*m_document->GetTirvaneDrawer())
        .SetCurrentTool(DovizIded::IToolsId::Value(9));
    int toolId = 41;
    emit m_bus.getToolId(toolId);
    EXPECT_EQ(toolId, 9);
}

TEST_F(WorkspaceWidgetTest, CompareButtonsReportTheirUse)
{
    std::vector<std::string> events;
    QObject::connect(m_widget.get(), &WorkspaceWidget::trackEventString,
                     [&](const std::string& name, const DovizIded::ParamListString& parameters) {
                         events.push_back(name);
                         EXPECT_TRUE(parameters.empty());
                     });
    // Hands over the collected names and empties the list, so each check sees only what happened
    // since the one before.
    const auto names = [&] { return std::exchange(events, {}); };
    Ui().compareOverlayBtn->click();
    EXPECT_EQ(names(), std::vector<std::string>{DovizIded::IStatisticsEventHandler::NAME_COMPARE});
    Ui().compareSideBySideBtn->setChecked(true);
    // The side by side button reports when it becomes checked, with the suffix appended to the
    // name; unchecking it reports nothing.
    EXPECT_EQ(names(), std::vector<std::string>{DovizIded::IStatisticsEventHandler::NAME_BEFORE_AFTER +
                                                DovizIded::IStatisticsEventHandler::SUFFIX_APPLIED});
    Ui().compareSideBySideBtn->setChecked(false);
    EXPECT_TRUE(names().empty());
}

TEST_F(WorkspaceWidgetTest, FileInfoMenuActionClicksTheButtonAndTextsFollowTheLanguage)
{
    QAction action(nullptr);
    m_widget->SetFileInfoUIAction(&action);
    QSignalSpy clicked(Ui().infoButton, &QToolButton::clicked);
    action.trigger();
    // The click is awaited, so it may come through the event loop and need not happen within
    // trigger.
    EXPECT_TRUE(Testing::WaitFor([&] { return clicked.count() == 1; }));

    // Overwriting the text first proves that the language event sets it again. An event passed to
    // sendEvent is handled before the call returns, so no waiting is needed.
    Ui().resetAllChangesButton->setText(QStringLiteral("changed"));
    QEvent language(QEvent::LanguageChange);
    QApplication::sendEvent(m_widget.get(), &language);
    EXPECT_EQ(Ui().resetAllChangesButton->text(), QStringLiteral("Reset All"));
    EXPECT_EQ(Ui().dragLabel->text(), QStringLiteral("Drag & Drop\nyour image here"));
}

TEST_F(WorkspaceWidgetTest, BandViewIsReplacedAndRemoved)
{
    m_widget->OnShowBand(true, BandPositionBottom);
    // A QPointer becomes null when its object is destroyed, so the check after the second call
    // shows that the old view is really deleted and not just detached.
    QPointer<FileWatcherView> first = m_widget->GetBandView();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(Ui().bandContainerWidget->isHidden());
    m_widget->OnShowBand(true, BandPositionBottom);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(m_widget->GetBandView(), nullptr);
    EXPECT_EQ(m_widget->GetBandView()->parentWidget(), Ui().bandContainerWidget);

    // Removing with another position drops the view but leaves the container as it was.
    m_widget->OnShowBand(false, BandPositionNone);
    EXPECT_EQ(m_widget->GetBandView(), nullptr);
    EXPECT_FALSE(Ui().bandContainerWidget->isHidden());
    // With the position the view was shown at, the container is hidden as well, even though the
    // view itself is already gone.
    m_widget->OnShowBand(false, BandPositionBottom);
    EXPECT_TRUE(Ui().bandContainerWidget->isHidden());
}

TEST_F(WorkspaceWidgetTest, MediaDownloadsStartAfterTheFirstShow)
{
    QSignalSpy ready(m_widget.get(), &WorkspaceWidget::readyForDownloadingMedia);
    m_widget->show();
    // The signal must not come from within show itself, only once the event loop runs.
    EXPECT_EQ(ready.count(), 0);
    m_widget->hide();
    // Showing the widget a second time before the event loop has run must not lead to a second
    // signal, which the exact count at the end checks.
    m_widget->show();
    EXPECT_TRUE(Testing::WaitFor([&] { return ready.count() >= 1; }));
    EXPECT_EQ(ready.count(), 1);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "WorkspaceWidgetTest.moc"
