// The brush items on a real document: a stroke of an effect brush is one undoable step of the item, a
// change of intensity or colour reaches only the next stroke, and the blemish brush learns the new reset
// index after an apply.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/Settings/ColorBrushSetting.h>
#include <TirvaneRetouch/Settings/EffectBrushSetting.h>
#include <TirvaneRetouch/Settings/NoIntensitySetting.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>

#include <PictureParams/SettingsEffectReplaceChroma.h>
#include <PictureParams/SettingsEffectVibrance.h>

#include <Testing/ToolPanelDocument.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

// A test that needs more modes or colours changes those fields in the returned value before it
// builds the item, since the item takes the initializer in its constructor.
IRetouchSetting::Initializer Item(const std::string& name, const std::string& mode)
{
    IRetouchSetting::Initializer initializer{name};
    initializer.size = 20;
    initializer.softness = 0;
    initializer.intensity = {100, 15, 100, false};
    initializer.paintModes = {mode};
    return initializer;
}

// The document is 120 by 80 and the stroke runs from (10, 10) to (60, 40). At x = 30 the line is
// at y = 22, so the sample point (30, 20) lies under the brush of size 20, while (100, 70) is 50
// pixels from the stroke's end.
class BrushSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(120, 80); }
    void TearDown() override { m_document.reset(); }

    // The painter the paint tool would set for the item's first mode.
    SP<DovizIded::ISettingsPainter> Painter(RetouchSetting& item,
                                            const SP<DovizIded::ISettingsPainter>& painter)
    {
        // The probe collects the modes the item registers in Initialize, and the callback of the
        // first one configures the painter. The tests attach the item to the document before
        // calling this, and nothing can be painted with the item's settings until it has run.
        auto tool = std::make_shared<Testing::PaintToolProbe>();
        item.Initialize(tool);
        painter->SetCurrentTool(DovizIded::IToolsId::Retouch);
        tool->modes.front().painter(painter);
        m_document->Drawer()->SetSettingsPainter(painter, nullptr);
        return painter;
    }
    // Start, one move and stop together make one step of the history, which the step counts in the
    // tests rely on.
    void Stroke()
    {
        const SP<DovizIded::IDovizIdedDrawer> drawer = m_document->Drawer();
        drawer->PaintStart(10, 10);
        drawer->Paint(60, 40);
        drawer->PaintStop(60, 40, false);
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
};

TEST_F(BrushSettingsTest, AnEffectBrushStrokeIsOneUndoableStepOfTheItem)
{
    Proc::SettingsEffectVibrance vibrance;
    vibrance.SetStrength(90);
    SP<EffectBrushSetting> skin(
        new EffectBrushSetting(Item(IRetouchNames::SKIN, PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH),
                               {new DovizIded::VibranceSettings(vibrance)}));
    skin->SetWorkspaceController(m_document->document);
    // Read before the item's painter is set up. The reset index stored with the stroke must be
    // this position, the one the item started from.
    const int start = m_document->Drawer()->GetCurrentPosition();
    Painter(*skin, DovizIded::SettingsPainterEffectBlenderWithBrush::Create());
    const unsigned steps = m_document->Drawer()->GetStepCount();
    Stroke();

    ASSERT_EQ(m_document->Drawer()->GetStepCount(), steps + 1);
    // Index -1 asks for the latest step, here the stroke just painted.
    const DovizIded::EffectsSettingsPackage package =
        m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings().GetPackage();
    EXPECT_EQ(package.GetName(), RetouchSetting::GetPackageName());
    EXPECT_EQ(package.GetItemName(), IRetouchNames::SKIN);
    EXPECT_EQ(package.GetPaintModeName(), PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH);
    EXPECT_EQ(package.GetResetIndex(), start);
    EXPECT_EQ(package.GetCurrentToolID(), DovizIded::IToolsId::Retouch);
    EXPECT_TRUE(skin->HasChanges());

    // The item's changes are judged by what is left in the history: once its only stroke is
    // undone, HasChanges must turn false again.
    m_document->document->GetUndoEngine()->Undo();
    EXPECT_EQ(m_document->Drawer()->GetStepCount(), steps);
    EXPECT_FALSE(skin->HasChanges());
}

