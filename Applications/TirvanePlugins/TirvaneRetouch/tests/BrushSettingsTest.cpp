// The brush items on a real document: a stroke of an effect brush is one undoable step of the item, and
// the blemish brush learns the new reset index after an apply.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/Settings/EffectBrushSetting.h>
#include <TirvaneRetouch/Settings/NoIntensitySetting.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>

#include <PictureParams/SettingsEffectVibrance.h>

#include <Testing/ToolPanelDocument.h>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

IRetouchSetting::Initializer Item(const std::string& name, const std::string& mode)
{
    IRetouchSetting::Initializer initializer{name};
    initializer.size = 20;
    initializer.softness = 0;
    initializer.intensity = {100, 15, 100, false};
    initializer.paintModes = {mode};
    return initializer;
}

class BrushSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(120, 80); }
    void TearDown() override { m_document.reset(); }

    // The painter the paint tool would set for the item's first mode.
    SP<DovizIded::ISettingsPainter> Painter(RetouchSetting& item,
                                            const SP<DovizIded::ISettingsPainter>& painter)
    {
        auto tool = std::make_shared<Testing::PaintToolProbe>();
        item.Initialize(tool);
        painter->SetCurrentTool(DovizIded::IToolsId::Retouch);
        tool->modes.front().painter(painter);
        m_document->Drawer()->SetSettingsPainter(painter, nullptr);
        return painter;
    }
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
    const int start = m_document->Drawer()->GetCurrentPosition();
    Painter(*skin, DovizIded::SettingsPainterEffectBlenderWithBrush::Create());
    const unsigned steps = m_document->Drawer()->GetStepCount();
    Stroke();

    ASSERT_EQ(m_document->Drawer()->GetStepCount(), steps + 1);
    const DovizIded::EffectsSettingsPackage package =
        m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings().GetPackage();
    EXPECT_EQ(package.GetName(), RetouchSetting::GetPackageName());
    EXPECT_EQ(package.GetItemName(), IRetouchNames::SKIN);
    EXPECT_EQ(package.GetPaintModeName(), PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH);
    EXPECT_EQ(package.GetResetIndex(), start);
    EXPECT_EQ(package.GetCurrentToolID(), DovizIded::IToolsId::Retouch);
    EXPECT_TRUE(skin->HasChanges());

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
    const auto pixel = [this] { return m_document->Drawer()->GetColorAt(30, 20); };
    const Proc::Color before = pixel();
    Stroke();
    const Proc::Color painted = pixel();
    ASSERT_NE(painted, before) << "the stroke changes the pixels under it";
    skin->ApplyChanges();
    EXPECT_EQ(pixel(), painted);
}

TEST_F(BrushSettingsTest, TheSkinBrushGetsACopyOfTheItemsEffect)
{
    Proc::SettingsEffectVibrance vibrance;
    vibrance.SetStrength(90);
    const DovizIded::IEffectSettings::Ptr own(new DovizIded::VibranceSettings(vibrance));
    SP<EffectBrushSetting> skin(
        new EffectBrushSetting(Item(IRetouchNames::SKIN, PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH), {own}));
    skin->SetWorkspaceController(m_document->document);
    const SP<DovizIded::ISettingsPainter> painter =
        Painter(*skin, DovizIded::SettingsPainterEffectBlenderWithBrush::Create());
    DovizIded::EffectsSettings& given =
        dynamic_cast<DovizIded::SettingsPainterEffectBlenderBase&>(*painter).GetEffectsSettings();
    ASSERT_EQ(given.GetEffects().size(), 1u);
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
    initializer.paintModes = {PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH, PaintTools::RETOUCH_SKIN_SMOOTH_ERASE};
    SP<EffectBrushSetting> skin(
        new EffectBrushSetting(std::move(initializer), {new DovizIded::VibranceSettings(vibrance)}));
    skin->SetWorkspaceController(m_document->document);
    const SP<DovizIded::ISettingsPainter> painter =
        Painter(*skin, DovizIded::SettingsPainterEffectBlenderWithBrush::Create());
    Stroke();
    std::vector<Proc::CropInfo> areas;
    ASSERT_TRUE(m_document->Drawer()->GetPaintedAreas(areas));
    EXPECT_TRUE(skin->HasChanges());

    // The same brushed area recorded by another tool is not the item's painting.
    m_document->document->GetUndoEngine()->Undo();
    painter->SetCurrentTool(DovizIded::IToolsId::Adjust);
    Stroke();
    ASSERT_TRUE(m_document->Drawer()->GetPaintedAreas(areas));
    EXPECT_FALSE(skin->HasChanges());
}

TEST_F(BrushSettingsTest, ApplyingTheBlemishItemGivesItsBrushTheNewResetIndex)
{
    SP<NoIntensitySetting> blemish(
        new NoIntensitySetting(Item(IRetouchNames::BLEMISH, PaintTools::RETOUCH_BLEMISH_REMOVE)));
    blemish->SetWorkspaceController(m_document->document);
    const SP<DovizIded::ISettingsPainter> painter =
        Painter(*blemish, DovizIded::SettingsPainterEffectBrush::Create());
    const auto& given = dynamic_cast<const DovizIded::SettingsPainterEffectBrush&>(*painter);
    EXPECT_EQ(given.GetPackageName(), RetouchSetting::GetPackageName());
    EXPECT_EQ(given.GetItemName(), IRetouchNames::BLEMISH);
    EXPECT_EQ(given.GetStepIndex(), m_document->Drawer()->GetCurrentPosition());

    blemish->ApplyChanges();
    const auto& sent = dynamic_cast<const DovizIded::SettingsPainterEffectBrush&>(
        *m_document->Drawer()->GetSettingsPainter());
    EXPECT_NE(&sent, &given);
    EXPECT_EQ(sent.GetStepIndex(), m_document->Drawer()->GetCurrentPosition());
    EXPECT_NE(sent.GetStepIndex(), given.GetStepIndex());
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
