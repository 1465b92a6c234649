// The item page: palette and custom colour, captions that follow the paint mode and the item, slider
// ranges, the question before leaving an item with changes, and the item's description.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/Settings/EffectBrushSetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/IControlPane.h>
#include <TirvaneRetouch/UI/RetouchList.h>
#include <TirvaneRetouch/UI/RetouchSettingsWidget.h>

#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/QuestionAnswer.h>
#include <Testing/ToolPanelDocument.h>

#include <QButtonGroup>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

using Zelbor::Testing::Answer;
using Zelbor::Testing::AnswerNextBox;

// A skin item whose unapplied changes the test decides.
class ChangedItem : public EffectBrushSetting
{
public:
    // The effect list stays empty because this item never paints; only the flag and the two
    // counters matter.
    explicit ChangedItem(Initializer&& initializer) : EffectBrushSetting(std::move(initializer), {}) {}
    bool HasChanges() const override { return changed; }
    // Counts the call and clears the flag without going to the base class, so the document stays
    // untouched and the page then sees an item without changes.
    void ApplyChanges() override
    {
        ++applied;
        changed = false;
    }
    void ResetChanges() override
    {
        ++reset;
        changed = false;
    }
    // Starts as true, so a new item makes the page ask at the first attempt to leave.
    bool changed = true;
    int applied = 0;
    int reset = 0;
};

// Sets the page up against a real list and document with a recording probe as the paint tool.
// Members are destroyed in reverse order, so the page goes first, then the list and the probe, and
// the document last.
class RetouchSettingsWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tool = std::make_shared<Testing::PaintToolProbe>();
        m_list = std::make_unique<RetouchList>();
        // The items register their modes on the probe here; Activate later searches those records.
        m_list->Initialize(m_tool);
        m_list->SetWorkspaceController(m_document.document);
        m_page = std::make_unique<RetouchSettingsWidget>();
    }

    // Searches the page's whole widget tree by object name. The result is null if no widget has
    // both the name and the type, which the tests use to show that a palette button does not
    // exist.
    template <class T>
    T* Child(const char* name) const
    {
        return m_page->findChild<T*>(QString::fromLatin1(name));
    }
    AbstractSliderWidget* Slider(const char* name) const { return Child<AbstractSliderWidget>(name); }

    // Sets the item's brush up on the document as the paint tool does when its first mode is activated.
    void Activate(const RetouchSettingPtr& item)
    {
        for (const Testing::PaintToolProbe::Mode& mode : m_tool->modes) {
            // Modes are matched by the item's first button. Records without a button are skipped,
            // and the item needs at least one button for front() to be valid.
            if (mode.button && mode.button == item->GetControlPane()->GetButtons().front()) {
                SP<DovizIded::ISettingsPainter> painter =
                    DovizIded::SettingsPainterEffectBlenderWithBrush::Create();
                painter->SetCurrentTool(DovizIded::IToolsId::Retouch);
                // The painter gets its tool and the mode's values before it goes to the drawer, so
                // the drawer receives it fully set up.
                mode.painter(painter);
                m_document.Drawer()->SetSettingsPainter(painter, nullptr);
                return;
            }
        }
        // A fatal failure leaves only this helper; the calling test is marked as failed but
        // continues.
        FAIL() << "no mode of " << item->GetName();
    }

    Zelbor::Testing::ToolPanelDocument m_document{160, 120};
    std::shared_ptr<Testing::PaintToolProbe> m_tool;
    std::unique_ptr<RetouchList> m_list;
    std::unique_ptr<RetouchSettingsWidget> m_page;
};