TEST_F(BrushSettingsTest, ApplyingKeepsThePaintedPixels)
{
    Proc::SettingsEffectVibrance vibrance;
    vibrance.SetStrength(100);
    SP<EffectBrushSetting> skin(
        new EffectBrushSetting(Item(IRetouchNames::SKIN, PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH),
                               {new DovizIded::VibranceSettings(vibrance)}));
    skin->SetWorkspaceController(m_document->document);
    Painter(*skin, DovizIded::SettingsPainterEffectBlenderWithBrush::Create());
    // Reads the pixel anew on each call, so the same lambda serves before the stroke, after it and
    // after the apply.
    const auto pixel = [this] { return m_document->Drawer()->GetColorAt(30, 20); };
    const Proc::Color before = pixel();
    Stroke();
    const Proc::Color painted = pixel();
    // If the stroke changed nothing, the comparison after ApplyChanges would hold without proving
    // anything.
    ASSERT_NE(painted, before) << "the stroke changes the pixels under it";
    skin->ApplyChanges();
    EXPECT_EQ(pixel(), painted);
}

TEST_F(BrushSettingsTest, TheSkinBrushGetsACopyOfTheItemsEffect)
{
    Proc::SettingsEffectVibrance vibrance;
    vibrance.SetStrength(90);
    // The test keeps its own pointer to the effect, to compare it later with the one the painter
    // received.
    const DovizIded::IEffectSettings::Ptr own(new DovizIded::VibranceSettings(vibrance));
    SP<EffectBrushSetting> skin(
        new EffectBrushSetting(Item(IRetouchNames::SKIN, PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH), {own}));
    skin->SetWorkspaceController(m_document->document);
    const SP<DovizIded::ISettingsPainter> painter =
        Painter(*skin, DovizIded::SettingsPainterEffectBlenderWithBrush::Create());
    DovizIded::EffectsSettings& given =
        dynamic_cast<DovizIded::SettingsPainterEffectBlenderBase&>(*painter).GetEffectsSettings();
    ASSERT_EQ(given.GetEffects().size(), 1u);
    // A different pointer alone could still share the inner settings. So the strength is set to 5
    // in the painter's effect, and the item's own must still read 90.
    EXPECT_NE(given.GetEffects().front().get(), own.get());
    dynamic_cast<Proc::SettingsEffectVibrance&>(given.GetEffects().front()->GetEffectSettingsRef())
        .SetStrength(5);
    EXPECT_EQ(dynamic_cast<const Proc::SettingsEffectVibrance&>(
                  static_cast<const DovizIded::IEffectSettings&>(*own).GetEffectSettingsRef())
                  .GetStrength(),
              90);
}

TEST_F(BrushSettingsTest, AnItemWithAnEraserHasChangesWhileItsBrushedAreaRemains)
{
    Proc::SettingsEffectVibrance vibrance;
    vibrance.SetStrength(90);
    IRetouchSetting::Initializer initializer =
        Item(IRetouchNames::SKIN, PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH);
    // Replaces the single mode from Item with a brush and an eraser. The brush comes first,
    // because Painter uses the first mode.
    initializer.paintModes = {PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH, PaintTools::RETOUCH_SKIN_SMOOTH_ERASE};
    SP<EffectBrushSetting> skin(
        new EffectBrushSetting(std::move(initializer), {new DovizIded::VibranceSettings(vibrance)}));
    skin->SetWorkspaceController(m_document->document);
    const SP<DovizIded::ISettingsPainter> painter =
        Painter(*skin, DovizIded::SettingsPainterEffectBlenderWithBrush::Create());
    Stroke();
    std::vector<Proc::CropInfo> areas;
    // Confirms that a brushed area exists, so that HasChanges is checked against real painting.
    ASSERT_TRUE(m_document->Drawer()->GetPaintedAreas(areas));
    EXPECT_TRUE(skin->HasChanges());

    // The same brushed area recorded by another tool is not the item's painting.
    m_document->document->GetUndoEngine()->Undo();
    // The drawer paints with this same painter object, so changing its tool is enough to record
    // the next stroke under Adjust. The item's own stroke was undone first, otherwise it would
    // still count as a change.
    painter->SetCurrentTool(DovizIded::IToolsId::Adjust);
    Stroke();
    ASSERT_TRUE(m_document->Drawer()->GetPaintedAreas(areas));
    EXPECT_FALSE(skin->HasChanges());
}

