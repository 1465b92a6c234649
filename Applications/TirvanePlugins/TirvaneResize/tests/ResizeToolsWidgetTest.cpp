// The resize presets and the resize panel on real documents: presets by unit and orientation, limits,
// units, presets applied with keep-ratio, Apply as one resize step, reset, statistics and keyboard order.
#include <TirvaneResize/PresetInfo.h>
#include <TirvaneResize/RudidPlugin.h>
#include <TirvaneResize/UI/ResizePresetButton.h>
#include <TirvaneResize/UI/ResizePresetsWidget.h>
#include <TirvaneResize/UI/ResizeToolsWidget.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Settings/SettingsResizer.h>

#include <Testing/ToolPanelDocument.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;
using UOM = DovizIded::ResizeSettings::SizeUOM;

// Checks the preset table first and then the widget that shows it. A preset's position in
// g_Presets is the id used throughout these tests, so inserting one in the middle shifts the ids
// after it.
TEST(ResizePresets, TableNamesAndPages)
{
    // Fatal on purpose: the lines below index the table up to 29 and would read past the end of a
    // shorter one.
    ASSERT_EQ(g_Presets.size(), 30u);
    EXPECT_EQ(g_Presets[0]->GetName(Horizontal, false), QString::fromUtf8("640 \u00d7 480 px"));
    EXPECT_EQ(g_Presets[9]->GetName(Horizontal, false), QString::fromUtf8("75 \u00d7 75 %"));
    EXPECT_EQ(g_Presets[20]->GetName(Horizontal, false), QString::fromUtf8("A4 (29.7 \u00d7 21 cm)"));
    EXPECT_EQ(g_Presets[20]->GetName(Vertical, false), QString::fromUtf8("A4 (21 \u00d7 29.7 cm)"));
    // Comparing the count as well as each id proves that the main presets are exactly these 21;
    // the loop alone would miss an extra one.
    const int mains[] = {0, 1, 2, 4, 6, 7, 9, 10, 11, 12, 13, 14, 16, 20, 21, 24, 25, 26, 27, 28, 29};
    int mainCount = 0;
    for (const auto& preset : g_Presets)
        mainCount += preset->IsMain();
    EXPECT_EQ(mainCount, static_cast<int>(std::size(mains)));
    for (int id : mains)
        EXPECT_TRUE(g_Presets[id]->IsMain()) << id;
    // Pixels 0 to 8, percent 9 to 11, centimetres 12 to 23, inches 24 to 29.
    for (size_t id = 0; id < g_Presets.size(); ++id) {
        const UOM unit = id < 9    ? UOM::Pixels
                         : id < 12 ? UOM::Percents
                         : id < 24 ? UOM::Centimeters
                                   : UOM::Inches;
        EXPECT_EQ(g_Presets[id]->GetUOM(), unit) << id;
    }
    // A preset is stored with one pair of sides, and the orientation decides which is the width:
    // preset 29 is 12 by 8 when horizontal and 8 wide when vertical.
    EXPECT_EQ(g_Presets[29]->GetWidth(Horizontal), 12);
    EXPECT_EQ(g_Presets[29]->GetHeight(Horizontal), 8);
    EXPECT_EQ(g_Presets[29]->GetWidth(Vertical), 8);

    ResizePresetsWidget widget;
    auto* pages = widget.findChild<QStackedWidget*>(QStringLiteral("mainPresetsWidget"));
    auto* tabs = widget.findChild<QTabWidget*>(QStringLiteral("popupTab"));
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(pages->count(), 4);
    // The main presets split by unit: ids 0, 1, 2, 4, 6 and 7 give six pixel tiles, 9 to 11 give
    // three for percent, and centimetres and inches have six each.
    const int tiles[] = {6, 3, 6, 6};
    for (int unit = 0; unit < 4; ++unit) {
        EXPECT_EQ(pages->widget(unit)->findChildren<ResizePresetButton*>().size(), tiles[unit]) << unit;
        // The enum value serves as the page index and the tab index, so the order of SizeUOM, of
        // the pages and of the tabs must agree.
        widget.UpdateState(static_cast<UOM>(unit), Horizontal, false);
        EXPECT_EQ(pages->currentIndex(), unit);
        EXPECT_EQ(tabs->currentIndex(), unit);
    }
    // Tile names hold the position counted from 1, then the unit: this is the third tile on the
    // percent page.
    EXPECT_NE(pages->widget(1)->findChild<QAbstractButton*>(QStringLiteral("presetButton3_1")), nullptr);
    ResizePresetButton tile(2, UOM::Centimeters);
    // Qt style sheets write the :: of a namespaced class as --. The selector names the panel
    // class, the stack and the tile, so renaming one of them would leave the tile without its
    // style.
    EXPECT_TRUE(tile.createCustomStyleSheet().startsWith(
        "Zelbor--Tirvane--TirvaneResize--ResizeToolsWidget #mainPresetsWidget #presetButton2_2 "));
    EXPECT_TRUE(
        tile.createCustomStyleSheet().contains(":/TirvaneResize/Background/sizePresets/cm/2/vertical/"));
}