TEST_F(RetouchSettingsWidgetTest, AnEighteenColourPaletteGivesThreeRowsOfSix)
{
    const RetouchSettingPtr lipstick = m_list->FindRetouch("lipstick");
    Activate(lipstick);
    m_page->Setup(lipstick);
    auto* first = Child<QToolButton>("RetouchColor0");
    ASSERT_TRUE(first);
    // The rule is bound to the button's own object name, so the background colour does not spread
    // to other widgets.
    EXPECT_EQ(first->styleSheet(), "#RetouchColor0{background-color: #fba5a0;}");
    ASSERT_TRUE(Child<QToolButton>("RetouchColor17"));
    EXPECT_FALSE(Child<QToolButton>("RetouchColor18"));
    auto* picker = Child<ColorPickerWidget>("colorPickerWidget");
    ASSERT_TRUE(picker && picker->ColorButton());
    QButtonGroup* group = first->group();
    ASSERT_TRUE(group);
    // Palette buttons have ids 0 to 17, equal to their index in the default colours, and the
    // picker takes the next one, 18. The click on button 5 below picks default colour 5 in the
    // same way.
    EXPECT_EQ(group->id(picker->ColorButton()), 18);
    EXPECT_EQ(group->id(Child<QToolButton>("RetouchColor7")), 7);
    EXPECT_TRUE(first->isChecked()) << "the item's colour is the first of its palette";

    Child<QToolButton>("RetouchColor5")->click();
    EXPECT_EQ(lipstick->GetColor(), lipstick->GetDefaultColors()[5]);
    // The picker is given its colour first, so that the click has (10, 20, 30) to pass on as the
    // custom colour.
    picker->SetColor(QColor(10, 20, 30));
    picker->ColorButton()->click();
    EXPECT_EQ(lipstick->GetCustomColor(), Proc::Color(10, 20, 30));
}

TEST_F(RetouchSettingsWidgetTest, AColourOutsideThePaletteChecksThePickerWithoutSendingAChange)
{
    const RetouchSettingPtr hair = m_list->FindRetouch("hair");
    Activate(hair);
    m_page->Setup(hair);
    hair->SetColor(Proc::Color(1, 2, 3));
    // Showing another item in between makes the page build the hair item again from its stored
    // colour, as it would on a later visit.
    m_page->Setup(m_list->FindRetouch("skin"));
    QSignalSpy updates(hair.get(), &IRetouchSetting::retouchUpdated);
    m_page->Setup(hair);
    // With no palette button to match (1, 2, 3), the picker is checked. Checking it must not
    // replace the item's colour with whatever the picker holds.
    EXPECT_TRUE(Child<ColorPickerWidget>("colorPickerWidget")->IsColorButtonChecked());
    EXPECT_EQ(hair->GetColor(), Proc::Color(1, 2, 3)) << "Setup sends no colour";
    EXPECT_FALSE(Child<QToolButton>("RetouchColor0")->isChecked());
}

TEST_F(RetouchSettingsWidgetTest, CaptionsFollowThePaintModeAndTheItem)
{
    const RetouchSettingPtr lipstick = m_list->FindRetouch("lipstick");
    m_page->Setup(lipstick);
    EXPECT_EQ(Slider("brushSizeSlider")->accessibleName(), "Brush Size:");
    EXPECT_EQ(Slider("softnessSlider")->accessibleName(), "Brush Softness:");
    // The leading space and the spelling belong to the caption and are compared exactly.
    EXPECT_EQ(Slider("intensitySlider")->accessibleName(), " Color intencity:");

    // Stands for the paint tool announcing a new drawing tool.
    QPushButton announcer;
    // The leading 2 is what Qt's SIGNAL macro puts before a signal's signature; it is written by
    // hand here because the name is passed as plain text.
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::DRAWING_TOOL_CHANGED, &announcer,
                                            "2clicked(bool)", false);
    const auto buttons = lipstick->GetControlPane()->GetButtons();
    // Button 0 is the brush and button 1 the eraser. The test stops if there are not two, since
    // both are indexed below.
    ASSERT_EQ(buttons.size(), 2u);
    // The mode is switched before the announcement, so that the page finds the eraser active when
    // it renews its captions.
    buttons[1]->click();
    announcer.click();
    EXPECT_EQ(Slider("brushSizeSlider")->accessibleName(), "Erase Size:");
    EXPECT_EQ(Slider("softnessSlider")->accessibleName(), "Erase Softness:");
    buttons[0]->click();
    announcer.click();
    EXPECT_EQ(Slider("brushSizeSlider")->accessibleName(), "Brush Size:");

    // This caption has no word for colour, unlike the lipstick one, so the page has to renew it
    // for each item and not only when the mode changes.
    m_page->Setup(m_list->FindRetouch("teeth"));
    EXPECT_EQ(Slider("intensitySlider")->accessibleName(), " Intencity:");
    EXPECT_EQ(Slider("brushSizeSlider")->Slider()->minimum(), 10);
    EXPECT_EQ(Slider("brushSizeSlider")->Slider()->maximum(), 100);
    EXPECT_EQ(Slider("softnessSlider")->Slider()->minimum(), 0);
    EXPECT_EQ(Slider("softnessSlider")->Slider()->maximum(), 100);
}