// The intensity and the colour of the items that paint with a brush (effects and colours) reach the
// brush alone: a choice paints nothing, before any stroke or after one, and the next stroke changes the
// pixels under it and no other (a swatch used to paint the item's effect over the whole photo).
TEST_F(BrushSettingsTest, IntensityAndColourOfABrushItemReachOnlyItsNextStroke)
{
    // The same colour as the second default swatch of the lipstick item, so SetColor picks one
    // that is on offer. The custom colour case uses one that is not among the defaults.
    const Proc::Color darkRed(115, 1, 20);
    // A factory and not a shared item, so that a round starts with an item whose intensity and
    // colour nobody has changed.
    const auto skin = [] {
        Proc::SettingsEffectVibrance vibrance;
        vibrance.SetStrength(100);
        return SP<RetouchSetting>(
            new EffectBrushSetting(Item(IRetouchNames::SKIN, PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH),
                                   {new DovizIded::VibranceSettings(vibrance)}));
    };
    const auto lipstick = [] {
        IRetouchSetting::Initializer initializer =
            Item(IRetouchNames::LIPSTICK, PaintTools::RETOUCH_LIPSTICK_BRUSH);
        initializer.color = Proc::Color(251, 165, 160);
        initializer.defaultColors = {Proc::Color(251, 165, 160), Proc::Color(115, 1, 20)};
        return SP<RetouchSetting>(new ColorBrushSetting(std::move(initializer), true));
    };
    // Returns a copy of the settings the drawer's current painter holds at the moment of the call.
    // The cast to a reference throws if that painter is of another kind, which fails the test.
    const auto effectsOf = [this] {
        return dynamic_cast<const DovizIded::SettingsPainterEffectBlenderBase&>(
                   *m_document->Drawer()->GetSettingsPainter())
            .GetEffectsSettings();
    };
    // The colour is returned by value because effectsOf yields a temporary, and a reference into
    // it would dangle once the lambda returns.
    const auto replacementColour = [&effectsOf] {
        return dynamic_cast<const Proc::SettingsEffectReplaceChroma&>(
                   effectsOf().GetEffects().at(0)->GetEffectSettingsRef())
            .ReplacementColor;
    };
    // One row of the table: how to make the item, which choice to make on it, and how to see that
    // the brush received that choice.
    struct Case
    {
        const char* name;
        std::function<SP<RetouchSetting>()> make;
        std::function<void(RetouchSetting&)> change;
        // Whether the brush's painter carries the change.
        std::function<bool(RetouchSetting&)> carried;
    };
    const Case cases[] = {
        {"skin intensity", skin, [](RetouchSetting& item) { item.SetIntensity(20); },
         [&effectsOf](RetouchSetting& item) {
             // Compared with the settings the item would create now and not with a fixed number,
             // so the check does not depend on how an intensity turns into a blend value.
             return effectsOf().GetPackage().GetBlendValue() ==
                    item.CreateEffectSettings().GetPackage().GetBlendValue();
         }},
        {"lipstick swatch", lipstick, [&](RetouchSetting& item) { item.SetColor(darkRed); },
         [&](RetouchSetting&) { return replacementColour() == darkRed; }},
        {"lipstick custom colour", lipstick,
         [](RetouchSetting& item) { item.SetCustomColor(Proc::Color(10, 200, 30, 255)); },
         [&](RetouchSetting&) { return replacementColour() == Proc::Color(10, 200, 30, 255); }},
        {"lipstick intensity", lipstick, [](RetouchSetting& item) { item.SetIntensity(40); },
         [&effectsOf](RetouchSetting& item) {
             return effectsOf().GetPackage().GetBlendValue() ==
                    item.CreateEffectSettings().GetPackage().GetBlendValue();
         }},
    };
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_document->Drawer();
    const auto pixels = [&drawer] {
        std::vector<Proc::Color> seen;
        // Samples a grid with a step of 6: x takes 20 values from 1 to 115 and y takes 14 from 1
        // to 79, so 280 pixels stand for the whole photo.
        for (int y = 1; y < 80; y += 6) {
            for (int x = 1; x < 120; x += 6)
                seen.push_back(drawer->GetColorAt(x, y));
        }
        return seen;
    };
    for (const Case& c : cases) {
        // Four cases run twice, with and without an earlier stroke, which makes eight rounds.
        for (const bool strokeFirst : {false, true}) {
            const std::string name = std::string(c.name) + (strokeFirst ? " after a stroke" : " first");
            // The rounds share one document, so the history is emptied first. Otherwise the pixels
            // of the previous round would leak into this one.
            while (m_document->document->GetUndoEngine()->CanUndo())
                m_document->document->GetUndoEngine()->Undo();
            SP<RetouchSetting> item = c.make();
            item->SetWorkspaceController(m_document->document);
            Painter(*item, DovizIded::SettingsPainterEffectBlenderWithBrush::Create());
            if (strokeFirst)
                Stroke();
            // Taken after the optional first stroke, so that the comparisons below see the effect
            // of the choice alone.
            const std::vector<Proc::Color> before = pixels();
            const Proc::Color farAway = drawer->GetColorAt(100, 70);
            const Proc::Color underTheStroke = drawer->GetColorAt(30, 20);
            const int position = drawer->GetCurrentPosition();

            c.change(*item);
            // Called in the colour cases too: ending a change must add no step, whatever was
            // changed.
            item->IntensityChangeEnd();
            EXPECT_EQ(drawer->GetCurrentPosition(), position) << name << ": no step";
            const std::vector<Proc::Color> after = pixels();
            // Counts the differing samples: not_equal_to gives 1 for a pair that differs and plus
            // adds them up, so two changed pixels give 2. Both lists come from the same grid and
            // have equal length.
            const auto changed = std::inner_product(before.begin(), before.end(), after.begin(), 0,
                                                    std::plus<>(), std::not_equal_to<>());
            EXPECT_EQ(changed, 0) << name << ": pixels changed";
            EXPECT_TRUE(c.carried(*item)) << name;

            // Now the choice may show: this stroke must add exactly one step and leave the distant
            // pixel as it was.
            Stroke();
            EXPECT_EQ(drawer->GetCurrentPosition(), position + 1) << name;
            EXPECT_EQ(drawer->GetColorAt(100, 70), farAway) << name << ": away from the stroke";
            // Checked only in rounds without an earlier stroke. In the others this pixel had
            // already been painted when it was sampled, so a further change is not certain.
            if (!strokeFirst) {
                EXPECT_NE(drawer->GetColorAt(30, 20), underTheStroke) << name << ": under the stroke";
            }
        }
    }
}

