// The Edit actions: their initial state, how the clipboard and the tools' masks drive them, and where a
// paste goes.
#include "TirvaneUITestEnvironment.h"

#include <Testing/WorkspaceWindowDouble.h>
#include <TirvaneUI/UI/CopyPasteActions.h>

#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IWorkspaceWindow.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <AppFrame/Actions/HotkeyContext.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Settings/ImageSource.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// Records the statistics events the document reports.
class CopyPasteStatistics : public DovizIded::IStatisticsEventHandler
{
public:
    // Both kinds of event go into one list in order of arrival, so a test can count them without
    // caring which call the document used.
    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.emplace_back(name, parameters);
    }
    void TrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        events.emplace_back(name, parameters);
    }
    void ResetCache() override {}

    std::vector<std::pair<std::string, DovizIded::ParamListString>> events;
};

// Talks to the actions over the bus the way the tools and the document owner do.
class CopyPasteBusPeer : public QObject
{
    Q_OBJECT

public:
    CopyPasteBusPeer()
    {
        namespace Int = TirvaneInt::IObjectsConnectorID;
        using Util::ObjectsConnector;
        // The peer holds no pointer to the actions. Emitting copyEnable or receiving a trigger
        // works purely through the shared bus names, which is what the bus test wants to prove.
        ObjectsConnector::registerEmitter(Int::EDIT_MENU_ACTION_COPY_ENABLE, this,
                                          SIGNAL(copyEnable(MenuActionType)));
        ObjectsConnector::registerReceiver(Int::EDIT_MENU_ACTION_TRIGGERED, this,
                                           SLOT(OnTriggered(MenuActionType)));
        ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::OPEN_FILE_IMAGE_PASTE, this,
                                           SLOT(OnOpen(QPixmap)));
    }

    std::vector<MenuActionType> triggered;
    std::vector<QSize> opened;

signals:
    void copyEnable(MenuActionType mask);

public slots:
    void OnTriggered(MenuActionType type) { triggered.push_back(type); }
    void OnOpen(const QPixmap& image) { opened.push_back(image.size()); }
};

// The sides differ from each other and from the 64 by 48 document, so a size of 6 by 4 is enough
// to recognise this picture where it arrives.
QImage CopyPasteTestImage()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(20, 90, 160));
    return image;
}

class CopyPasteActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Zelbor::Testing::StartRuntime();
        // Emptied before the actions are built, so that Paste starts disabled whatever an earlier
        // test left behind.
        QApplication::clipboard()->clear();
        m_actions = std::make_unique<CopyPasteActions>(&m_parent, &m_window);
    }
    void TearDown() override
    {
        // The actions go before the clipboard is cleared, so they no longer react to that change,
        // and before the parent and the window they were given.
        m_actions.reset();
        QApplication::clipboard()->clear();
    }

    QAction* Action(MenuActionType type) const { return m_window.GetAction(type); }
    // The order is Cut, Copy, Remove, and the expected vectors below rely on it. Paste is left out
    // because it follows the clipboard, not the selection mask.
    std::vector<bool> SelectionStates() const
    {
        return {Action(Cut)->isEnabled(), Action(Copy)->isEnabled(), Action(Remove)->isEnabled()};
    }
    // Gives the actions a real document. The settings are pointed at the temporary folder before
    // the provider is created, and the provider must exist before the document that is made from
    // it.
    void OpenDocument()
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(Zelbor::Testing::UseDocumentSettings(m_folder.path()));
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, &m_statistics, false);
        QPixmap picture(64, 48);
        picture.fill(Qt::gray);
        m_document = WorkspaceController::Create(*m_provider, picture, DovizIded::ImageSourcePaste);
        ASSERT_TRUE(m_document);
        m_actions->SetWorkspaceController(m_document);
    }
    void CloseDocument()
    {
        // The actions let go of the document first, which also makes them look at the clipboard
        // again; then the fixture drops its own reference.
        m_actions->SetWorkspaceController({});
        m_document.reset();
    }

    QWidget m_parent;
    Tirvane::Testing::WorkspaceWindowDouble m_window;
    std::unique_ptr<CopyPasteActions> m_actions;
    QTemporaryDir m_folder;
    CopyPasteStatistics m_statistics;
    // Declared before m_document so that it is destroyed after it, as the document was created
    // from this provider.
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<IWorkspaceController> m_document;
};

