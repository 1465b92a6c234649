// The selection block: the selector row with its lasso drop-down, the sliders of the checked selector,
// clear, invert and eraser following a real document's selection, and slider persistence.
#include "BusProbe.h"
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/UI/LassoSelectionWidget.h>
#include <TirvaneUtil/UI/SelectionToolsWidget.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PropertyConstants.h>

#include <EditCore/Painters/SettingsPainterSelBrush.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// A slider from 1 to 100 that starts at 10 and uses its one name for everything, so tests can tell
// a default value from a stored one.
class SliderSetup : public SelectionToolsWidget::ISliderSetup
{
public:
    explicit SliderSetup(QString name) : m_name(std::move(name)) {}
    const QString& GetObjectName() const override { return m_name; }
    std::pair<int, int> GetRanges() const override { return {1, 100}; }
    int GetValue() const override { return 10; }
    // Makes the retranslation visible: a slider carries its name as accessible name only after
    // this has run.
    void Retranslate(IWidgetNameAccessible* slider) const override { slider->SetAccessibleName(m_name); }
    const QString& GetIncreaseEventName() const override { return m_none; }

private:
    QString m_name;
    // The getter returns a reference, so it needs a member to refer to.
    QString m_none;
};

// Describes one selector and owns the setups of its sliders, made from a plain list of names.
class SelectorSetup : public SelectionToolsWidget::ISelectorSetup
{
public:
    SelectorSetup(int meta, SelectionToolsWidget::SelectorType type, QString name,
                  std::vector<QString> sliders)
        : m_meta(meta), m_type(type), m_name(std::move(name))
    {
        for (const QString& slider : sliders)
            m_sliders.push_back(std::make_unique<SliderSetup>(slider));
    }
    int GetMetaType() const override { return m_meta; }
    SelectionToolsWidget::SelectorType GetType() const override { return m_type; }
    const QString& GetObjectName() const override { return m_name; }
    // Hands out a reference to the member, so the result is valid only as long as this setup
    // lives.
    const std::vector<std::unique_ptr<SelectionToolsWidget::ISliderSetup>>& GetSliderSetup() const override
    {
        return m_sliders;
    }
    void Retranslate(QAbstractButton* button) const override { button->setToolTip(m_name); }
    QString GetToolTipText() const override { return m_name; }

private:
    int m_meta;
    SelectionToolsWidget::SelectorType m_type;
    QString m_name;
    std::vector<std::unique_ptr<SelectionToolsWidget::ISliderSetup>> m_sliders;
};

// Makes a fresh set for each panel, since Setup() takes the set over. The part of a name before
// the dot is the drop-down, the part after it the button inside, so lasso and polygon end up in
// one drop-down. The Rect entry gets no button, only a spacer in the row.
std::vector<std::unique_ptr<SelectionToolsWidget::ISelectorSetup>> Setups()
{
    using W = SelectionToolsWidget;
    std::vector<std::unique_ptr<W::ISelectorSetup>> setups;
    setups.push_back(std::make_unique<SelectorSetup>(0, W::Brush, "brushButton",
                                                     std::vector<QString>{"brushSize", "brushSoftness"}));
    setups.push_back(std::make_unique<SelectorSetup>(1, W::Lasso, "lassoSelectorButton.lassoButton",
                                                     std::vector<QString>{"lassoFeather"}));
    setups.push_back(std::make_unique<SelectorSetup>(1, W::Polygon, "lassoSelectorButton.polygonButton",
                                                     std::vector<QString>{}));
    setups.push_back(std::make_unique<SelectorSetup>(2, W::Rect, "", std::vector<QString>{}));
    setups.push_back(
        std::make_unique<SelectorSetup>(0, W::Eraser, "eraserButton", std::vector<QString>{"eraserSize"}));
    return setups;
}

class SelectionToolsWidgetTest : public ProviderFixture
{
};