TEST_F(BrushSettingsTest, ApplyingTheBlemishItemGivesItsBrushTheNewResetIndex)
{
    SP<NoIntensitySetting> blemish(
        new NoIntensitySetting(Item(IRetouchNames::BLEMISH, PaintTools::RETOUCH_BLEMISH_REMOVE)));
    blemish->SetWorkspaceController(m_document->document);
    const SP<DovizIded::ISettingsPainter> painter =
        Painter(*blemish, DovizIded::SettingsPainterEffectBrush::Create());
    // Refers to the painter set up before the apply. The local pointer keeps it alive, so its old
    // index can still be read at the end.
    const auto& given = dynamic_cast<const DovizIded::SettingsPainterEffectBrush&>(*painter);
    EXPECT_EQ(given.GetPackageName(), RetouchSetting::GetPackageName());
    EXPECT_EQ(given.GetItemName(), IRetouchNames::BLEMISH);
    EXPECT_EQ(given.GetStepIndex(), m_document->Drawer()->GetCurrentPosition());

    // No stroke is painted first: the apply alone must move the current position and send the
    // brush the new index.
    blemish->ApplyChanges();
    const auto& sent = dynamic_cast<const DovizIded::SettingsPainterEffectBrush&>(
        *m_document->Drawer()->GetSettingsPainter());
    // The drawer must hold a different painter object now. The old one keeps its earlier index, so
    // the last two checks together show that the position really moved.
    EXPECT_NE(&sent, &given);
    EXPECT_EQ(sent.GetStepIndex(), m_document->Drawer()->GetCurrentPosition());
    EXPECT_NE(sent.GetStepIndex(), given.GetStepIndex());
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
