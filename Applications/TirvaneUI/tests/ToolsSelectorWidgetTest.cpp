/*
 * Tests the tool bar in three stages: how buttons are ordered, placed and saved, how the More
 * widget moves buttons between the row and its drop-down as the width changes, and how a tool
 * switch runs through the bar, the panels and the document. The first stage uses a bar alone and
 * the second a plain row of buttons of known width, so that the expected results can be
 * calculated. The third adds a real document and a recorder whose log shows the order of the
 * steps. Process-wide state and the saved order are cleared around the bar tests, because they
 * would carry over from one bar to the next.
 */
#include "BusRecorder.h"
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/MoreButtonsWidget.h>
#include <TirvaneUI/UI/ToolSelectorButton.h>
#include <TirvaneUI/UI/Tools/ToolsWidget.h>
#include <TirvaneUI/UI/ToolsSelectorRequestManager.h>
#include <TirvaneUI/UI/ToolsSelectorWidget.h>

#include <TirvaneUtil/UI/ToolButtonWithMenu.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceControllerProvider.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Settings/ImageSource.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// The preference holding the order of the buttons as pairs of object name and position joined by
// semicolons, such as ATabButton,0;BTabButton,1.
const std::string ORDER_KEY = "Zelbor::Tirvane::ToolsSelectorWidget_SERIALIZE_BTNS_ORDERValue";

App::Application& Application()
{
    return *qobject_cast<App::Application*>(QCoreApplication::instance());
}

App::ISettingsManager& Preferences()
{
    return *Application().GetSettingsManager();
}

// Fills in just the tool id and leaves the rest of the event at its defaults.
DovizIded::IDrawerEventHandler::DrawerEventToolIdChange ToolIdChange(int id)
{
    DovizIded::IDrawerEventHandler::DrawerEventToolIdChange event;
    event.toolId = id;
    return event;
}

// Opens the drawer hook to the tests.
class ToolBar : public ToolsSelectorWidget
{
public:
    using ToolsSelectorWidget::HandleToolIdChangeInternal;
};

// The object names of the centre row, left to right (the More widget left out).
std::vector<std::string> RowNames(ToolsSelectorWidget& bar)
{
    // Reads the layout and not the list of children, because the order in the layout is what the
    // user sees.
    auto* center = bar.findChild<QFrame*>(QStringLiteral("centerContainer"));
    std::vector<std::string> names;
    for (int index = 0; index < center->layout()->count(); ++index) {
        QWidget* widget = center->layout()->itemAt(index)->widget();
        if (qobject_cast<ToolSelectorButton*>(widget))
            names.push_back(widget->objectName().toStdString());
    }
    return names;
}

class ToolsSelectorWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared at the start as well as at the end: a bar that is a member of a derived fixture
        // outlives TearDown, so the end of one test alone does not guarantee a fresh start for the
        // next.
        ToolsSelectorWidget::ResetProcessState();
        Preferences().SetString(ORDER_KEY, std::string());
    }
    void TearDown() override
    {
        ToolsSelectorWidget::ResetProcessState();
        Preferences().SetString(ORDER_KEY, std::string());
    }
};