TEST_F(RetouchSettingsWidgetTest, ItemsWithASliderButtonShowItsCaptionInPlaceOfTheSlider)
{
    const struct
    {
        const char* item;
        const char* caption;  // empty: the plain intensity slider
    } rows[] = {{"eyeWidening", "Eye widening"}, {"faceShape", "Face Shape"}, {"teeth", ""}};
    // A child widget counts as visible only while its parents are shown, so without this line the
    // visibility checks would fail for every row.
    m_page->show();
    for (const auto& row : rows) {
        m_page->Setup(m_list->FindRetouch(row.item));
        auto* sliderButton = Child<QWidget>("intensitySliderButton");
        // An empty caption has the terminating zero as its first character, so the teeth row
        // expects the plain slider and skips the button checks.
        const bool withButton = *row.caption != 0;
        EXPECT_EQ(sliderButton->isVisible(), withButton) << row.item;
        EXPECT_EQ(Slider("intensitySlider")->isVisible(), !withButton) << row.item;
        if (withButton) {
            EXPECT_EQ(sliderButton->accessibleName(), row.caption);
            auto* button = sliderButton->findChild<QToolButton*>(QStringLiteral("sliderButton"));
            ASSERT_TRUE(button);
            EXPECT_EQ(button->text(), row.caption);
            EXPECT_TRUE(button->isVisible()) << row.item << ": the button shows until there is a change";
        }
    }
}

// The wrinkles item has a single mode, so there is no brush to choose and the pane is hidden. The
// skin item is the opposite case: a brush pane, but no description and therefore no animation
// path.
TEST_F(RetouchSettingsWidgetTest, SingleModeItemsHideTheBrushPaneAndTheInfoFollowsTheDescription)
{
    m_page->show();
    m_page->Setup(m_list->FindRetouch("wrinkles"));
    EXPECT_FALSE(Child<QWidget>("brushContainer")->isVisible());
    EXPECT_TRUE(Child<QWidget>("infoButton")->isVisible());
    // The path contains the item's name unchanged, "wrinkles" in lower case between the fixed
    // parts, so renaming an item also means renaming its animation.
    EXPECT_EQ(m_page->GetAnimationPath(), ":/TirvaneRetouch/ToolTip/RetouchwrinklesToolTip.gif");
    EXPECT_EQ(m_page->GetDescription(), "How to remove wrinkles");

    m_page->Setup(m_list->FindRetouch("skin"));
    EXPECT_TRUE(Child<QWidget>("brushContainer")->isVisible());
    EXPECT_FALSE(Child<QWidget>("infoButton")->isVisible()) << "skin has no description";
    EXPECT_TRUE(m_page->GetAnimationPath().isEmpty());
}

TEST(RetouchToolTipAnimationTest, EveryAnimatedItemHasAPlayableAnimation)
{
    for (const char* item : {"wrinkles", "blemish", "glareRemove", "eyecolor", "mascara", "reshape"}) {
        // Builds the path by the same pattern the page uses, so a missing or misnamed resource
        // shows up here and not as an empty tooltip.
        QMovie movie(QStringLiteral(":/TirvaneRetouch/ToolTip/Retouch%1ToolTip.gif").arg(item));
        EXPECT_TRUE(movie.isValid()) << item;
        // More than one frame is needed for a moving picture; reaching the last one below shows
        // that the file can be played to its end.
        EXPECT_GT(movie.frameCount(), 1) << item;
        EXPECT_TRUE(movie.jumpToFrame(movie.frameCount() - 1)) << item;
    }
}