TEST(ResizePresets, TilesAndListShareTheChoice)
{
    // The parent on the stack owns the widget and deletes it at the end of the test.
    QWidget parent;
    auto* widget = new ResizePresetsWidget(&parent);
    widget->UpdateState(UOM::Centimeters, Horizontal, false);
    QSignalSpy spy(widget, &ResizePresetsWidget::presetChanged);
    auto* tabs = widget->findChild<QTabWidget*>(QStringLiteral("popupTab"));
    // The centimetre tiles stand for ids 12, 13, 14, 16, 20 and 21, so the fifth one is preset 20,
    // the A4 size.
    auto* a4Tile = widget->findChild<QAbstractButton*>(QStringLiteral("presetButton5_2"));
    ASSERT_NE(a4Tile, nullptr);
    QAbstractButton* a4Entry = nullptr;
    QAbstractButton* a6Entry = nullptr;
    for (QPushButton* entry : tabs->findChildren<QPushButton*>()) {
        // A button without the property yields 0 here, which is harmless because only 20 and 22
        // are searched for.
        if (entry->property("PresetID").toInt() == 20)
            a4Entry = entry;
        if (entry->property("PresetID").toInt() == 22)
            a6Entry = entry;
    }
    ASSERT_NE(a4Entry, nullptr);
    ASSERT_NE(a6Entry, nullptr);
    EXPECT_EQ(a4Entry->text(), QString::fromUtf8("A4 (29.7 \u00d7 21 cm)"));

    parent.show();
    auto* another = widget->findChild<QPushButton*>(QStringLiteral("additionalSizesButton"));
    ASSERT_NE(another, nullptr);
    another->click();
    ASSERT_TRUE(tabs->isVisible());
    // Preset 22 is not a main preset and has no tile. Choosing it in the list leaves the A4 tile
    // unchecked, reports tab 1 and closes the popup.
    a6Entry->click();
    EXPECT_EQ(widget->GetActivePreset(), g_Presets[22]);
    EXPECT_EQ(widget->GetPresetTab(), 1);
    EXPECT_FALSE(a4Tile->isChecked());
    EXPECT_FALSE(tabs->isVisible());

    // A tile choice goes the other way: the matching list entry becomes checked and the reported
    // tab returns to 0.
    a4Tile->click();
    EXPECT_TRUE(a4Entry->isChecked());
    EXPECT_EQ(widget->GetPresetTab(), 0);
    EXPECT_EQ(widget->GetActivePreset(), g_Presets[20]);

    a4Tile->click();
    // One signal each for the list entry, the tile and the second click on that tile, which clears
    // the choice and sends a null preset.
    ASSERT_EQ(spy.size(), 3);
    EXPECT_EQ(spy.back().at(0).value<IPresetInfo::Ptr>(), nullptr);
    EXPECT_EQ(widget->GetActivePreset(), nullptr);

    // Selects the tile again so that there is a choice to drop. ResetActivePreset then has to
    // clear it without a signal, unlike a click by the user.
    a4Tile->click();
    const int before = spy.size();
    widget->ResetActivePreset();
    EXPECT_EQ(spy.size(), before);
    EXPECT_EQ(widget->GetActivePreset(), nullptr);
}

