// The background-removal panel as it is built and wired: its first page, the brush caption, the lasso
// buttons and the lasso mode, the guarded tab switch, reset selection, the brush-size keys, the tip
// buttons, what it hands the paint-mode registry and the ranges of its sliders; the keyboard way into the
// step-3 sliders, the dimmed background buttons, its bus registrations, the guide behind the help action
// and the tip that a guide shown by itself stands for.
#include <TirvaneBackgroundRemove/IObjectsConnectorID.h>
#include <TirvaneBackgroundRemove/UI/EraseBackgroundToolsWidget.h>
#include <TirvaneBackgroundRemove/UI/GuideWidget.h>
#include <TirvaneBackgroundRemove/UI/TooltipController.h>

#include "../src/UI/Ui_EraseBackgroundToolsWidget.h"
#include "BackgroundRemoveTestSupport.h"

#include <TirvaneUtil/DrawingTools/IBasePaintBrushSettings.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidget.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IScene.h>
#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundErase.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/QuietPaintTool.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QGraphicsView>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

using namespace Testing;

// Keeps what the panel hands over for each mode, and clicks a mode's button to activate it.
class RecordingPaintTool : public Zelbor::Testing::QuietPaintTool
{
public:
    // What one registration handed over. A callback that the chosen Add call does not carry stays
    // empty, so a test can tell a mode without brush settings or painter from one that has them.
    struct Control
    {
        QPointer<QAbstractButton> button;
        BrushSettingsFactory settings;
        PainterConfigurator painter;
    };

    void AddControlToGroup(QPointer<QAbstractButton> button, const std::string& mode) override
    {
        // A mode registered twice replaces its entry here but still adds a second name to the
        // order, so comparing the order list reveals the repetition.
        controls[mode] = {button, nullptr, nullptr};
        order.push_back(mode);
    }
    void AddControlWithSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                       BrushSettingsFactory factory) override
    {
        controls[mode] = {button, factory, nullptr};
        order.push_back(mode);
    }
    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                              BrushSettingsFactory factory,
                                              PainterConfigurator painter) override
    {
        controls[mode] = {button, factory, painter};
        order.push_back(mode);
    }
    // Differs from the overload above by taking no settings factory. The mode's settings callback
    // therefore stays empty and must not be called.
    void AddControlWithPainterSettingsToGroup(QPointer<QAbstractButton> button, const std::string& mode,
                                              PainterConfigurator painter) override
    {
        controls[mode] = {button, nullptr, painter};
        order.push_back(mode);
    }
    // Goes through the button, so the panel's own click handlers run as they would for a user. A
    // mode that was not registered makes at() throw std::out_of_range, and a disabled button
    // ignores the click.
    void ActivateMode(const std::string& mode) override { controls.at(mode).button->click(); }

    // Sorted by mode name, which loses the sequence of the calls; that is why the order is kept
    // separately below.
    std::map<std::string, Control> controls;
    std::vector<std::string> order;
};

class LassoProbe : public QObject
{
    Q_OBJECT

public:
    LassoProbe()
    {
        using Util::ObjectsConnector;
        // SLOT and SIGNAL turn the signatures into text, so a mismatch with the declarations below
        // is not caught by the compiler. Keep both in step when changing a parameter.
        ObjectsConnector::registerReceiver(TirvaneLasso::IObjectsConnectorID::MAGNETIC_LASSO_MINUS_ACTIVATED,
                                           this, SLOT(OnMinus(bool)));
        ObjectsConnector::registerReceiver(TirvaneLasso::IObjectsConnectorID::MAGNETIC_LASSO_RESET_ALL, this,
                                           SLOT(OnReset()));
        ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::THROW, this,
                                           SLOT(OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&)));
        // The one registration in the opposite direction: the probe is the sender here, and
        // emitting its signal stands for pressing a brush-size key.
        ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::BRUSH_SIZE_CHANGED, this,
                                          SIGNAL(brushSizeChanged(bool)));
        ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::ADD_HELP_ACTION, this,
                                           SLOT(OnAddHelp(QAction*)));
        ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::REMOVE_HELP_ACTION, this,
                                           SLOT(OnRemoveHelp(QAction*)));
    }
    // Messages in order of arrival. Tests clear it just before the step they examine, because
    // setup steps such as a tab switch may have added entries.
    std::vector<std::string> heard;

signals:
    void brushSizeChanged(bool larger);