TEST_F(SelectionToolsWidgetTest, TheRowGroupsTheLassoItemsAndACheckedSelectorShowsOnlyItsSliders)
{
    SelectionToolsWidget panel;
    panel.Setup(Setups(), std::string());
    // isVisible() is false for a child as long as its window is hidden, so the panel has to be on
    // screen for the visibility checks below.
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    auto* row = panel.findChild<QHBoxLayout*>("selectorsLayout");
    ASSERT_NE(row, nullptr);
    std::vector<QString> names;
    // A spacer is a layout item without a widget, so its null pointer has to be caught before the
    // name is read.
    for (int i = 0; i < row->count(); ++i)
        names.push_back(row->itemAt(i)->widget() ? row->itemAt(i)->widget()->objectName()
                                                 : QString("spacer"));
    // Five selectors give four items, because lasso and polygon share the drop-down.
    EXPECT_EQ(names, (std::vector<QString>{"brushButton", "lassoSelectorButton", "spacer", "eraserButton"}));
    auto* lasso = panel.findChild<LassoSelectionWidget*>("lassoSelectorButton");
    ASSERT_NE(lasso, nullptr);
    ASSERT_EQ(lasso->Buttons().size(), 2u);
    EXPECT_EQ(lasso->Buttons()[0]->objectName(), "lassoButton");
    EXPECT_EQ(lasso->Buttons()[0]->property(PropertyConstants::MODE).toString(), "LASSO");
    EXPECT_EQ(lasso->Buttons()[1]->property(PropertyConstants::MODE).toString(), "POLYGON");
    // Rect is in the setup but has no button, which gives null. Wand, in the next check, is not in
    // the setup at all and gives an empty list.
    EXPECT_EQ(panel.GetSelectorButton(SelectionToolsWidget::Rect), nullptr);
    EXPECT_TRUE(panel.GetSliders(SelectionToolsWidget::Wand).empty());

    Zelbor::Testing::BusProbe focus;
    focus.ListenTo(TirvaneInt::IObjectsConnectorID::SET_WORKSPACE_FOCUS);
    QWidget* additional = panel.findChild<QWidget*>("frameToolsAdditional");
    EXPECT_FALSE(additional->isVisible());
    QAbstractButton* brush = panel.GetSelectorButton(SelectionToolsWidget::Brush);
    // A click changes the checked state only of a checkable button, and the panel shows a
    // selector's sliders when it becomes checked.
    brush->setCheckable(true);
    brush->click();
    EXPECT_TRUE(additional->isVisible());
    // One click sends exactly one request for the workspace focus.
    EXPECT_EQ(focus.received, std::vector<bool>{true});
    for (AbstractSliderWidget* slider : panel.GetSliders(SelectionToolsWidget::Brush)) {
        EXPECT_TRUE(slider->isVisible());
    }
    // Asking for the slider makes it, but it stays hidden because its selector is not checked.
    EXPECT_FALSE(panel.GetSlider(SelectionToolsWidget::Lasso, "lassoFeather")->isVisible());
    brush->setChecked(false);
    EXPECT_FALSE(additional->isVisible());
}

// A selector's sliders are made when it is first checked or asked for: in the selectors' order below the
// sliders already made, at their stored values, and handed then to whoever waits for one of them.
TEST_F(SelectionToolsWidgetTest, SlidersAreMadeWhenTheirSelectorIsFirstCheckedOrAskedFor)
{
    // The key is made of the prefix, a slash, the panel's class name, an underscore, the slider's
    // name and "Value". The number 37 differs from the setup's 10, so a value read from the
    // settings can be recognised.
    MainSettings().SetInt("Lazy/Zelbor::Tirvane::SelectionToolsWidget_eraserSizeValue", 37);
    SelectionToolsWidget panel;
    panel.Setup(Setups(), "Lazy");
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Lists the sliders in the order of their layout, which shows both which ones exist and where
    // they were inserted.
    const auto made = [&panel] {
        std::vector<QString> names;
        auto* settings = panel.findChild<QWidget*>("frameSettings");
        for (int i = 0; i < settings->layout()->count(); ++i)
            names.push_back(settings->layout()->itemAt(i)->widget()->objectName());
        return names;
    };
    // Setup() and showing the panel make no slider yet.
    EXPECT_TRUE(made().empty());

    std::vector<std::pair<QString, int>> handed;
    // Notes the value at the moment of the call, which shows whether the stored value was already
    // in place when the slider was handed over.
    const auto record = [&handed](AbstractSliderWidget* slider) {
        handed.emplace_back(slider->objectName(), slider->GetValue());
    };
    panel.WhenSliderMade(SelectionToolsWidget::Eraser, "eraserSize", record);
    // A name that no setup has: the request is accepted, but its callback never runs, even when
    // the eraser's sliders are made.
    panel.WhenSliderMade(SelectionToolsWidget::Eraser, "noSuchSlider", record);
    EXPECT_TRUE(handed.empty());

    QAbstractButton* eraser = panel.GetSelectorButton(SelectionToolsWidget::Eraser);
    eraser->setCheckable(true);
    eraser->click();
    EXPECT_EQ(made(), std::vector<QString>{"eraserSize"});
    // Handed over once and with 37, so the stored value was applied before the callback ran.
    EXPECT_EQ(handed, (std::vector<std::pair<QString, int>>{{"eraserSize", 37}}));
    EXPECT_TRUE(panel.GetSlider(SelectionToolsWidget::Eraser, "eraserSize")->isVisible());

    // Asked for, the brush's sliders come before the eraser's and stay hidden while it is not checked.
    const std::vector<AbstractSliderWidget*> brush = panel.GetSliders(SelectionToolsWidget::Brush);
    ASSERT_EQ(brush.size(), 2u);
    // Nothing is stored for this slider, so it has the value from its setup.
    EXPECT_EQ(brush[0]->GetValue(), 10);
    EXPECT_FALSE(brush[0]->isVisible());
    // The brush's sliders were made last but stand first, since the order follows the selectors
    // and not the time of making.
    EXPECT_EQ(made(), (std::vector<QString>{"brushSize", "brushSoftness", "eraserSize"}));
    EXPECT_EQ(brush[1]->accessibleName(), "brushSoftness");

    // A slider already made is handed over at once; asking again makes nothing new.
    panel.WhenSliderMade(SelectionToolsWidget::Brush, "brushSize", record);
    // The callback ran within the call, without any wait, as the slider already existed.
    EXPECT_EQ(handed.back(), std::make_pair(QString("brushSize"), 10));
    // The same pointers as before, so the existing widgets are returned and not equal copies.
    EXPECT_EQ(panel.GetSliders(SelectionToolsWidget::Brush), brush);
    EXPECT_EQ(made().size(), 3u);
}