// Runs the panel made by the plugin's own factory on a document. A test calls Open before it uses
// the helpers, since they dereference m_panel, and may call it again to start over with another
// picture.
class ResizeToolsWidgetTest : public ::testing::Test
{
protected:
    void Open(int width, int height, double resolution = 0)
    {
        // Torn down in the reverse order of creation: the panel comes from the plugin, and the
        // plugin was created with the document's registry. TearDown keeps the same order.
        m_panel.reset();
        m_plugin = nullptr;
        m_document = std::make_unique<Testing::ToolPanelDocument>(width, height, resolution);
        m_plugin = RudidPlugin::Create({}, m_document->registry);
        // The fixture takes ownership of the panel. The static_cast relies on the first item being
        // the resize panel; PluginHasOnePanelAndNoPaintMode checks that it is the only item and
        // has the Resize id.
        m_panel.reset(static_cast<ResizeToolsWidget*>(m_plugin->items.at(0).panelFactory()));
        m_panel->SetWorkspaceController(m_document->document);
        m_panel->show();
        // Comes after the controller is set, so the panel already has its document when it learns
        // that Resize is the current tool.
        m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Resize);
    }
    void TearDown() override
    {
        m_panel.reset();
        m_plugin = nullptr;
        m_document.reset();
    }
    template <class T>
    T* Find(const QString& name) const
    {
        T* child = m_panel->findChild<T*>(name);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The null pointer is still returned, so a caller that dereferences it crashes just
        // after the failure is logged.
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QDoubleSpinBox* Width() const { return Find<QDoubleSpinBox>("spinBoxWidth"); }
    QDoubleSpinBox* Height() const { return Find<QDoubleSpinBox>("spinBoxHeight"); }
    QCheckBox* Keep() const { return Find<QCheckBox>("keepRatioCheckbox"); }
    void Unit(int unit) const { Find<QComboBox>("comboBoxUOM")->setCurrentIndex(unit); }
    void ChoosePreset(int id) const
    {
        for (QPushButton* entry : m_panel->findChildren<QPushButton*>()) {
            // The isValid check matters for id 0: a button without the property would also convert
            // to 0 and could be clicked by mistake.
            if (entry->property("PresetID").isValid() && entry->property("PresetID").toInt() == id) {
                entry->click();
                return;
            }
        }
        ADD_FAILURE() << "no preset " << id;
    }
    // The resize of the document's last step.
    DovizIded::EffectsSettings LastStep() const
    {
        return m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    }

    // Members are destroyed in reverse order, so this declaration order also lets the panel go
    // before the plugin and the document last.
    std::unique_ptr<Testing::ToolPanelDocument> m_document;
    boost::intrusive_ptr<IRudidPlugin> m_plugin;
    std::unique_ptr<ResizeToolsWidget> m_panel;
};

TEST_F(ResizeToolsWidgetTest, PluginHasOnePanelAndNoPaintMode)
{
    Open(400, 300);
    for (const auto& [name, mode] : IPaintToolsRegistrator::s_paintModes)
        EXPECT_NE(mode.toolId, DovizIded::IToolsId::Resize) << name;
    ASSERT_EQ(m_plugin->items.size(), 1u);
    EXPECT_EQ(m_plugin->items[0].toolId, DovizIded::IToolsId::Resize);
    EXPECT_EQ(m_plugin->items[0].name, QStringLiteral("resize"));
    EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::EMPTY);
    EXPECT_EQ(Find<QLabel>("labelCurrentSize")->text(),
              QString::fromUtf8("Current image size is 400 \u00d7 300"));
}