public slots:
    void OnMinus(bool minus) { heard.push_back(minus ? "minus" : "plus"); }
    void OnReset() { heard.push_back("reset lasso"); }
    void OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&) { heard.push_back("throw"); }
    // A tip button's first binding reports the action it had before: none.
    void OnAddHelp(QAction* action)
    {
        if (action)
            heard.push_back("add " + action->text().toStdString());
    }
    void OnRemoveHelp(QAction* action)
    {
        // A null action leaves no entry, so a test that compares the whole list sees just the real
        // menu changes.
        if (action)
            heard.push_back("remove " + action->text().toStdString());
    }
};

// Builds a fresh panel against the recording registry for each test. The panel stays hidden at
// first; tests that check isVisible() or need focus call show() themselves, because a child of a
// hidden window does not count as visible.
class EraseBackgroundToolsWidgetTest : public ::testing::Test
{
protected:
    EraseBackgroundToolsWidgetTest() : panel(registry) { panel.resize(400, 700); }

    Ui_EraseBackgroundToolsWidget& Ui() { return panel.Ui(); }
    // Answers the next modal box with the button of that role.
    void AnswerNextBox(QMessageBox::StandardButton answer)
    {
        // Call this before the step that opens the box. A modal box blocks its caller until it is
        // answered, so the answer has to be queued beforehand; the zero timer then fires inside
        // the box's own event loop.
        QTimer::singleShot(0, [answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // ASSERT leaves just this lambda, not the test. If no modal box is open, the failure
            // is recorded and the test body goes on.
            ASSERT_NE(box, nullptr);
            // The texts are copied before the click, since the box may no longer exist when the
            // test compares them. The box needs an Ok button, because its caption is read here
            // without a null check.
            boxTexts = QStringList{box->windowTitle(), box->text(), box->button(QMessageBox::Ok)->text()};
            boxButtons.clear();
            // Hidden buttons are skipped, so the list holds what the user can choose from.
            for (QAbstractButton* button : box->buttons())
                if (!button->isHidden())
                    boxButtons.append(button->text());
            // The answer must be one of the box's standard buttons. The click ends the modal loop
            // and lets the blocked caller continue.
            box->button(answer)->click();
        });
    }
    void ClickTab(int index)
    {
        // Clicks the middle of the tab in the tab bar, the way a user switches, instead of setting
        // the index. The pending events are run before returning, so that queued reactions are
        // finished when the caller checks the tab.
        QTabBar* bar = Ui().selectionTabWidget->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
        QApplication::processEvents();
    }

    // Static, so that the queued lambda can fill it while capturing just the answer. It keeps the
    // texts of the last box that opened, so read it only after a box was expected.
    static QStringList boxTexts;
    // The texts of the buttons the box shows.
    static QStringList boxButtons;
    // Must stay declared before the panel: members are built in declaration order and the panel's
    // constructor receives this registry. Keeping the concrete type here lets tests look at what
    // the panel registered.
    std::shared_ptr<RecordingPaintTool> registry = std::make_shared<RecordingPaintTool>();
    EraseBackgroundToolsWidget panel;
    // Declared after the panel, so it does not hear what the panel sends while being built, and it
    // is destroyed before the panel.
    LassoProbe probe;
};

QStringList EraseBackgroundToolsWidgetTest::boxTexts;
QStringList EraseBackgroundToolsWidgetTest::boxButtons;

TEST_F(EraseBackgroundToolsWidgetTest, ANewPanelShowsTheFirstStepWithTheForegroundBrush)
{
    // Needed for the isVisible() checks below, which would all be false in a hidden panel.
    panel.show();
    EXPECT_EQ(Ui().stackedWidget->currentIndex(), 0);
    EXPECT_EQ(Ui().captionLabel->text(), QStringLiteral("1. Select the object"));
    EXPECT_EQ(Ui().selectionTabWidget->currentIndex(), 0);
    EXPECT_TRUE(Ui().brushForegroundButton->isChecked());
    EXPECT_TRUE(Ui().lassoPlusButton->isChecked());
    EXPECT_FALSE(Ui().resetSelectionButton->isEnabled());
    EXPECT_FALSE(Ui().backButton->isVisible());
    EXPECT_TRUE(Ui().autoSegmentationFrame->isVisible());
    // The first step comes last because the panel already stands on page 0. Setting the same index
    // first would change nothing; coming back from page 2 proves that the caption, the
    // segmentation frame and the back button return to their first state.
    const std::vector<std::pair<int, const char*>> pages = {
        {1, "2. Adjust edges"}, {2, "3. Remove background"}, {0, "1. Select the object"}};
    for (const auto& [page, caption] : pages) {
        Ui().stackedWidget->setCurrentIndex(page);
        EXPECT_EQ(Ui().captionLabel->text(), QString::fromLatin1(caption));
        EXPECT_EQ(Ui().autoSegmentationFrame->isVisible(), page == 0) << page;
        EXPECT_EQ(Ui().backButton->isVisible(), page != 0) << page;
    }
}