TEST_F(CopyPasteActionsTest, ActionsStartDisabledAndRegisteredInTableOrder)
{
    struct Row
    {
        MenuActionType type;
        const char* tag;
        const char* objectName;
    };
    const std::vector<Row> rows = {{Cut, "cut", "MenuActionCut"},
                                   {Copy, "copy", "MenuActionCopy"},
                                   {Paste, "paste", "MenuActionPaste"},
                                   {Remove, "delete", "MenuActionRemove"}};
    // An ASSERT, since the loop below indexes the window's list by the row number.
    ASSERT_EQ(m_window.actions.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].tag);
        const auto& [type, action] = m_window.actions[i];
        EXPECT_EQ(type, rows[i].type);
        EXPECT_FALSE(action->isEnabled());
        EXPECT_EQ(action->property("hotkeyTag").toString(), rows[i].tag);
        EXPECT_EQ(action->property("hotkeyContextTag").toString(), App::HotkeyContext::CONTEXT_APPLICATION);
        EXPECT_EQ(action->objectName(), rows[i].objectName);
        // The parent widget both owns the action and has it in its action list. Qt needs the
        // second for a shortcut to work in that widget; ownership alone does not do it.
        EXPECT_EQ(action->parent(), &m_parent);
        EXPECT_TRUE(m_parent.actions().contains(action));
    }
    // The constructor also registers the object with the window as a workspace user, exactly once.
    EXPECT_EQ(m_window.users, std::vector<IWorkspaceUser*>{m_actions.get()});
    // The object is itself a widget placed in the parent, and it must not show up there.
    EXPECT_TRUE(m_actions->isHidden());
}

TEST_F(CopyPasteActionsTest, PasteFollowsClipboardKindAndDocument)
{
    QAction* paste = Action(Paste);
    // No call is made on the actions here: they have to notice the clipboard change on their own.
    QApplication::clipboard()->setImage(CopyPasteTestImage());
    EXPECT_TRUE(paste->isEnabled());
    QApplication::clipboard()->clear();
    EXPECT_FALSE(paste->isEnabled());

    struct Row
    {
        RudidUtil::ClipboardDataType kind;
        bool withoutDocument;
        bool withDocument;
    };
    // An image can be pasted with or without a document, as it can be opened as a new one. Scene
    // items need a document to go into.
    const std::vector<Row> rows = {{RudidUtil::ClipboardNoData, false, false},
                                   {RudidUtil::ClipboardImage, true, true},
                                   {RudidUtil::ClipboardSceneItems, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // Reports a kind directly and leaves the real clipboard as it is, so the rows test the
        // rule alone.
        m_actions->ClipboardHasData(row.kind);
        EXPECT_EQ(paste->isEnabled(), row.withoutDocument);
    }
    OpenDocument();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        m_actions->ClipboardHasData(row.kind);
        EXPECT_EQ(paste->isEnabled(), row.withDocument);
    }
    // Closing the document checks the clipboard again: scene items can no longer be pasted.
    m_actions->OnCopySceneItemsToClipboard("items");
    EXPECT_TRUE(paste->isEnabled());
    CloseDocument();
    EXPECT_FALSE(paste->isEnabled());
}