TEST_F(ResizeToolsWidgetTest, LimitsAndDecimalsFollowUnitAndKeepRatio)
{
    Open(4000, 3000);
    EXPECT_TRUE(Keep()->isChecked());
    // With the ratio kept, the longer side gets the full limit and the other follows: 10000 * 3000
    // / 4000 = 7500. Without it, both sides may reach 10000.
    EXPECT_EQ(Width()->maximum(), 10000);
    EXPECT_EQ(Height()->maximum(), 7500);
    Keep()->setChecked(false);
    EXPECT_EQ(Height()->maximum(), 10000);
    Keep()->setChecked(true);
    const int decimals[] = {0, 2, 3, 3};
    for (int unit = 0; unit < 4; ++unit) {
        Unit(unit);
        EXPECT_EQ(Width()->decimals(), decimals[unit]) << unit;
    }
    Unit(1);
    // The same limit in percent: 10000 of 4000 pixels is 250.
    EXPECT_DOUBLE_EQ(Width()->maximum(), 250);
    // A unit change keeps the target.
    Unit(0);
    // The kept ratio turns a width of 2000 into a height of 1500. The trip through inches and
    // centimetres must give exactly these back, although the boxes show only three decimals there.
    Width()->setValue(2000);
    Unit(3);
    Unit(2);
    Unit(0);
    EXPECT_EQ(m_panel->GetWidth(), 2000);
    EXPECT_EQ(m_panel->GetHeight(), 1500);
    // Typing below 1 changes nothing.
    Unit(1);
    Width()->setFocus();
    Width()->selectAll();
    // Real key strokes, because setValue would clamp to the box's minimum and so change the size
    // instead of leaving rejected text in the box.
    QTest::keyClicks(Width(), QStringLiteral("0.5"));
    EXPECT_EQ(m_panel->GetWidth(), 2000);
}

TEST_F(ResizeToolsWidgetTest, APresetInCentimetresUsesPrintResolution)
{
    const struct
    {
        double resolution;
        double expectedResolution;
    } rows[] = {{72, 300}, {600, DovizIded::ResizeSettings::NO_RESOLUTION}};
    for (const auto& row : rows) {
        Open(3000, 2000, row.resolution);
        ChoosePreset(20);
        EXPECT_EQ(Find<QComboBox>("comboBoxUOM")->currentIndex(), 2);
        if (row.resolution == 72) {
            // The preset is 29.7 by 21, but the picture is 3 to 2 and the ratio is kept, so the
            // height becomes 29.7 * 2 / 3 = 19.8. At 300 per inch the sides are 29.7 / 2.54 * 300
            // = 3507.9 and 19.8 / 2.54 * 300 = 2338.6, rounded to 3508 and 2339.
            EXPECT_EQ(Width()->text(), QStringLiteral("29.700"));
            EXPECT_EQ(Height()->text(), QStringLiteral("19.800"));
            EXPECT_EQ(m_panel->GetWidth(), 3508);
            EXPECT_EQ(m_panel->GetHeight(), 2339);
        }
        Find<QToolButton>("applyToolButton")->click();
        const DovizIded::EffectsSettings step = LastStep();
        ASSERT_EQ(step.GetEffects().size(), 1u);
        const auto* resize = dynamic_cast<const DovizIded::ResizeSettings*>(step.GetEffects()[0].get());
        ASSERT_NE(resize, nullptr);
        EXPECT_EQ(resize->GetResolution(), row.expectedResolution) << row.resolution;
        EXPECT_EQ(resize->GetUOM(), UOM::Centimeters);
        const auto& resizer = dynamic_cast<const Proc::SettingsResizer&>(resize->GetEffectSettingsRef());
        // The panel has already worked out the final pixels with the ratio applied, so the step
        // asks for an exact size at scale 1 and leaves the resizer nothing to fit.
        EXPECT_EQ(resizer.Mode, Proc::SettingsResizer::MODE_SIZE);
        EXPECT_EQ(resizer.Fit, Proc::SettingsResizer::FIT_EXACT);
        EXPECT_EQ(resizer.AspectNum, 1);
        EXPECT_EQ(resizer.AspectDen, 1);
        EXPECT_TRUE(resizer.ExactWidth);
        EXPECT_TRUE(resizer.ExactHeight);
        EXPECT_EQ(resizer.Method, Proc::SettingsResizer::METHOD_BICUBIC);
        EXPECT_EQ(resizer.Scale, 1.0);
        if (row.resolution == 72) {
            EXPECT_EQ(resizer.Width, 3508);
            EXPECT_EQ(resizer.Height, 2339);
        }
    }
}