TEST_F(EraseBackgroundToolsWidgetTest, TheBrushSliderIsCalledEraseSizeWhileTheEraserIsChecked)
{
    EXPECT_EQ(Ui().brushWidget->accessibleName(), QStringLiteral("Brush Size:"));
    // setChecked changes the state without a click, so this passes only if the name follows the
    // checked state and not the clicked signal.
    Ui().eraseBrushButton->setChecked(true);
    EXPECT_EQ(Ui().brushWidget->accessibleName(), QStringLiteral("Erase Size:"));
    // A language change makes a widget set its texts anew. Sent while the eraser is checked, it
    // shows that the name is chosen again from the current state and does not fall back to "Brush
    // Size:". sendEvent delivers it before returning, so no event loop is needed.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&panel, &change);
    EXPECT_EQ(Ui().brushWidget->accessibleName(), QStringLiteral("Erase Size:"));
    EXPECT_EQ(Ui().captionLabel->text(), QStringLiteral("1. Select the object"));
    Ui().eraseBrushButton->setChecked(false);
    EXPECT_EQ(Ui().brushWidget->accessibleName(), QStringLiteral("Brush Size:"));
    EXPECT_EQ(panel.HelpAction()->text(), QStringLiteral("Show background remove guide"));
}

TEST_F(EraseBackgroundToolsWidgetTest, LassoButtonsActivateTheLassoAndSayPlusOrMinus)
{
    panel.show();
    Ui().selectionTabWidget->setCurrentIndex(1);
    int activations = 0;
    // Counts clicks on the button registered for the lasso mode. Plus and minus are to activate
    // the mode through that button, exactly once per click, as a second activation would show up
    // as 2.
    QObject::connect(registry->controls.at(PaintTools::MAGNETIC_LASSO).button, &QAbstractButton::clicked,
                     [&activations] { ++activations; });
    // Minus comes first because plus is checked in a new panel. In this order each click really
    // changes the chosen button.
    for (const auto& [button, minus] : std::vector<std::pair<QAbstractButton*, bool>>{
             {Ui().lassoMinusButton, true}, {Ui().lassoPlusButton, false}}) {
        probe.heard.clear();
        activations = 0;
        button->click();
        EXPECT_EQ(activations, 1);
        EXPECT_TRUE(button->isChecked()) << "the clicked button stays chosen";
        ASSERT_FALSE(probe.heard.empty());
        // Compares just the last message, since it is the final word on the bus that decides
        // between plus and minus; earlier ones are allowed.
        EXPECT_EQ(probe.heard.back(), minus ? "minus" : "plus");
    }

    // Activated from outside the panel: the Lasso tab opens with plus checked.
    Ui().lassoMinusButton->click();
    // Leaves the lasso with minus chosen and the first tab open, so that both effects of the
    // activation, the tab change and the return to plus, can be seen.
    Ui().selectionTabWidget->setCurrentIndex(0);
    registry->ActivateMode(PaintTools::MAGNETIC_LASSO);
    EXPECT_EQ(Ui().selectionTabWidget->currentIndex(), 1);
    EXPECT_TRUE(Ui().lassoPlusButton->isChecked());
}

TEST_F(EraseBackgroundToolsWidgetTest, SwitchingTabsWithASelectionAsksFirst)
{
    panel.show();
    // Nothing to lose: no question.
    ClickTab(1);
    EXPECT_EQ(Ui().selectionTabWidget->currentIndex(), 1);
    ClickTab(0);
    EXPECT_EQ(Ui().selectionTabWidget->currentIndex(), 0);

    // The enabled reset button is what the panel takes as a sign of an existing selection, so
    // enabling it by hand is enough to bring the question. No document is set in this test.
    Ui().resetSelectionButton->setEnabled(true);
    probe.heard.clear();
    AnswerNextBox(QMessageBox::Cancel);
    ClickTab(1);
    QApplication::processEvents();
    // The third text is the caption of the box's Ok button, which is shown as "Continue".
    EXPECT_EQ(boxTexts,
              (QStringList{"Attention", "Switching the tab will reset the current selection.", "Continue"}));
    // Sorted, so the comparison does not depend on the order in which the box lists its buttons.
    boxButtons.sort();
    EXPECT_EQ(boxButtons, (QStringList{"Cancel", "Continue"})) << "each button once";
    EXPECT_EQ(Ui().selectionTabWidget->currentIndex(), 0) << "Cancel keeps the tab";
    // Without a document a reset ends in a THROW message, as the second half of the test shows. No
    // such message here means that no reset was tried.
    EXPECT_EQ(std::count(probe.heard.begin(), probe.heard.end(), "throw"), 0) << "and the selection";

    // Continue resets the selection first; without a document that is reported, not thrown into Qt.
    AnswerNextBox(QMessageBox::Ok);
    ClickTab(1);
    QApplication::processEvents();
    EXPECT_EQ(Ui().selectionTabWidget->currentIndex(), 1);
    // Exactly one report: the reset ran once, and its failure did not keep the tab from changing.
    EXPECT_EQ(std::count(probe.heard.begin(), probe.heard.end(), "throw"), 1);
}