TEST_F(ToolsSelectorWidgetTest, ButtonsArePlacedInTheSavedOrder)
{
    // One saved text, the names in order of registration, and the row expected from them. A button
    // missing from the saved text appears at the index at which it was registered: B, registered
    // second, stands at index 1 both between A and C and, when these are saved the other way
    // round, between C and A.
    struct Case
    {
        const char* saved;
        std::vector<const char*> registered;
        std::vector<std::string> row;
    };
    const Case cases[] = {
        {"", {"A", "B", "C", "D"}, {"ATabButton", "BTabButton", "CTabButton", "DTabButton"}},
        {"ATabButton,0;CTabButton,1",
         {"A", "B", "C", "D"},
         {"ATabButton", "BTabButton", "CTabButton", "DTabButton"}},
        {"CTabButton,0;ATabButton,1", {"A", "B", "C"}, {"CTabButton", "BTabButton", "ATabButton"}},
        // A position that is not a number reads 0.
        {"BTabButton,first;ATabButton,1", {"A", "B", "C"}, {"BTabButton", "ATabButton", "CTabButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // SetUp runs once for the whole test, so the loop has to forget the previous case itself.
        ToolsSelectorWidget::ResetProcessState();
        Preferences().SetString(ORDER_KEY, c.saved);
        ToolsSelectorWidget bar;
        // QSignalSpy stores signal arguments as variants, which for an enum requires a registered
        // type. This has to be done before the spy is created.
        qRegisterMetaType<DovizIded::IToolsId::Value>("DovizIded::IToolsId::Value");
        // The signal is sent while the buttons are placed, so the spy must be listening before
        // that call.
        QSignalSpy defaults(&bar, &ToolsSelectorWidget::changeTabDefault);
        int id = 0;
        for (const char* name : c.registered)
            bar.RegisterPluginButton(QString::fromLatin1(name), DovizIded::IToolsId::Value(id++),
                                     AlignCenter);
        bar.PlacePluginButons();
        EXPECT_EQ(RowNames(bar), c.row);

        // The first button of the row is checked and proposed as the default panel, once.
        ASSERT_EQ(defaults.count(), 1);
        QAbstractButton* first = bar.ButtonGroup().checkedButton();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->objectName().toStdString(), c.row.front());
        // The button group uses the tool ids. With C saved first, C is checked, and the proposed
        // id is 2 because it was registered third.
        EXPECT_EQ(defaults.front().at(0).toInt(), bar.ButtonGroup().id(first));
        EXPECT_TRUE(defaults.front().at(1).toBool());
    }
}

TEST_F(ToolsSelectorWidgetTest, TheSixteenthCentreToolGoesIntoTheMoreDropDown)
{
    ToolsSelectorWidget bar;
    // The ids run from 0 to 15. Fifteen buttons stay in the row, and the last one registered,
    // tool15, is the one that goes into the drop-down.
    for (int id = 0; id < 16; ++id)
        bar.RegisterPluginButton(QStringLiteral("tool%1").arg(id), DovizIded::IToolsId::Value(id),
                                 AlignCenter);
    // A button aligned to the right goes into its own container, so it does not take one of the
    // fifteen places in the centre and cannot be dragged.
    bar.RegisterPluginButton(QStringLiteral("side"), DovizIded::IToolsId::Value(40), AlignRight);
    bar.PlacePluginButons();

    EXPECT_EQ(RowNames(bar).size(), 15u);
    ASSERT_EQ(bar.MoreButtons()->ButtonsInMenu().size(), 1u);
    EXPECT_EQ(bar.MoreButtons()->ButtonsInMenu().front()->objectName(), QStringLiteral("tool15TabButton"));
    auto* more = bar.findChild<QWidget*>(QStringLiteral("moreInstrumentsButton"));
    ASSERT_NE(more, nullptr);
    // The bar is never shown here, so isVisible() would be false in any case. isHidden() tells
    // whether the button itself was hidden.
    EXPECT_FALSE(more->isHidden());
    auto* side = bar.findChild<ToolSelectorButton*>(QStringLiteral("sideTabButton"));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->parentWidget()->objectName(), QStringLiteral("rightContainer"));
    EXPECT_FALSE(side->IsDraggable());
}

TEST_F(ToolsSelectorWidgetTest, ButtonsAreNamedAfterTheirToolAndCountTheirTextLines)
{
    ToolsSelectorWidget bar;
    bar.RegisterPluginButton(QStringLiteral("crop"), DovizIded::IToolsId::Crop, AlignCenter);
    // The line break is kept in the object name, so the lookup below has to contain it as well.
    // One break makes two text lines.
    bar.RegisterPluginButton(QStringLiteral("object\nremove"), DovizIded::IToolsId::ObjectRemove,
                             AlignCenter);
    auto* crop = bar.findChild<ToolSelectorButton*>(QStringLiteral("cropTabButton"));
    auto* remove = bar.findChild<ToolSelectorButton*>(QStringLiteral("object\nremoveTabButton"));
    ASSERT_TRUE(crop && remove);
    EXPECT_EQ(crop->property("textLines").toInt(), 1);
    EXPECT_EQ(remove->property("textLines").toInt(), 2);
    EXPECT_EQ(crop->toolTip(), QStringLiteral("crop"));
    EXPECT_TRUE(crop->IsDraggable());
}