TEST_F(CopyPasteActionsTest, MasksDriveCutCopyAndDelete)
{
    // Joining two flags gives an int, hence the conversion back to MenuActionType.
    m_actions->OnCopyEnable(MenuActionType(Copy | Cut));
    EXPECT_EQ(SelectionStates(), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(Action(Paste)->isEnabled());

    std::vector<MenuActionType> triggered;
    QObject::connect(m_actions.get(), &CopyPasteActions::editMenuActionTriggered,
                     [&](MenuActionType type) { triggered.push_back(type); });
    for (MenuActionType type : {Cut, Copy, Remove})
        Action(type)->trigger();
    EXPECT_EQ(triggered, (std::vector<MenuActionType>{Cut, Copy, Remove}));

    struct Row
    {
        int copyMask;
        std::vector<bool> whileOpen;
    };
    // While the context menu is open, an entry is enabled if it is in both the tools' mask and the
    // mask of the clicked area, here Copy. Copy and Cut leave Copy; Cut and Remove have nothing in
    // common with it, so all three go off.
    const std::vector<Row> rows = {{Copy | Cut, {false, true, false}}, {Cut | Remove, {false, false, false}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.copyMask);
        QMenu context;
        m_actions->EditContextMenuSetup(&context);
        m_actions->OnCopyEnable(MenuActionType(row.copyMask));
        m_actions->OnSelectedAreaClickedInside(Copy);
        // Emitting the menu's signals by hand runs the handlers without opening a window.
        emit context.aboutToShow();
        EXPECT_EQ(SelectionStates(), row.whileOpen);
        emit context.aboutToHide();
        // Closing the menu lifts the restriction from the clicked area, and the states match the
        // full copy mask again.
        EXPECT_EQ(SelectionStates(), (std::vector<bool>{(row.copyMask & Cut) != 0, (row.copyMask & Copy) != 0,
                                                        (row.copyMask & Remove) != 0}));
    }
}

TEST_F(CopyPasteActionsTest, OpeningOneMenuHidesTheOther)
{
    QMenu main;
    QMenu context;
    m_actions->EditMainMenuSetup(&main);
    m_actions->EditContextMenuSetup(&context);
    EXPECT_EQ(main.actions().size(), 4);
    // popup() returns at once, unlike exec(), so the second menu can be opened while the first is
    // still showing.
    main.popup(QPoint(0, 0));
    ASSERT_TRUE(main.isVisible());
    context.popup(QPoint(10, 10));
    EXPECT_FALSE(main.isVisible());
    context.hide();
}

TEST_F(CopyPasteActionsTest, PasteWithoutDocumentOpensTheImageWhereverItIsAsked)
{
    QSignalSpy opened(m_actions.get(), &CopyPasteActions::openImage);
    QSignalSpy clicks(m_actions.get(), &CopyPasteActions::emulateUserClick);
    QApplication::clipboard()->setImage(CopyPasteTestImage());
    Action(Paste)->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].value<QPixmap>().size(), QSize(6, 4));
    // With no document there is no tool to switch to, so the picture is passed on without an
    // emulated click.
    EXPECT_TRUE(clicks.isEmpty());

    // A null picture is dropped: the count stays at the 1 from the paste above.
    m_actions->SetImage(QPixmap());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(CopyPasteActionsTest, PastedSceneItemsGoToTheMenuPositionOrTheCentre)
{
    std::vector<std::pair<std::string, QPointF>> pasted;
    QObject::connect(m_actions.get(), &CopyPasteActions::pasteSceneItems,
                     [&](const std::string& items, const QPointF& at) { pasted.emplace_back(items, at); });
    QMenu main;
    QMenu context;
    m_actions->EditMainMenuSetup(&main);
    m_actions->EditContextMenuSetup(&context);
    m_actions->OnCopySceneItemsToClipboard("scene items");

    // No menu position has been set yet, so this paste falls back to the centre, (0.5, 0.5).
    // Positions are fractions of the area rather than pixels.
    Action(Paste)->trigger();
    // The position travels as a property on the context menu and is read when Paste is triggered,
    // so setting it after the menu setup still takes effect.
    context.setProperty(PropertyConstants::MENU_POSITION, QPointF(0.25, 0.75));
    Action(Paste)->trigger();
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_EQ(pasted[0].first, "scene items");
    EXPECT_EQ(pasted[0].second, QPointF(0.5, 0.5));
    EXPECT_EQ(pasted[1].second, QPointF(0.25, 0.75));
}