TEST_F(EraseBackgroundToolsWidgetTest, ResetSelectionResetsTheLassoOrClearsTheBrushMarks)
{
    ScalableDocumentStage stage;
    // Gives every pixel a mark: for example x = 9 gets 2 and x = 10 gets 1. The check after it
    // makes sure there is something to clear, as the later checks would otherwise prove nothing.
    ApplyMarks(*stage.document.drawer, [](int x, int) -> std::uint8_t { return x < 10 ? 2 : 1; });
    panel.SetWorkspaceController(stage.document.controller);
    ASSERT_TRUE(stage.document.drawer->HasMarks({}));

    // The open tab decides what a reset means. On the lasso tab it is sent as a bus message and
    // the brush marks stay; on the brush tab below it clears the marks of the document.
    Ui().selectionTabWidget->setCurrentIndex(1);
    // Drops whatever the tab switch itself reported, so the whole list can be compared with the
    // single expected entry.
    probe.heard.clear();
    panel.OnResetSelectionButtonClicked();
    EXPECT_EQ(probe.heard, std::vector<std::string>{"reset lasso"});
    EXPECT_TRUE(stage.document.drawer->HasMarks({}));

    Ui().selectionTabWidget->setCurrentIndex(0);
    probe.heard.clear();
    // The same call is made twice, with the pending flag set and then cleared. The difference in
    // the result can thus come from the flag alone.
    panel.SetAutoSegmentationPending(true);
    panel.OnResetSelectionButtonClicked();
    EXPECT_TRUE(stage.document.drawer->HasMarks({})) << "nothing while a segmentation is pending";
    panel.SetAutoSegmentationPending(false);
    panel.OnResetSelectionButtonClicked();
    EXPECT_FALSE(stage.document.drawer->HasMarks({}));
    // The brush reset sent no lasso reset and reported no error.
    EXPECT_TRUE(probe.heard.empty());
}

TEST_F(EraseBackgroundToolsWidgetTest, BrushSizeKeysStepTheSelectionAndMaskBrushesButNotTheRefineBrush)
{
    panel.show();
    // Starts in the middle of the range from 10 to 100, so a step up has room and is not swallowed
    // by the limit.
    Ui().brushWidget->SetValue(50);
    emit probe.brushSizeChanged(true);
    EXPECT_GT(Ui().brushWidget->GetValue(), 50);

    // The visible page decides which slider the keys move. On the second page it is the mask
    // brush; the refine brush shares that page and starts from the same value, so a step applied
    // to both would be noticed.
    Ui().stackedWidget->setCurrentIndex(1);
    Ui().brushSizeAdjustEdgeWidget->SetValue(50);
    Ui().brushSizeRefineEdgeWidget->SetValue(50);
    emit probe.brushSizeChanged(true);
    EXPECT_GT(Ui().brushSizeAdjustEdgeWidget->GetValue(), 50);
    EXPECT_EQ(Ui().brushSizeRefineEdgeWidget->GetValue(), 50);
}

// Tips are looked up by name, and a name maps to the button that opens it. The second check ties
// the two methods together: a tip uses the default button exactly when its button is the panel's
// main help button, so "1_0" and "auto" must answer false.
TEST_F(EraseBackgroundToolsWidgetTest, TipNamesOpenTheirHelpButtons)
{
    const std::vector<std::pair<std::string, QAbstractButton*>> cases = {
        {"0_0", Ui().helpButton},
        {"0_1", Ui().helpButton},
        {"2_0", Ui().helpButton},
        {"1_0", Ui().helpEdgeButton},
        {"auto", Ui().autoSegmentationHelpButton}};
    for (const auto& [tip, button] : cases) {
        EXPECT_EQ(panel.GetTipButton(tip), button) << tip;
        EXPECT_EQ(panel.UseDefaultTipButton(tip), button == Ui().helpButton) << tip;
    }
}

