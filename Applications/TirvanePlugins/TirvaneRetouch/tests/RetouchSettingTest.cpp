// The item setting base on a real document: intensity strokes, apply and reset, the unapplied-change
// test, the intensity range, the custom colour in the preferences, document changes and statistics.
#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvanePluginsInt/PaintTools.h>
#include <TirvaneUtil/DrawingTools/IBasePaintBrushSettings.h>
#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <PictureParams/SettingsEffectEmpty.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <Testing/ToolPanelDocument.h>

#include "PaintToolProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;

// The strength is set on the processing settings before they are wrapped, and each call makes a
// new object, so no two items begin with a shared effect.
DovizIded::IEffectSettings::Ptr Vibrance(int strength)
{
    Proc::SettingsEffectVibrance settings;
    settings.SetStrength(strength);
    return DovizIded::IEffectSettings::Ptr(new DovizIded::VibranceSettings(settings));
}

// Builds an item with one vibrance effect of strength 80 and fixed starting values that the tests
// compare against: size 40, softness 30, intensity 50, colour (200, 10, 10) and custom colour (10,
// 200, 10). The modes are held as references, so pass long-lived strings such as the PaintTools
// constants.
SP<EffectSetting> MakeItem(const std::string& name, int minPercent = 15, int maxPercent = 100,
                           std::vector<std::reference_wrapper<const std::string>> modes = {
                               PaintTools::RETOUCH_LIPSTICK_BRUSH})
{
    IRetouchSetting::Initializer initializer{name};
    initializer.size = 40;
    initializer.softness = 30;
    // The 50 is the starting slider position; the two percentages are the ends of the range onto
    // which the slider is mapped.
    initializer.intensity = {50, minPercent, maxPercent, false};
    initializer.color = Proc::Color(200, 10, 10);
    initializer.customColor = Proc::Color(10, 200, 10);
    initializer.paintModes = std::move(modes);
    initializer.adjusters = IRetouchSetting::ColorAdjusters | IRetouchSetting::IntensityAdjusters;
    return SP<EffectSetting>(new EffectSetting(std::move(initializer), {Vibrance(80)}));
}

// Needs the test program to run with an App::Application as its Qt application, because
// qobject_cast gives null for any other class.
std::shared_ptr<App::ISettingsManager> Preferences()
{
    return qobject_cast<App::Application*>(QCoreApplication::instance())->GetSettingsManager();
}

// Each test gets its own 120 by 80 document, so step counts, positions and recorded events come
// from that test alone. The items are locals of the test bodies and go before TearDown drops the
// document.
class RetouchSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(120, 80);
        // The items open strokes here without a paint tool having been activated, so the fixture
        // puts a painter on the drawer itself.
        m_document->Drawer()->SetSettingsPainter(DovizIded::SettingsPainterEffectBrush::Create(), nullptr);
    }
    void TearDown() override { m_document.reset(); }

    SP<DovizIded::IDovizIdedDrawer> Drawer() const { return m_document->Drawer(); }
    // Counts the recorded events of one name. An empty setting accepts every such event; otherwise
    // the setting name must match as a whole, so "Color" does not count "Custom color", and an
    // event without that key is left out.
    size_t Count(const std::string& event, const std::string& setting = std::string()) const
    {
        size_t count = 0;
        for (const auto& entry : m_document->statistics.events) {
            const auto found = entry.second.find(Statistics::KEY_SETTING_NAME);
            // The comparison adds 1 or 0. The iterator is compared with end() before it is read,
            // since not every event has to carry a setting name.
            count += entry.first == event &&
                     (setting.empty() || (found != entry.second.end() && found->second == setting));
        }
        return count;
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
};