TEST_F(ResizeToolsWidgetTest, HalfSizeAppliesRoundedAndTheFrameStartsOver)
{
    Open(1001, 751);
    ChoosePreset(10);
    Find<QToolButton>("applyToolButton")->click();
    // Checked before any waiting: Reset has to be disabled by Apply itself, not by the new frame.
    EXPECT_FALSE(Find<QToolButton>("resetToolButton")->isEnabled());
    const DovizIded::EffectsSettings step = LastStep();
    const DovizIded::StatisticSettings& statistics = step.GetStatisticSettings();
    EXPECT_EQ(statistics.GetName(), Statistics::NAME_RESIZE);
    // Half of 1001 by 751 is 500.5 by 375.5. The statistics report these unrounded values, while
    // the picture itself gets whole pixels, with halves rounded up to 501 by 376.
    EXPECT_EQ(statistics.GetParams().at(Statistics::KEY_WIDTH), "500.500000");
    EXPECT_EQ(statistics.GetParams().at(Statistics::KEY_HEIGHT), "375.500000");
    EXPECT_EQ(statistics.GetParams().at(Statistics::KEY_PRESET_NAME), "50 \u00d7 50 %");
    EXPECT_EQ(statistics.GetParams().at(Statistics::KEY_RESIZE_UNITS), "1");
    EXPECT_EQ(statistics.GetEffectNames(), std::vector<std::string>{Proc::SettingsResizer::CLASS_ID});
    EXPECT_EQ(m_document->ImageSize(), QSize(501, 376));

    // The frame event: the new size, the unit kept, no preset, keep-ratio checked.
    EXPECT_TRUE(Testing::WaitForCondition(
        [this] {
            return Find<QLabel>("labelCurrentSize")->text() ==
                   QString::fromUtf8("Current image size is 501 \u00d7 376");
        },
        20000));
    EXPECT_EQ(Find<QComboBox>("comboBoxUOM")->currentIndex(), 1);
    EXPECT_TRUE(Keep()->isChecked());
    EXPECT_FALSE(Find<QToolButton>("applyToolButton")->isEnabled());
}

TEST_F(ResizeToolsWidgetTest, LeavingOrResettingAPendingSizeIsReported)
{
    Open(400, 300);
    const std::string canceled = Statistics::NAME_RESIZE + Statistics::SUFFIX_CANCELED;
    const std::string reset = Statistics::NAME_RESIZE + Statistics::SUFFIX_RESETED;
    // Nothing has been edited yet, so leaving the tool is not a cancel. After the width is set to
    // 200 the same call logs one, and Reset logs its own event and restores 400.
    m_panel->OnRequestToolChange();
    EXPECT_EQ(m_document->statistics.Count(canceled), 0u);
    Width()->setValue(200);
    m_panel->OnRequestToolChange();
    EXPECT_EQ(m_document->statistics.Count(canceled), 1u);
    Find<QToolButton>("resetToolButton")->click();
    EXPECT_EQ(m_document->statistics.Count(reset), 1u);
    EXPECT_EQ(m_panel->GetWidth(), 400);
}

TEST_F(ResizeToolsWidgetTest, TabWrapsBetweenTheSizeBoxes)
{
    Open(400, 300);
    // Keyboard focus goes only to an active window, so the test stops here if the platform does
    // not activate the panel.
    QApplication::setActiveWindow(m_panel.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_panel.get()));
    Height()->setFocus();
    QTest::keyClick(Height(), Qt::Key_Tab);
    EXPECT_TRUE(Width()->hasFocus());
    // Arriving by Tab selects the whole text, so that typing replaces the old number.
    EXPECT_EQ(Width()->findChild<QLineEdit*>()->selectedText(), Width()->text());
    // Qt delivers Shift+Tab as Key_Backtab, so that key is sent with the Shift modifier.
    QTest::keyClick(Width(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Height()->hasFocus());
}