TEST_F(EraseBackgroundToolsWidgetTest, TheRegistryGetsEveryModeWithSettingsOfTheMoment)
{
    // The registrations were made while the panel was being built, before the test body started.
    // The whole list is compared, so a missing, repeated, extra or moved mode fails.
    EXPECT_EQ(registry->order,
              (std::vector<std::string>{PaintTools::DRAG_IMAGE, PaintTools::MAGNETIC_LASSO,
                                        PaintTools::BRUSH_FOREGROUND, PaintTools::BRUSH_BACKGROUND,
                                        PaintTools::ERASE_BACKGROUND, PaintTools::MASK_BRUSH_FOREGROUND,
                                        PaintTools::MASK_BRUSH_BACKGROUND, PaintTools::BRUSH_REFINE_EDGE}));
    EXPECT_EQ(registry->controls.at(PaintTools::BRUSH_FOREGROUND).button, Ui().brushForegroundButton);
    EXPECT_EQ(registry->controls.at(PaintTools::BRUSH_REFINE_EDGE).button, Ui().refineEdgeButton);
    // This mode is registered with brush settings but without a painter callback, so code that
    // uses it must check before calling.
    EXPECT_FALSE(registry->controls.at(PaintTools::BRUSH_REFINE_EDGE).painter);

    // Callback A: the selection brushes paint with the contour smoothing of the moment.
    Ui().smoothContourSlider->SetValue(7);
    const SP<DovizIded::ISettingsPainter> selection =
        DovizIded::SettingsPainterSelBrushForegroundRemoveBackground::Create();
    // The slider was moved after registration, so the 7 can arrive only if the callback reads the
    // slider when it is called. The painter is changed in place through the pointer.
    registry->controls.at(PaintTools::BRUSH_BACKGROUND).painter(selection);
    EXPECT_EQ(
        dynamic_cast<DovizIded::SettingsPainterSelCommonRemoveBackground&>(*selection).GetSmoothingLevel(),
        7);
    // The callback casts the painter to the kind it needs and lets std::bad_cast out when given
    // another one; it does not ignore the wrong painter.
    EXPECT_THROW(
        registry->controls.at(PaintTools::BRUSH_FOREGROUND).painter(DovizIded::SettingsPainter::Create()),
        std::bad_cast);

    // Callback B: the mask brushes.
    for (const auto& [mode, erase] : std::vector<std::pair<std::string, bool>>{
             {PaintTools::MASK_BRUSH_FOREGROUND, false}, {PaintTools::MASK_BRUSH_BACKGROUND, true}}) {
        // The two Create calls return different pointer types, so both branches are converted to
        // the common one for the conditional to compile.
        const SP<DovizIded::ISettingsPainter> painter =
            erase ? SP<DovizIded::ISettingsPainter>(
                        DovizIded::SettingsPainterSelSmoothRemoveBackgroundErase::Create())
                  : SP<DovizIded::ISettingsPainter>(
                        DovizIded::SettingsPainterSelSmoothRemoveBackgroundSelect::Create());
        registry->controls.at(mode).painter(painter);
        auto& smooth = dynamic_cast<DovizIded::SettingsPainterSelSmooth&>(*painter);
        EXPECT_EQ(smooth.IsErase(), erase) << mode;
        // qRgba puts alpha in the top byte, so white with alpha 0 is 0x00FFFFFF, or 16777215. With
        // the top byte zero the value fits a signed int unchanged.
        EXPECT_EQ(smooth.GetSmoothLevel(), int(qRgba(255, 255, 255, 0))) << mode;
        const DovizIded::Blender::IBlender::Initializer& initializer = smooth.GetBlenderInitializer();
        EXPECT_EQ(initializer.GetMaskType(), 1);
        EXPECT_FALSE(initializer.GetFlag());
        EXPECT_EQ(initializer.GetColor(), Proc::Color(255, 255, 255, 0));
        EXPECT_EQ(initializer.GetOpacity(), 166);
        EXPECT_EQ(initializer.GetRangeMin(), 255);
        EXPECT_EQ(initializer.GetRangeMax(), 0);
    }

    // Brush settings are read when the registry asks, not when the panel was built.
    struct Case
    {
        // Registry key of the mode whose settings factory is called.
        std::string mode;
        // Moves the sliders just before the factory is called, so a value remembered from the
        // panel's construction cannot pass.
        std::function<void()> set;
        int size;
        int softness;
        // Target index expected in the brush. It tells modes apart that share a slider: foreground
        // gives 1, background 2 and the eraser 3.
        int index;
    };
    // The first three modes read the same slider, so each case sets another size: 33, 44, then 55.
    // A value kept from the case before would be seen. Only the mask brush takes a softness from
    // its slider; the others expect 0.
    const std::vector<Case> cases = {
        {PaintTools::BRUSH_FOREGROUND, [this] { Ui().brushWidget->SetValue(33); }, 33, 0, 1},
        {PaintTools::BRUSH_BACKGROUND, [this] { Ui().brushWidget->SetValue(44); }, 44, 0, 2},
        {PaintTools::ERASE_BACKGROUND, [this] { Ui().brushWidget->SetValue(55); }, 55, 0, 3},
        {PaintTools::MASK_BRUSH_FOREGROUND,
         [this] {
             Ui().brushSizeAdjustEdgeWidget->SetValue(60);
             Ui().brushSmoothAdjustEdgeWidget->SetValue(20);
         },
         60, 20, 255},
        {PaintTools::BRUSH_REFINE_EDGE, [this] { Ui().brushSizeRefineEdgeWidget->SetValue(70); }, 70, 0, 4},
    };
    for (const Case& c : cases) {
        c.set();
        // The factory returns a new object that the caller owns, so it is put into a unique_ptr at
        // once. The brush pointer below is obtained from it and is used only while it lives.
        std::unique_ptr<IBasePaintBrushSettings> settings(registry->controls.at(c.mode).settings());
        const DovizIded::SettingsBrush* brush = settings->GetSettings();
        EXPECT_EQ(brush->GetSize(), c.size) << c.mode;
        EXPECT_EQ(brush->GetSoftness(), c.softness) << c.mode;
        EXPECT_EQ(brush->GetTargetIndex(), c.index) << c.mode;
    }
}