// Runs without the fixture because the missing document is the point: asking for changes and
// resetting are harmless, while applying must report the error.
TEST(RetouchSettingWithoutDocumentTest, NothingChangesAndApplyingNeedsADocument)
{
    SP<EffectSetting> item = MakeItem(IRetouchNames::LIPSTICK);
    EXPECT_FALSE(item->HasChanges());
    EXPECT_NO_THROW(item->ResetChanges());
    // A try block is used instead of a throw macro so that the message can be checked too.
    try {
        item->ApplyChanges();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        // Searching backwards from position 0 can match only at the very start, so this tests a
        // prefix and ignores whatever text follows it.
        EXPECT_EQ(std::string(error.what()).rfind("The WorkspaceController is not defined.", 0), 0u);
    }
}

// The blend value falls as the intensity rises. Position 1 stands for the lower percentage and
// position 100 for the upper one. The expected numbers fit 255 minus the whole part of 254 times
// the percentage: 15 percent gives 255 - 38 = 217, 70 percent gives 255 - 177 = 78, and 100
// percent gives 1.
TEST(RetouchSettingRangeTest, SliderPositionsMapOntoBlendValues)
{
    const struct
    {
        int minPercent;
        int maxPercent;
        int atOne;
        int atHundred;
    } rows[] = {{15, 100, 217, 1}, {15, 70, 217, 78}, {0, 100, 255, 1}};
    for (const auto& row : rows) {
        SP<EffectSetting> item = MakeItem(IRetouchNames::SKIN, row.minPercent, row.maxPercent);
        const struct
        {
            int position;
            int blend;
        } ends[] = {{1, row.atOne}, {100, row.atHundred}};
        for (const auto& end : ends) {
            // Without a document no stroke can open: the value is set through the range alone.
            item->SetWorkspaceController({});
            // An exception is tolerated but not required. The checks after it still expect the new
            // position, so the item has to store the value before it tries to paint.
            try {
                item->SetIntensity(end.position);
            } catch (const std::logic_error&) {
            }
            EXPECT_EQ(item->GetIntensity(), end.position);
            EXPECT_EQ(item->CreateEffectSettings().GetPackage().GetBlendValue(), end.blend)
                << row.minPercent << "-" << row.maxPercent << " at " << end.position;
        }
    }
}

// A gesture is any number of SetIntensity calls closed by one IntensityChangeEnd. The test holds
// apart two counts that are easily mixed up: undo steps grow with each gesture, while the
// statistics event appears once per document.
TEST_F(RetouchSettingTest, OneIntensityGestureIsOneStepReportedOncePerDocument)
{
    SP<EffectSetting> item = MakeItem(IRetouchNames::LIPSTICK);
    item->SetWorkspaceController(m_document->document);
    const unsigned steps = Drawer()->GetStepCount();
    // No end is signalled between the three values, so they share one open stroke and the step
    // count rises by 1, not by 3.
    for (int value : {30, 60, 90})
        item->SetIntensity(value);
    item->IntensityChangeEnd();
    EXPECT_EQ(Drawer()->GetStepCount(), steps + 1);
    EXPECT_TRUE(item->HasChanges());
    // A second gesture adds its own step, but the intensity event count below stays at 1.
    item->SetIntensity(40);
    item->IntensityChangeEnd();
    EXPECT_EQ(Drawer()->GetStepCount(), steps + 2);
    // The spelling is part of the reported value and has to match the event exactly.
    EXPECT_EQ(Count(Statistics::NAME_RETOUCH_SETTING_CLICK, "Intencity"), 1u);

    // A colour paints once at the current intensity and closes its stroke.
    item->SetColor(Proc::Color(1, 2, 3));
    // Each of the two colour calls adds a step without an end call: two gestures and two colours
    // make steps + 4. The custom colour came last, so it is also the current colour.
    item->SetCustomColor(Proc::Color(4, 5, 6));
    EXPECT_EQ(Drawer()->GetStepCount(), steps + 4);
    EXPECT_EQ(item->GetColor(), Proc::Color(4, 5, 6));
    EXPECT_EQ(Count(Statistics::NAME_RETOUCH_SETTING_CLICK, "Color"), 1u);
    EXPECT_EQ(Count(Statistics::NAME_RETOUCH_SETTING_CLICK, "Custom color"), 1u);
}