TEST_F(ToolsSelectorWidgetTest, TheOrderIsSavedRowFirstThenTheDropDown)
{
    {
        ToolsSelectorWidget bar;
        // The number of buttons registered so far serves as the next id, giving 0, 1 and 2.
        for (const char* name : {"A", "B", "C"})
            bar.RegisterPluginButton(QString::fromLatin1(name),
                                     DovizIded::IToolsId::Value(bar.ButtonGroup().buttons().size()),
                                     AlignCenter);
        bar.PlacePluginButons();
        auto* c = bar.findChild<ToolSelectorButton*>(QStringLiteral("CTabButton"));
        // C is moved by hand, first out of the row's layout and then into the drop-down, to get a
        // button in each place without depending on widths.
        bar.findChild<QFrame*>(QStringLiteral("centerContainer"))->layout()->removeWidget(c);
        bar.MoreButtons()->AddButton(QPointer<QAbstractButton>(c));
    }
    // Read after the block has ended, when the bar is gone. The numbering does not start again for
    // the drop-down: A and B take 0 and 1, and C from the menu continues with 2.
    EXPECT_EQ(Preferences().GetString(ORDER_KEY, std::string()), "ATabButton,0;BTabButton,1;CTabButton,2");
}

// --- The More overflow ---

class MoreButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No margins and no spacing, so the width of the row is exactly the sum of its buttons and
        // the cases below can count in steps of 50.
        auto* layout = new QHBoxLayout(&m_row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const char* name : {"R1", "R2"})
            layout->addWidget(Button(name));
        m_more = new MoreButtonsWidget(&m_row);
        layout->addWidget(m_more);
    }

    QToolButton* Button(const char* name)
    {
        // The button becomes a child of the row but is not put into its layout; the caller decides
        // whether it goes there or into the drop-down. It is checkable because checked buttons are
        // treated differently when space runs out.
        auto* button = new QToolButton(&m_row);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(50, 30);
        button->setCheckable(true);
        return button;
    }

    std::vector<std::string> Row() const
    {
        std::vector<std::string> names;
        for (int index = 0; index < m_row.layout()->count(); ++index) {
            QWidget* widget = m_row.layout()->itemAt(index)->widget();
            // The More widget sits in the same layout as the buttons and is left out by comparing
            // pointers.
            if (widget != m_more)
                names.push_back(widget->objectName().toStdString());
        }
        return names;
    }

    std::vector<std::string> Menu() const
    {
        std::vector<std::string> names;
        for (const auto& button : m_more->ButtonsInMenu())
            names.push_back(button->objectName().toStdString());
        return names;
    }

    bool MoreVisible() const
    {
        // True only while m_row is shown, so a test has to show the row before it asks.
        return m_more->findChild<QWidget*>(QStringLiteral("moreInstrumentsButton"))->isVisible();
    }

    // Parent of the buttons and of the More widget, which are destroyed with it; m_more is a plain
    // pointer for that reason.
    QWidget m_row;
    MoreButtonsWidget* m_more = nullptr;
};

TEST_F(MoreButtonsTest, WideningBringsButtonsInAndNarrowingSendsThemBackSkippingTheChecked)
{
    m_row.show();
    EXPECT_FALSE(MoreVisible());
    // With an empty drop-down the adjusted width is 25. As soon as it holds a button, the adjusted
    // geometry is the widget's own, as checked below.
    EXPECT_EQ(m_more->GetAdjustedGeometry().width(), 25);

    m_more->AddButton(QPointer<QAbstractButton>(Button("D1")));
    m_more->AddButton(QPointer<QAbstractButton>(Button("D2")));
    EXPECT_TRUE(MoreVisible());
    EXPECT_EQ(m_more->GetAdjustedGeometry(), m_more->geometry());

    // The tail (R2, 50 wide) leaves 70 of 120: D1 comes in, D2 no longer fits.
    m_more->UpdateSize(120);
    EXPECT_EQ(Row(), (std::vector<std::string>{"R1", "R2", "D1"}));
    EXPECT_EQ(Menu(), (std::vector<std::string>{"D2"}));
    m_more->UpdateSize(200);
    EXPECT_EQ(Row(), (std::vector<std::string>{"R1", "R2", "D1", "D2"}));
    EXPECT_TRUE(Menu().empty());
    // Bringing in the last button empties the drop-down, and the More button disappears with it.
    EXPECT_FALSE(MoreVisible());

    // Narrowing: D2 goes back first; D1 is checked and stays, R2 goes instead; the tail never shrinks
    // below one button.
    m_row.findChild<QToolButton*>(QStringLiteral("D1"))->setChecked(true);
    m_more->UpdateSize(10);
    EXPECT_EQ(Row(), (std::vector<std::string>{"R1", "D1"}));
    // R2 leaves the row after D2 but stands in front of it, so the drop-down lists the buttons in
    // the order they had in the row.
    EXPECT_EQ(Menu(), (std::vector<std::string>{"R2", "D2"}));
    EXPECT_TRUE(MoreVisible());
}