// The window shows the resized picture as a newly opened one; the panel sets no zoom of its own after
// Apply, not even the one shown when Apply was pressed.
TEST_F(ResizeToolsWidgetTest, ThePanelLeavesTheZoomToTheWindowAfterApply)
{
    Open(1200, 800);
    // Leaves room above the 200 and 400 percent used below, so that neither is cut to a smaller
    // maximum.
    m_document->view->SetRestrictionForScale(IScalableView::ScaleMaximum, 800);
    m_document->view->ScaleToPercent(200);
    ASSERT_NEAR(m_document->view->GetCurrentScalePercent(), 200, 1e-6);
    ChoosePreset(11);
    Find<QToolButton>("applyToolButton")->click();
    // The user zooms in before the new frame arrives.
    m_document->view->ScaleToPercent(400);
    EXPECT_TRUE(
        Testing::WaitForCondition([this] { return m_document->ImageSize() == QSize(300, 200); }, 20000));
    // Handles events still queued behind the new frame, so that a late zoom change would show in
    // the check below.
    QApplication::processEvents();
    EXPECT_NEAR(m_document->view->GetCurrentScalePercent(), 400, 1e-6);
}

TEST_F(ResizeToolsWidgetTest, APanelLeavesItsDocumentsBehind)
{
    Open(400, 300);
    // This local is destroyed before TearDown runs, which is why the panel is reset inside the
    // test, while the document still exists.
    Testing::ToolPanelDocument second(200, 100);
    m_panel->SetWorkspaceController(second.document);
    m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Resize);
    // Half the width of the second picture leaves a size pending, so the tool change logs a
    // cancel. It must be counted on the second document alone, not on the one the panel was opened
    // with.
    Width()->setValue(100);
    m_panel->OnRequestToolChange();
    const std::string canceled = Statistics::NAME_RESIZE + Statistics::SUFFIX_CANCELED;
    EXPECT_EQ(second.statistics.Count(canceled), 1u);
    EXPECT_EQ(m_document->statistics.Count(canceled), 0u);

    // A destroyed panel hears no more of the documents it listened to.
    m_panel.reset();
    DovizIded::EffectsSettings package;
    package.GetEffects().push_back(DovizIded::IEffectSettings::Ptr(new DovizIded::ResizeSettings()));
    // Both documents get a step once the panel is gone. There is no expectation: a call into the
    // deleted panel would show up as a crash, and the wait gives late events time to arrive.
    second.Drawer()->ApplyEffectsSettings(package, {});
    m_document->Drawer()->ApplyEffectsSettings(package, {});
    QTest::qWait(50);
}

TEST(ResizePanelWithoutDocument, PresetsAndKeepRatioWaitForAnImage)
{
    // The weak pointer is empty and no controller is set, so the panel's handlers run with no
    // picture to work on.
    ResizeToolsWidget panel{std::weak_ptr<IPaintTool>()};
    auto* keep = panel.findChild<QCheckBox*>(QStringLiteral("keepRatioCheckbox"));
    // Setting both values makes the box toggle at least once whatever its initial state, so its
    // handler is sure to run.
    keep->setChecked(true);
    keep->setChecked(false);
    for (QPushButton* entry : panel.findChildren<QPushButton*>()) {
        if (entry->property("PresetID").isValid() && entry->property("PresetID").toInt() == 10)
            entry->click();
    }
    // Preset 10 means 50 percent, but there is no picture to take half of, so the width stays at
    // 1, the minimum of the box.
    EXPECT_EQ(panel.GetWidth(), 1);
    // Passes if the click simply returns; with no document there is no result to compare.
    panel.findChild<QToolButton*>(QStringLiteral("applyToolButton"))->click();
}

}  // namespace
}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