// Follows one item through two runs: paint and reset, then paint twice and apply. The second run
// starts on the state left by the reset, so the undo at the end must stop there and not go back to
// the untouched image.
TEST_F(RetouchSettingTest, ApplyMarksThePaintingAndResetReturnsToItsStart)
{
    SP<EffectSetting> item = MakeItem(IRetouchNames::LIPSTICK);
    item->SetWorkspaceController(m_document->document);
    // Taken before the first stroke, because the painting has to carry this position as its reset
    // index.
    const int start = Drawer()->GetCurrentPosition();
    item->SetIntensity(100);
    item->IntensityChangeEnd();
    ASSERT_TRUE(item->HasChanges());
    // Asking with -1 gives the settings at the current position; after the undo further down, the
    // same call returns the reset state. The package in them ties the painting to this tool and
    // item.
    const DovizIded::EffectsSettingsPackage painted =
        Drawer()->GetSettingsCore(-1).GetEffectsSettings().GetPackage();
    EXPECT_EQ(painted.GetName(), RetouchSetting::GetPackageName());
    EXPECT_EQ(painted.GetItemName(), IRetouchNames::LIPSTICK);
    EXPECT_EQ(painted.GetResetIndex(), start);
    EXPECT_EQ(painted.GetCurrentToolID(), DovizIded::IToolsId::Retouch);

    // Reset: the image of the reset index shows again.
    item->ResetChanges();
    EXPECT_FALSE(item->HasChanges());
    EXPECT_TRUE(Drawer()->GetSettingsCore(-1).GetEffectsSettings().IsReset());
    EXPECT_EQ(Count(Statistics::NAME_RETOUCH_RESETED), 1u);

    // The reset counts as a state in the history, so the second run is measured from here and not
    // from start.
    const int runStart = Drawer()->GetCurrentPosition();
    item->SetIntensity(100);
    item->IntensityChangeEnd();
    item->SetIntensity(60);
    item->IntensityChangeEnd();
    item->ApplyChanges();
    const DovizIded::EffectsSettings current = Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    // Applying puts an empty effect on top of the painting as a marker. It carries the same
    // package and item name as the strokes, and with it in place the item no longer reports
    // unapplied changes.
    EXPECT_TRUE(DovizIded::IEffectSettings::Find(current.GetEffects(), Proc::SettingsEffectEmpty::CLASS_ID));
    EXPECT_EQ(current.GetPackage().GetName(), RetouchSetting::GetPackageName());
    EXPECT_EQ(current.GetPackage().GetItemName(), IRetouchNames::LIPSTICK);
    EXPECT_FALSE(RetouchSetting::IsNonApplyRetouchSettings(IRetouchNames::LIPSTICK, current));
    EXPECT_FALSE(item->HasChanges());
    EXPECT_GT(Drawer()->GetCurrentPosition(), start);
    ASSERT_EQ(Count(Statistics::NAME_RETOUCH_APPLIED), 1u);
    // Reading the last event relies on the apply being the last thing reported so far.
    const auto& applied = m_document->statistics.events.back().second;
    EXPECT_EQ(applied.at(Statistics::KEY_RETOUCH_NAME), IRetouchNames::LIPSTICK);
    // No custom colour was chosen for this item, so its colour counts as one from the palette.
    EXPECT_EQ(applied.at(Statistics::KEY_RETOUCH_COLOUR_TYPE), Statistics::VAL_RETOUCH_COLOUR_TYPE_PALETTE);

    // The marker changes no pixel: one undo takes the item's painting back with it, to where its run
    // began; one redo brings both.
    const int marker = Drawer()->GetCurrentPosition();
    // The 100 stroke, the 60 stroke and the marker make three positions. The test stops here if
    // that is wrong, since the undo checks below build on it.
    ASSERT_EQ(marker, runStart + 3) << "two paintings and the marker";
    m_document->document->GetUndoEngine()->Undo();
    EXPECT_EQ(Drawer()->GetCurrentPosition(), runStart);
    EXPECT_TRUE(Drawer()->GetSettingsCore(-1).GetEffectsSettings().IsReset()) << "the reset the run began on";
    m_document->document->GetUndoEngine()->Redo();
    EXPECT_EQ(Drawer()->GetCurrentPosition(), marker);
    // Nothing may be left to redo, which shows that the single redo covered both strokes and the
    // marker.
    EXPECT_FALSE(m_document->document->GetUndoEngine()->CanRedo());
}