TEST_F(EraseBackgroundToolsWidgetTest, SlidersPickerGroupAndHelpActionAreSetUp)
{
    // A slider with the smallest and largest value it should accept.
    struct Range
    {
        AbstractSliderWidget* slider;
        int minimum;
        int maximum;
    };
    for (const Range& range : std::vector<Range>{{Ui().smoothSlider, 0, 30},
                                                 {Ui().morphSlider, -3, 3},
                                                 {Ui().adaptSlider, 0, 100},
                                                 {Ui().smoothContourSlider, 0, 10},
                                                 {Ui().brushWidget, 10, 100},
                                                 {Ui().brushSizeAdjustEdgeWidget, 10, 100},
                                                 {Ui().brushSmoothAdjustEdgeWidget, 0, 100},
                                                 {Ui().brushSizeRefineEdgeWidget, 10, 100}}) {
        // Pushes far beyond both ends and reads back what is left. For the morph slider, -1000
        // must come back as -3 and 1000 as 3, which proves the limits without asking the slider
        // for them.
        range.slider->SetValue(-1000);
        EXPECT_EQ(range.slider->GetValue(), range.minimum) << range.slider->objectName().toStdString();
        range.slider->SetValue(1000);
        EXPECT_EQ(range.slider->GetValue(), range.maximum) << range.slider->objectName().toStdString();
    }
    EXPECT_EQ(Ui().smoothSlider->PageStep(), 5);
    EXPECT_FALSE(Ui().adaptSlider->isEnabled());
    // The first byte, FF, is full opacity; the rest is the colour B38DF7 that the tip below spells
    // out. Change both together.
    EXPECT_EQ(Ui().colorPicker->GetColor().rgba(), 0xFFB38DF7u);
    const QString tip = QStringLiteral("Use a custom color as the new background: #B38DF7");
    // The tip may sit on any widget inside the picker, so all its children are searched and the
    // picker's inner layout stays free to change.
    const QList<QWidget*> parts = Ui().colorPicker->findChildren<QWidget*>();
    EXPECT_TRUE(
        std::any_of(parts.begin(), parts.end(), [&tip](QWidget* part) { return part->toolTip() == tip; }));
    // One below the largest 32-bit int, 2147483647.
    EXPECT_EQ(panel.HelpAction()->property(PropertyConstants::DYNAMIC_MENU_ACTION_PRIORITY).toInt(),
              2147483646);
    // isHidden() is used because the panel is not shown here: isVisible() would be false for every
    // button, while this tells that the button itself was hidden.
    EXPECT_TRUE(Ui().toolButtonImage->isHidden());
}