// However many buttons the row may hold, a narrow window sends the ones that do not fit to the drop-down
// (the More button's own width counted) and a wider one brings them back in their order.
TEST_F(MoreButtonsTest, TheRowKeepsWithinTheWidthItIsGiven)
{
    m_more->AddButton(QPointer<QAbstractButton>(Button("D1")));
    m_row.show();
    const int more = 40;
    // A fixed width for the More button makes the limits exact: it takes 40 whenever the drop-down
    // is not empty.
    m_more->MoreButton()->setFixedWidth(more);
    m_more->FitInto(1000);
    ASSERT_EQ(Row(), (std::vector<std::string>{"R1", "R2", "D1"}));

    // The width offered, whether R1 is checked, and where the buttons must then be. The cases run
    // one after another on the same row, so each starts from the result of the one before.
    struct Case
    {
        int available;
        bool r1Checked;
        std::vector<std::string> row;
        std::vector<std::string> menu;
    };
    // Three buttons need 150 and no More button. At 149 one has to go, the More button then takes
    // 40, and the remaining 109 hold two. Two buttons with More fit exactly into 140, while 139
    // leaves 99 and so room for one. At 10 nothing fits: a checked R1 stays all the same, an
    // unchecked one goes too. The last two cases widen the row again and bring the buttons back in
    // their old order.
    const Case cases[] = {
        {150, false, {"R1", "R2", "D1"}, {}},      {149, false, {"R1", "R2"}, {"D1"}},
        {100 + more, false, {"R1", "R2"}, {"D1"}}, {99 + more, false, {"R1"}, {"R2", "D1"}},
        {10, true, {"R1"}, {"R2", "D1"}},          {10, false, {}, {"R1", "R2", "D1"}},
        {100 + more, false, {"R1", "R2"}, {"D1"}}, {150, false, {"R1", "R2", "D1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available);
        // Set before fitting, because the check state decides whether R1 may be sent away.
        m_row.findChild<QToolButton*>(QStringLiteral("R1"))->setChecked(c.r1Checked);
        m_more->FitInto(c.available);
        EXPECT_EQ(Row(), c.row);
        EXPECT_EQ(Menu(), c.menu);
        EXPECT_EQ(MoreVisible(), !c.menu.empty());
    }
}

// A swap with the drop-down keeps the width FitInto was given: a wider button coming in sends another out.
TEST_F(MoreButtonsTest, ASwapThatWidensTheRowSendsAnotherButtonOut)
{
    auto* wide = Button("W");
    wide->setFixedSize(90, 30);
    m_more->AddButton(QPointer<QAbstractButton>(wide));
    m_row.show();
    const int more = 40;
    m_more->MoreButton()->setFixedWidth(more);
    // 140 holds R1, R2 and the More button exactly, so W with its 90 stays in the drop-down.
    m_more->FitInto(100 + more);
    ASSERT_EQ(Row(), (std::vector<std::string>{"R1", "R2"}));

    // A click checks the tool's button before it comes into the row.
    wide->setChecked(true);
    // W first takes the place of R2, which makes 50 + 90 + 40 = 180 and exceeds the 140 given
    // earlier. R1 is therefore sent out as well, and W alone with the More button needs 130. W
    // itself cannot be chosen, as it is checked.
    m_more->OnButtonClicked(QPointer<QAbstractButton>(wide));
    EXPECT_EQ(Row(), (std::vector<std::string>{"W"}));
    EXPECT_EQ(Menu(), (std::vector<std::string>{"R1", "R2"}));
}

TEST_F(MoreButtonsTest, AToolOfTheDropDownSwapsWithTheLastUncheckedRowButton)
{
    auto* d1 = Button("D1");
    m_more->AddButton(QPointer<QAbstractButton>(d1));
    m_row.show();

    // R1 is already in the row and not in the drop-down, so there is nothing to exchange: the call
    // returns false and the row stays as it is.
    EXPECT_FALSE(m_more->MoveButtonTo(QPointer<QAbstractButton>(m_row.findChild<QToolButton*>("R1")), {}));
    EXPECT_EQ(Row(), (std::vector<std::string>{"R1", "R2"}));

    m_row.findChild<QToolButton*>(QStringLiteral("R2"))->setChecked(true);
    // R2 is last in the row but checked, so R1 before it is the one to leave. D1 is added at the
    // end and does not take the place R1 had, which gives R2, D1.
    m_more->OnButtonClicked(QPointer<QAbstractButton>(d1));
    EXPECT_EQ(Row(), (std::vector<std::string>{"R2", "D1"}));
    EXPECT_EQ(Menu(), (std::vector<std::string>{"R1"}));
    EXPECT_TRUE(d1->isVisible());
}

// --- Switching tools ---

// A tool bar, the panel stack and an open document, wired as the editing window wires them.
class ToolSwitchTest : public ToolsSelectorWidgetTest
{
protected:
    // The order matters: the runtime and the document settings must be ready before the document
    // is made, and the bar needs its request manager before placement proposes a default tool. The
    // document is created but not given to the bar, so that a test can first choose the drawer's
    // tool.
    void SetUp() override
    {
        ToolsSelectorWidgetTest::SetUp();
        Testing::StartRuntime();
        ASSERT_TRUE(m_folder.isValid());
        // Documents read the edition's names.
        ASSERT_TRUE(Testing::UseDocumentSettings(m_folder.path()));
        // The ids have gaps, so an id mistaken for a position in the row would show up in the
        // tests.
        for (const auto& [name, id] : {std::pair<const char*, int>{"a", 0}, {"b", 4}, {"c", 9}}) {
            const QString panelName = QStringLiteral("panel_") + QString::fromLatin1(name);
            // The panel is built by the function given here, which runs when the panel is first
            // needed. It captures the name by value because the loop's variable is gone by then.
            m_panels.RegisterRudidPluginItem(
                RudidPluginItem{DovizIded::IToolsId::Value(id), QString::fromLatin1(name), [panelName] {
                                    auto* panel = new QWidget;
                                    panel->setObjectName(panelName);
                                    return panel;
                                }});
            m_bar.RegisterPluginButton(QString::fromLatin1(name), DovizIded::IToolsId::Value(id),
                                       AlignCenter);
        }
        m_bar.SetRequestManager(&m_requests);
        m_bar.PlacePluginButons();
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        QPixmap picture(64, 48);
        picture.fill(Qt::gray);
        m_document = WorkspaceController::Create(*m_provider, picture, DovizIded::ImageSourcePaste);
        ASSERT_TRUE(m_document);
    }
    void TearDown() override
    {
        // Undoes the setup from the far end: the bar lets go of the document, then the document
        // goes before the provider it was created with, and the settings are taken back once no
        // document is left.
        m_bar.SetWorkspaceController({});
        m_document.reset();
        m_provider.reset();
        Testing::ResetDocumentSettings();
        ToolsSelectorWidgetTest::TearDown();
    }

    int DrawerTool() const
    {
        // The current tool is asked from the document's drawer itself, so a test can compare it
        // with what the bar believes.
        return static_cast<DovizIded::IToolsId&>(*m_document->GetTirvaneDrawer()).GetCurrentToolID();
    }
    void SetDrawerTool(int id)
    {
        // Changes the tool in the drawer directly, without a click or a request through the bar.
        static_cast<DovizIded::IToolsId&>(*m_document->GetTirvaneDrawer())
            .SetCurrentTool(DovizIded::IToolsId::Value(id));
    }
    // Looks the button up by tool id, not by its place in the row; an id without a button gives
    // null.
    QAbstractButton* Button(int id) { return m_bar.ButtonGroup().button(id); }

    QTemporaryDir m_folder;
    // Declared before the panels and the bar, so it exists before they do and is destroyed after
    // them; its log therefore covers the setup too.
    BusRecorder m_bus;
    ToolsWidget m_panels;
    ToolsSelectorRequestManager m_requests;
    ToolBar m_bar;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<IWorkspaceController> m_document;
};

TEST_F(ToolSwitchTest, PlacingTheButtonsBuildsOnlyTheDefaultPanel)
{
    // Registration built nothing; placement proposed the first centre tool, whose panel was built and
    // announced once. No tool switch happens before a document arrives.
    EXPECT_EQ(m_bus.log, (std::vector<std::string>{"created panel_a", "activated 0"}));
    EXPECT_EQ(m_bar.CurrentToolId(), -1);
    EXPECT_EQ(m_panels.GetDefaultTabPanelID(), 0);
}

TEST_F(ToolSwitchTest, AnAcceptedClickRunsEveryStepInOrder)
{
    // With no tool named by the drawer, the bar starts the new document with the default tool,
    // which is 0 here.
    SetDrawerTool(-1);
    m_bar.SetWorkspaceController(m_document);
    EXPECT_EQ(m_bar.CurrentToolId(), 0);
    m_bus.log.clear();

    std::vector<int> drawerAtEachStep;
    // Notes the drawer's tool at the moment of each recorded event, which shows where in the
    // sequence the drawer is switched.
    m_bus.onAnyEvent = [&] { drawerAtEachStep.push_back(DrawerTool()); };
    Button(9)->click();
    EXPECT_EQ(m_bus.log, (std::vector<std::string>{"request 9 reason 0", "focus true", "start 9",
                                                   "created panel_c", "activated 9"}));
    // The request and the focus event still see tool 0, and from the start event on it is 9.
    // Listeners that may refuse are thus asked before anything has changed, and the panel is built
    // after the drawer has switched.
    EXPECT_EQ(drawerAtEachStep, (std::vector<int>{0, 0, 9, 9, 9}));
    EXPECT_EQ(m_bar.CurrentToolId(), 9);

    // The current tool's button again: nothing at all.
    m_bus.log.clear();
    Button(9)->click();
    EXPECT_TRUE(m_bus.log.empty());
}

TEST_F(ToolSwitchTest, ARefusalKeepsTheToolAndChecksItsButtonAgain)
{
    m_bar.SetWorkspaceController(m_document);
    const int before = m_bar.CurrentToolId();
    m_bus.log.clear();
    // From here on the recorder turns requests down, so the log must end with the request: no
    // focus, start or panel event follows.
    m_bus.refuse = true;
    Button(4)->click();
    EXPECT_EQ(m_bus.log, (std::vector<std::string>{"request 4 reason 0"}));
    EXPECT_EQ(m_bar.CurrentToolId(), before);
    EXPECT_EQ(DrawerTool(), before);
    // The click had already checked button 4, so the bar has to check the old one again to match
    // the tool that is still active.
    EXPECT_TRUE(Button(before)->isChecked());
}

TEST_F(ToolSwitchTest, RequestsCarryTheReasonOfTheSwitch)
{
    m_bar.SetWorkspaceController(m_document);
    m_bus.log.clear();

    // A request sent over the bus keeps the reason it came with, here 2. A click on a button gives
    // 0, and a switch reported by the drawer gives 3.
    emit m_bus.emulateClick(4, 2);
    Button(9)->click();
    // The drawer reporting no tool or the current one changes nothing; another tool is switched to.
    m_bar.HandleToolIdChangeInternal(ToolIdChange(-1));
    // Tool 9 is current after the click above, so this report asks for no change, just like the
    // one with -1.
    m_bar.HandleToolIdChangeInternal(ToolIdChange(9));
    m_bar.HandleToolIdChangeInternal(ToolIdChange(4));
    Button(0)->click();

    std::vector<std::string> requests;
    for (const std::string& entry : m_bus.log) {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix and drops the other log entries.
        if (entry.rfind("request", 0) == 0)
            requests.push_back(entry);
    }
    // Six triggers lead to four requests, as the reports of -1 and 9 are ignored.
    EXPECT_EQ(requests, (std::vector<std::string>{"request 4 reason 2", "request 9 reason 0",
                                                  "request 4 reason 3", "request 0 reason 0"}));
}

TEST_F(ToolSwitchTest, ANewDocumentNamingAToolShowsItWithoutARequest)
{
    // Chosen before the bar knows the document, so the bar meets a document that already names a
    // tool.
    SetDrawerTool(4);
    m_bus.log.clear();
    m_bar.SetWorkspaceController(m_document);
    // Compared with a click, the request and focus entries are missing: the document has already
    // settled on the tool, so there is nothing to refuse, and the bar just follows with its button
    // and panel.
    EXPECT_EQ(m_bus.log, (std::vector<std::string>{"start 4", "created panel_b", "activated 4"}));
    EXPECT_TRUE(Button(4)->isChecked());
    EXPECT_EQ(m_bar.CurrentToolId(), 4);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