TEST_F(CopyPasteActionsTest, ImagePasteWaitsForTheCopyPasteTool)
{
    OpenDocument();
    auto& tools = static_cast<DovizIded::IToolsId&>(*m_document->GetTirvaneDrawer());
    // Starts on another tool, so that the paste first has to ask for a switch.
    tools.SetCurrentTool(DovizIded::IToolsId::Crop);
    QSignalSpy pasted(m_actions.get(), &CopyPasteActions::pasteImage);
    QSignalSpy opened(m_actions.get(), &CopyPasteActions::openImage);
    std::vector<std::pair<int, int>> clicks;
    bool switchAccepted = false;
    // Plays the part of the tool bar. The lambda runs inside the emit, so when switchAccepted is
    // set the tool has already changed by the time the actions continue. While it is false the
    // request is noted and the tool stays as it was.
    QObject::connect(m_actions.get(), &CopyPasteActions::emulateUserClick, [&](int tool, int reason) {
        clicks.emplace_back(tool, reason);
        if (switchAccepted)
            tools.SetCurrentTool(DovizIded::IToolsId::Value(tool));
    });
    QApplication::clipboard()->setImage(CopyPasteTestImage());
    // Drops whatever opening the document and choosing the tool may have reported, so the counts
    // below belong to the pastes.
    m_statistics.events.clear();

    Action(Paste)->trigger();
    // The switch was refused, so the picture is not pasted and no paste is reported in the
    // statistics.
    EXPECT_TRUE(pasted.isEmpty());
    EXPECT_TRUE(m_statistics.events.empty());

    switchAccepted = true;
    QMenu context;
    m_actions->EditContextMenuSetup(&context);
    context.setProperty(PropertyConstants::MENU_POSITION, QPointF(0.25, 0.75));
    Action(Paste)->trigger();
    // Both attempts ask for the same tool with the same reason; the refusal does not stop the
    // second from asking again.
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{5, 2}, {5, 2}}));
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted[0][0].value<QPixmap>().size(), QSize(6, 4));
    EXPECT_EQ(pasted[0][1].toPointF(), QPointF(0.25, 0.75));
    // With a document open the picture goes into it and is not opened as a new one.
    EXPECT_TRUE(opened.isEmpty());
    using Stats = DovizIded::IStatisticsEventHandler;
    // One event for two attempts: it is reported when the picture is really handed over.
    ASSERT_EQ(m_statistics.events.size(), 1u);
    EXPECT_EQ(m_statistics.events[0].first, Stats::NAME_COPYPASTE_APPLIED);
    EXPECT_EQ(
        m_statistics.events[0].second,
        (DovizIded::ParamListString{{Stats::KEY_ACTION_NAME, Stats::VAL_COPYPASTE_ACTION_NAME_PASTE_BUF}}));
    CloseDocument();
}

TEST_F(CopyPasteActionsTest, ToolsAndDocumentOwnerReachTheActionsOverTheBus)
{
    CopyPasteBusPeer peer;
    // The mask arrives over the bus and has the same effect as calling OnCopyEnable.
    emit peer.copyEnable(Remove);
    EXPECT_EQ(SelectionStates(), (std::vector<bool>{false, false, true}));
    Action(Remove)->trigger();
    EXPECT_EQ(peer.triggered, std::vector<MenuActionType>{Remove});

    QApplication::clipboard()->setImage(CopyPasteTestImage());
    Action(Paste)->trigger();
    EXPECT_EQ(peer.opened, std::vector<QSize>{QSize(6, 4)});
}

TEST_F(CopyPasteActionsTest, LanguageChangeTranslatesTheTextsAgain)
{
    // Overwrites the texts first, so that the expected ones can come only from the handling of the
    // event.
    for (const auto& [type, action] : m_window.actions)
        action->setText(QStringLiteral("stale"));
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(m_actions.get(), &change);
    std::vector<QString> texts;
    for (const auto& [type, action] : m_window.actions)
        texts.push_back(action->text());
    // Same order as the registration table. The action of type Remove reads "Delete".
    EXPECT_EQ(texts, (std::vector<QString>{"Cut", "Copy", "Paste", "Delete"}));
}

TEST_F(CopyPasteActionsTest, ActionsThatAreGoneAreSkipped)
{
    // Fetched before the window's list is emptied below, so the later checks need no lookup.
    QAction* cut = Action(Cut);
    // Deletes an action behind the object's back. The menu setup then adds the remaining 3 of 4,
    // and a mask that still names Copy must not reach the deleted one.
    delete Action(Copy);
    m_window.actions.clear();
    QMenu main;
    m_actions->EditMainMenuSetup(&main);
    EXPECT_EQ(main.actions().size(), 3);
    m_actions->OnCopyEnable(MenuActionType(Copy | Cut));
    EXPECT_TRUE(cut->isEnabled());
    m_actions->ClipboardHasData(RudidUtil::ClipboardImage);
    {
        // This menu is destroyed at the end of the block while it is still the registered context
        // menu. Opening the main menu normally hides the other, so the next signal shows that a
        // vanished menu is passed over.
        QMenu gone;
        m_actions->EditContextMenuSetup(&gone);
    }
    emit main.aboutToShow();
    EXPECT_TRUE(cut->isEnabled());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "CopyPasteActionsTest.moc"