TEST_F(EraseBackgroundToolsWidgetTest, TabFromApplyEntersTheBlurSlider)
{
    Ui().stackedWidget->setCurrentIndex(EraseBackgroundToolsWidget::RemoveBackground);
    panel.show();
    QApplication::setActiveWindow(&panel);
    // Keyboard focus needs an active window. Without this wait the focus checks below could fail
    // for reasons that have nothing to do with the tab order.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    Ui().applyToolButton->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(Ui().applyToolButton->hasFocus());

    QTest::keyClick(Ui().applyToolButton, Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // The slider may pass the focus on to a widget inside it, so a descendant counts as well as
    // the slider itself.
    EXPECT_TRUE(focused == Ui().smoothSlider || Ui().smoothSlider->isAncestorOf(focused))
        << focused->metaObject()->className() << " " << focused->objectName().toStdString();
}

TEST_F(EraseBackgroundToolsWidgetTest, DisabledBackgroundChoicesAreDrawnAtHalfOpacity)
{
    panel.show();
    QButtonGroup* group = Ui().toolButtonTransparent->group();
    ASSERT_NE(group, nullptr);
    // Ids 0 to 5 must all be taken. Each button is disabled and enabled again in turn, so the
    // others do not affect its result.
    for (int id = 0; id <= 5; ++id) {
        QAbstractButton* button = group->button(id);
        ASSERT_NE(button, nullptr) << id;
        button->setEnabled(false);
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
        ASSERT_NE(effect, nullptr) << id;
        // The image button keeps the third of its own kind.
        EXPECT_DOUBLE_EQ(effect->opacity(), button == Ui().toolButtonImage ? 1.0 / 3.0 : 0.5) << id;
        button->setEnabled(true);
        // Enabling must remove the effect altogether; an effect left in place with opacity 1 would
        // fail.
        EXPECT_EQ(button->graphicsEffect(), nullptr) << id;
    }
}

TEST_F(EraseBackgroundToolsWidgetTest, OnlyTheEdgeToolReadinessIsRegisteredWithTheBusFlag)
{
    bool readyFound = false;
    for (const Util::ObjectsConnector::Registration& registration :
         Util::ObjectsConnector::registrationsOf(&panel)) {
        // Comparing the flag with this value checks both directions in one line: the readiness
        // channel must have the flag, and every other registration of the panel must be without
        // it.
        const bool ready = registration.channel == IObjectsConnectorID::REMOVE_BACKGROUND_READY_FOR_SETUP;
        EXPECT_EQ(registration.flag, ready) << registration.channel.toStdString();
        if (ready) {
            readyFound = true;
            EXPECT_TRUE(registration.emitter);
            // The leading 2 is what Qt's SIGNAL macro puts before a signature; SLOT puts 1. The
            // bus keeps the text as the macro made it.
            EXPECT_EQ(registration.signature, QByteArray("2drawingToolReady()"));
        }
    }
    // Without this the loop would also pass if the readiness channel were not registered at all.
    EXPECT_TRUE(readyFound);
}

TEST_F(EraseBackgroundToolsWidgetTest, TheGuideIsInTheHelpMenuOnlyWhileTheToolIsShown)
{
    const int tool = DovizIded::IToolsId::BackgroundRemove;
    probe.heard.clear();
    panel.OnCurrentToolsChanged(tool);
    // Any id other than the panel's own counts as leaving the tool, so the next number is enough.
    // The action must be removed exactly once.
    panel.OnCurrentToolsChanged(tool + 1);
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"add Show background remove guide",
                                                     "remove Show background remove guide"}));
}