TEST_F(SelectionToolsWidgetTest, SlidersPersistUnderThePrefixOnly)
{
    const std::string key = "Owner/Zelbor::Tirvane::SelectionToolsWidget_eraserSizeValue";
    // A value outside the slider's range of 1 to 100, so that writing any slider value over it
    // would show.
    MainSettings().SetInt(key, -1);
    {
        // The panel is gone at the end of the block, so the check after it also covers whatever is
        // written when the panel is destroyed.
        SelectionToolsWidget panel;
        panel.Setup(Setups(), std::string());
        // With no prefix the new value must not be stored under the other owner's key. Asking for
        // the slider makes it, so the panel need not be shown.
        panel.GetSlider(SelectionToolsWidget::Eraser, "eraserSize")->SetValue(44);
    }
    EXPECT_EQ(MainSettings().GetInt(key, 0), -1);
    {
        SelectionToolsWidget panel;
        panel.Setup(Setups(), "Owner");
        panel.GetSlider(SelectionToolsWidget::Eraser, "eraserSize")->SetValue(44);
    }
    EXPECT_EQ(MainSettings().GetInt(key, 0), 44);
    // A new panel with the same prefix starts at the stored 44 and not at the setup's 10.
    SelectionToolsWidget panel;
    panel.Setup(Setups(), "Owner");
    EXPECT_EQ(panel.GetSlider(SelectionToolsWidget::Eraser, "eraserSize")->GetValue(), 44);
}

// Uses a real document and its drawer, so the buttons react to actual changes of the selection and
// not to calls made by the test.
TEST_F(SelectionToolsWidgetTest, ClearInvertAndEraserFollowTheSelection)
{
    const std::string path = Image("select");
    WorkspaceControllerProvider documents(false, nullptr, false);
    const std::shared_ptr<IWorkspaceController> document =
        WorkspaceController::Create(documents, ioPath(path), std::string());

    SelectionToolsWidget panel;
    panel.Setup(Setups(), std::string());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Connects the panel to the drawer's events, through which it learns of a changed selection;
    // the next call gives it the document itself.
    document->RegisterDrawerEventHandler(&panel);
    panel.SetWorkspaceController(document);
    QAbstractButton* clear = panel.GetClearSelectionButton();
    QAbstractButton* eraser = panel.GetSelectorButton(SelectionToolsWidget::Eraser);
    auto* invert = panel.findChild<QAbstractButton*>("invertButton");
    // Nothing is selected yet, so there is nothing to clear, invert or erase.
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_FALSE(invert->isEnabled());
    EXPECT_FALSE(eraser->isEnabled());

    const SP<DovizIded::IDovizIdedDrawer> drawer = document->GetTirvaneDrawer();
    // With the selection brush set, the start and stop at one point below make a small selection
    // instead of painting on the image.
    drawer->SetSettingsPainter(DovizIded::SettingsPainterSelBrush::Create(), nullptr);
    drawer->PaintStart(10, 10);
    drawer->PaintStop(10, 10, false);
    // The button may follow the stroke with a delay, so its state is waited for; the eraser and
    // invert buttons are checked after that.
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return clear->isEnabled(); }));
    EXPECT_TRUE(eraser->isEnabled());
    // Compared with the drawer's own answer, since whether a selection can be inverted is for the
    // drawer to decide.
    EXPECT_EQ(invert->isEnabled(), drawer->CanInvertSelection());

    int cleared = 0;
    // The panel only signals the wish to clear; the selection goes away because this handler
    // clears the mask.
    QObject::connect(&panel, &SelectionToolsWidget::clearSelection, &panel, [&] {
        ++cleared;
        drawer->ClearMask();
    });
    clear->click();
    EXPECT_EQ(cleared, 1);
    // Checked without a wait: the button has to be disabled by the time the click returns.
    EXPECT_FALSE(clear->isEnabled());
    // The document was made before the panel and outlives it, so the panel has to be taken off its
    // list of handlers before it is destroyed.
    document->UnregisterDrawerEventHandler(&panel);
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