// Follows the custom colour through the preferences: a stored colour is offered on the first
// document, and moving to another document puts the default back, both in the item and in the
// store.
TEST_F(RetouchSettingTest, TheCustomColourLastsUntilTheNextDocument)
{
    // The key is spelled out as well as built, because a change in how it is put together would
    // leave colours that are already stored out of reach.
    const std::string key = "Zelbor::Tirvane::TirvaneRetouch::Setting_lipstickColor";
    EXPECT_EQ(RudidUtil::Settings::Name(IRetouchNames::LIPSTICK, "Color",
                                        "Zelbor::Tirvane::TirvaneRetouch::Setting"),
              key);
    // The colour is stored as a signed int and read back through uint32 below. The two casts keep
    // all 32 bits, even if the stored number is negative.
    Preferences()->SetInt(key, static_cast<int>(Proc::Color(1, 2, 3, 255).rgba()));
    {
        SP<EffectSetting> item = MakeItem(IRetouchNames::LIPSTICK);
        item->SetWorkspaceController(m_document->document);
        EXPECT_EQ(item->GetCustomColor(), Proc::Color(1, 2, 3, 255));
        // Size, intensity and custom colour are moved off their defaults so that the return to 40,
        // 50 and (10, 200, 10) on the next document can be seen.
        item->SetSize(10);
        item->SetIntensity(90);
        item->IntensityChangeEnd();
        item->SetCustomColor(Proc::Color(7, 8, 9, 255));

        Zelbor::Testing::ToolPanelDocument other(60, 60);
        other.Drawer()->SetSettingsPainter(DovizIded::SettingsPainterEffectBrush::Create(), nullptr);
        item->SetWorkspaceController(other.document);
        EXPECT_EQ(item->GetSize(), 40);
        EXPECT_EQ(item->GetIntensity(), 50);
        EXPECT_EQ(item->GetColor(), Proc::Color(200, 10, 10));
        EXPECT_EQ(item->GetCustomColor(), Proc::Color(10, 200, 10));
        // Two size changes give one event here, and the size change made on the first document
        // does not suppress it: the once-only rule starts again with each document.
        item->SetSize(12);
        item->SetSize(14);
        EXPECT_EQ(other.statistics.Count(Statistics::NAME_RETOUCH_SETTING_CLICK), 1u);
        item->SetCustomColor(Proc::Color(7, 8, 9, 255));
        // The second document was declared after the item and is destroyed first, so the item is
        // taken back to the fixture's document before the block ends. This change of document also
        // drops the custom colour set just above.
        item->SetWorkspaceController(m_document->document);
    }
    EXPECT_EQ(Proc::Color::FromRGBA(static_cast<std::uint32_t>(Preferences()->GetInt(key, 0))),
              Proc::Color(10, 200, 10));

    // Without a stored colour the default custom colour is offered.
    SP<EffectSetting> fresh = MakeItem(IRetouchNames::HAIR);
    // The hair item has a key of its own, so the lipstick colour stored above does not reach it.
    // The check needs preferences that hold no hair colour yet.
    fresh->SetWorkspaceController(m_document->document);
    EXPECT_EQ(fresh->GetCustomColor(), Proc::Color(10, 200, 10));
}

TEST_F(RetouchSettingTest, EffectSettingsHandOutCopies)
{
    SP<EffectSetting> item = MakeItem(IRetouchNames::SKIN);
    DovizIded::EffectsSettings first = item->CreateEffectSettings();
    ASSERT_EQ(first.GetEffects().size(), 1u);
    // Writes through the first result on purpose. If the item handed out its own effect, the
    // second result would show strength 1 instead of 80.
    dynamic_cast<Proc::SettingsEffectVibrance&>(first.GetEffects().front()->GetEffectSettingsRef())
        .SetStrength(1);
    const DovizIded::EffectsSettings second = item->CreateEffectSettings();
    EXPECT_NE(first.GetEffects().front().get(), second.GetEffects().front().get());
    EXPECT_EQ(dynamic_cast<const Proc::SettingsEffectVibrance&>(
                  static_cast<const DovizIded::IEffectSettings&>(*second.GetEffects().front())
                      .GetEffectSettingsRef())
                  .GetStrength(),
              80);
}