TEST_F(EraseBackgroundToolsWidgetTest, TheHelpActionOpensTheGuideOverTheDocumentView)
{
    // Without a document there is nothing to cover.
    panel.HelpAction()->trigger();
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_TRUE(panel.HelpAction()->isEnabled());

    ScalableDocumentStage stage;
    // The panel is not given this view. They are linked just by the scene of the document's
    // controller, and the guide is later found as a child of the view.
    QGraphicsView view(stage.document.controller->GetScene());
    view.resize(900, 500);
    view.show();
    panel.SetWorkspaceController(stage.document.controller);
    panel.show();
    // The page chosen here decides which card the guide highlights: the second page must give
    // "step2Frame".
    Ui().stackedWidget->setCurrentIndex(EraseBackgroundToolsWidget::AdjustEdges);

    panel.HelpAction()->trigger();
    // Exactly one guide is expected: the earlier trigger without a document must not have left one
    // behind.
    const QList<GuideWidget*> guides = view.findChildren<GuideWidget*>();
    ASSERT_EQ(guides.size(), 1);
    GuideWidget* guide = guides.front();
    EXPECT_TRUE(guide->isVisible());
    std::vector<std::string> highlighted;
    for (const GuideInfoTipWidget* card : guide->Cards())
        if (card->BacklightIsActive())
            highlighted.push_back(card->objectName().toStdString());
    EXPECT_EQ(highlighted, std::vector<std::string>{"step2Frame"});
    auto* close = guide->findChild<QAbstractButton*>(QStringLiteral("closeButton"));
    auto* understand = guide->findChild<QAbstractButton*>(QStringLiteral("understandButton"));
    ASSERT_NE(close, nullptr);
    ASSERT_NE(understand, nullptr);
    EXPECT_TRUE(close->isVisible()) << "asked for, the guide can be closed at once";
    EXPECT_TRUE(understand->isEnabled());
    // While the guide is open, the panel, its help action and the anchors are all switched off, so
    // a second guide cannot be started from the action. Closing the guide must undo each of the
    // three.
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_FALSE(panel.HelpAction()->isEnabled());
    EXPECT_FALSE(Ui().ancorsWidget->isEnabled());

    understand->click();
    EXPECT_FALSE(guide->isVisible());
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_TRUE(panel.HelpAction()->isEnabled());
    EXPECT_TRUE(Ui().ancorsWidget->isEnabled());
    // The stage and the view are locals and are destroyed before the fixture's panel, so the panel
    // gives up the controller first.
    panel.SetWorkspaceController({});
}

TEST_F(EraseBackgroundToolsWidgetTest, AGuideThatOpenedByItselfKeepsThePagesTipQuietUntilItsButtonIsUsed)
{
    ScalableDocumentStage stage;
    QGraphicsView view(stage.document.controller->GetScene());
    view.resize(900, 500);
    view.show();
    auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    // The settings are reached through the application object, so the test program has to run with
    // an App::Application and not a plain QApplication.
    ASSERT_NE(application, nullptr);
    // The guide has not been seen yet.
    application->GetSettingsManager()->SetBool(
        RudidUtil::Settings::Name("bgGuideWidget", DovizIded::Settings::VALUE, "bgGuideDontShowAnymore"),
        false);
    const auto& tips = panel.Tips().GetTooltips();
    // A QPointer turns null if the popup is destroyed, so the checks below cannot read a dead
    // widget unnoticed.
    QPointer<InfoTipWidget> brushTip = tips.at("0_0").popup;
    ASSERT_TRUE(brushTip);
    // Whether or not the tip has shown before in this process, it may show itself again.
    brushTip->alwaysCheckParent = true;
    panel.SetWorkspaceController(stage.document.controller);
    panel.show();

    // The setting above, the controller and the visible panel must all be in place before this
    // call, since it is the one that brings the guide.
    panel.OnCurrentToolsChanged(DovizIded::IToolsId::BackgroundRemove);
    const QList<GuideWidget*> guides = view.findChildren<GuideWidget*>();
    ASSERT_EQ(guides.size(), 1) << "the first showing of the tool brings the guide";
    guides.front()->close();
    // Long enough for a tip whose anchor came back to show itself.
    QTest::qWait(500);
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_FALSE(tips.at("0_0").anchor->isEnabled()) << "the guide stood for the brush tip";
    // Only the tip the guide stood for is held back; the tip of the automatic segmentation keeps
    // its anchor.
    EXPECT_TRUE(tips.at("auto").anchor->isEnabled());
    EXPECT_FALSE(brushTip->isVisible());

    // The tip's button brings it, and its anchor is armed again.
    Ui().helpButton->click();
    EXPECT_TRUE(tips.at("0_0").anchor->isEnabled());
    EXPECT_TRUE(brushTip->isVisible());
    // Takes the popup off the screen before the test ends, so it is not left open for the tests
    // that follow.
    brushTip->hide();
    panel.SetWorkspaceController({});
}

TEST_F(EraseBackgroundToolsWidgetTest, ThePanelIsATipProviderAndPartOfTheProject)
{
    // Starts from a plain QWidget pointer, as code would that knows nothing of the panel's class.
    // The casts then succeed only if the panel really inherits both interfaces.
    QWidget* widget = &panel;
    auto* provider = dynamic_cast<IToolTipProvider*>(widget);
    auto* serializable = dynamic_cast<RudidUtil::ISerializable*>(widget);
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(serializable, nullptr);
    // Written as literal text on purpose of the check: renaming the id has to fail here and be a
    // deliberate step.
    EXPECT_EQ(serializable->GetClassId(), "EraseBackgroundToolsWidget");
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor

#include "EraseBackgroundToolsWidgetTest.moc"