// Qt does not support exceptions that leave a slot, so the page has to catch the item's error and
// send it on as a signal. The count rises to 1 for the apply and must stay there for the reset and
// the hiding, which have nothing to do.
TEST_F(RetouchSettingsWidgetTest, AnItemsErrorGoesOutOverThrowAndNeverIntoQt)
{
    // An item without a document cannot apply.
    IRetouchSetting::Initializer initializer(IRetouchNames::SKIN);
    initializer.paintModes = {PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH};
    const SP<EffectBrushSetting> item(new EffectBrushSetting(std::move(initializer), {}));
    m_page->Setup(item);
    int thrown = 0;
    QObject::connect(m_page.get(), &RetouchSettingsWidget::throwEvent, [&thrown] { ++thrown; });
    EXPECT_NO_THROW(m_page->OnApply());
    EXPECT_EQ(thrown, 1);
    EXPECT_NO_THROW(m_page->OnReset()) << "nothing to reset";
    EXPECT_NO_THROW(m_page->OnHidePanel());
    EXPECT_EQ(thrown, 1);
}

// Goes through the three answers to the question: Cancel keeps the page and touches nothing, Apply
// and Reset each call their own method once and then leave. The pasting question and an item
// without changes follow.
TEST_F(RetouchSettingsWidgetTest, LeavingAnItemWithChangesAsksFirst)
{
    struct Case
    {
        const char* press;
        bool leaves;
        int applied, reset;
    };
    for (const Case& c :
         {Case{"Cancel", false, 0, 0}, Case{"Apply", true, 1, 0}, Case{"Reset", true, 0, 1}}) {
        IRetouchSetting::Initializer initializer(IRetouchNames::SKIN);
        initializer.paintModes = {PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH};
        // Each case needs a new item, because Apply and Reset clear the flag and the next press
        // would then ask nothing.
        const SP<ChangedItem> item(new ChangedItem(std::move(initializer)));
        item->SetWorkspaceController(m_document.document);
        item->Initialize(m_tool);
        m_page->Setup(item);
        QSignalSpy hidden(m_page.get(), &RetouchSettingsWidget::hideRetouch);
        Answer answer;
        answer.press = QString::fromLatin1(c.press);
        // The answer has to be prepared before the click, since click() returns only after the
        // question is closed. The title and text shown are written back into the same object.
        AnswerNextBox(answer);
        Child<QToolButton>("backButton")->click();
        EXPECT_TRUE(answer.asked);
        EXPECT_EQ(answer.title, "Attention");
        EXPECT_EQ(answer.text,
                  "<b>Would you like to save changes?</b><br>All unsaved changes will be lost if you leave.");
        EXPECT_EQ(hidden.count(), c.leaves ? 1 : 0) << c.press;
        if (c.leaves) {
            // The signal carries the name of the item being left.
            EXPECT_EQ(hidden.front().front().toString(), "skin");
        }
        EXPECT_EQ(item->applied, c.applied);
        EXPECT_EQ(item->reset, c.reset);
    }

    IRetouchSetting::Initializer initializer(IRetouchNames::SKIN);
    initializer.paintModes = {PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH};
    const SP<ChangedItem> pasted(new ChangedItem(std::move(initializer)));
    pasted->SetWorkspaceController(m_document.document);
    pasted->Initialize(m_tool);
    m_page->Setup(pasted);
    Answer pasting;
    AnswerNextBox(pasting);
    // The argument 2 selects the wording for pasting. No button was chosen for the answer, which
    // counts as cancelling, and the method returns true to tell the caller to stop.
    EXPECT_TRUE(m_page->ShowUnsavedChangesDialog(2)) << "cancelled";
    EXPECT_EQ(pasting.text.toStdString(),
              "Pasting the image will discard all your retouch changes.<br>Do you want to save changes?");

    // This item comes from the list and was never painted with, so it has no changes. No answer is
    // prepared because no question may appear.
    const RetouchSettingPtr unchanged = m_list->FindRetouch("teeth");
    m_page->Setup(unchanged);
    // A new spy starts at zero, so the departures counted in the cases above do not add to this
    // one.
    QSignalSpy hidden(m_page.get(), &RetouchSettingsWidget::hideRetouch);
    Child<QToolButton>("backButton")->click();
    EXPECT_EQ(hidden.count(), 1) << "no question without changes";
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