// Checks what an item hands to the paint tool for a mode: its button, a function that makes brush
// settings and a function that sets up a painter. The probe records these, so the test can call
// them itself.
TEST_F(RetouchSettingTest, ModesRegisterTheirButtonsBrushesAndPainters)
{
    const struct
    {
        const std::string& item;
        const std::string& mode;
        // The target index the brush settings must carry; it depends on the mode, not on values
        // given to the item.
        int brushValue;
    } rows[] = {
        {IRetouchNames::GLARE_REMOVE, PaintTools::RETOUCH_GLARE_REMOVE, 90},
        {IRetouchNames::LIPSTICK, PaintTools::RETOUCH_LIPSTICK_ERASE, 255},
    };
    for (const auto& row : rows) {
        SP<EffectSetting> item = MakeItem(row.item, 15, 100, {row.mode});
        item->SetWorkspaceController(m_document->document);
        auto tool = std::make_shared<Testing::PaintToolProbe>();
        item->Initialize(tool);
        ASSERT_EQ(tool->modes.size(), 1u);
        const Testing::PaintToolProbe::Mode& mode = tool->modes.front();
        EXPECT_EQ(mode.name, row.mode);
        EXPECT_EQ(mode.button, item->GetControlPane()->GetButtons().front());

        // The size changes after registration and the brush must still report 25, not 40. The
        // function therefore has to read the item when called, not when registered.
        item->SetSize(25);
        std::unique_ptr<IBasePaintBrushSettings> brush(mode.brush());
        EXPECT_EQ(brush->GetSettings()->GetSize(), 25u);
        EXPECT_EQ(brush->GetSettings()->GetSoftness(), 30);
        EXPECT_EQ(brush->GetSettings()->GetTargetIndex(), row.brushValue) << row.mode;

        SP<DovizIded::ISettingsPainter> painter(DovizIded::SettingsPainterEffectBrush::Create());
        // The function fills in a painter that already exists. The mode becomes its drawing tool
        // name, and the item becomes its statistics name and parameter.
        mode.painter(painter);
        EXPECT_EQ(painter->GetDrawingToolName(), row.mode);
        EXPECT_EQ(painter->GetStatisticSettings().GetSubName(), row.item);
        EXPECT_EQ(painter->GetStatisticSettings().GetParams().at(Statistics::KEY_RETOUCH_NAME), row.item);
    }
}

// Two items of the same name share one document and so judge the same history; only the eraser
// among their modes differs. An eraser can remove what a brush painted, so a stroke in the history
// is not enough for such an item, and painted areas decide instead.
TEST_F(RetouchSettingTest, AnItemWithAnEraserHasChangesOnlyWherePaintingRemains)
{
    SP<EffectSetting> brushOnly = MakeItem(IRetouchNames::LIPSTICK);
    SP<EffectSetting> withEraser =
        MakeItem(IRetouchNames::LIPSTICK, 15, 100,
                 {PaintTools::RETOUCH_LIPSTICK_BRUSH, PaintTools::RETOUCH_LIPSTICK_ERASE});
    brushOnly->SetWorkspaceController(m_document->document);
    withEraser->SetWorkspaceController(m_document->document);
    // A change of intensity paints the whole image without a brush: no painted area.
    brushOnly->SetIntensity(80);
    brushOnly->IntensityChangeEnd();
    std::vector<Proc::CropInfo> areas;
    EXPECT_FALSE(Drawer()->GetPaintedAreas(areas));
    EXPECT_TRUE(brushOnly->HasChanges());
    EXPECT_FALSE(withEraser->HasChanges());
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
