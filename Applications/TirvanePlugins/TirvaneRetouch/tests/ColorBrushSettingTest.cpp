// The colour items on a real document: the colour replacement they paint, the base colour sampled once per
// document, and an item reopened from its own unapplied painting.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/Settings/ColorBrushSetting.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/ReplaceChromaSettings.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>

#include <PictureParams/SettingsEffectReplaceChroma.h>

#include <Testing/ToolPanelDocument.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

// This is the colour an item gets when a test names none, and the first of the two palette entries
// in MakeColorItem.
const Proc::Color PALETTE_COLOR(180, 20, 40);
// It differs from both palette entries, so a test can tell whether reopening an item left the
// custom colour alone or replaced it.
const Proc::Color CUSTOM_COLOR(10, 200, 10);

// Builds a colour item whose palette and custom colour are the same in each test, so only the
// name, the flag and the current colour vary. A colour other than (180, 20, 40) or (90, 30, 30)
// therefore counts as outside the palette.
SP<ColorBrushSetting> MakeColorItem(const std::string& name, bool replacementFlag,
                                    const Proc::Color& color = PALETTE_COLOR)
{
    IRetouchSetting::Initializer initializer{name};
    initializer.size = 20;
    initializer.intensity = {50, 15, 100, false};
    initializer.color = color;
    initializer.customColor = CUSTOM_COLOR;
    initializer.defaultColors = {PALETTE_COLOR, Proc::Color(90, 30, 30)};
    // The brush mode has to stay first: Activate takes the front mode, and the first test expects
    // its name in the package, even for the eye colour item.
    initializer.paintModes = {PaintTools::RETOUCH_LIPSTICK_BRUSH, PaintTools::RETOUCH_LIPSTICK_ERASE};
    initializer.adjusters = IRetouchSetting::ColorAdjusters | IRetouchSetting::IntensityAdjusters;
    return SP<ColorBrushSetting>(new ColorBrushSetting(std::move(initializer), replacementFlag));
}

// Reads the first effect of a package as a colour replacement. An empty package throws from at(0)
// and another effect type throws std::bad_cast, so a wrong package fails the test instead of being
// misread. The result is a reference, so the package has to stay alive while it is used.
const Proc::SettingsEffectReplaceChroma& Replacement(const DovizIded::EffectsSettings& settings)
{
    return dynamic_cast<const Proc::SettingsEffectReplaceChroma&>(
        static_cast<const DovizIded::IEffectSettings&>(*settings.GetEffects().at(0)).GetEffectSettingsRef());
}

class ColorBrushSettingTest : public ::testing::Test
{
protected:
    // Each test gets a fresh document of 120 by 80, large enough to hold the base points (17, 23)
    // and (30, 20) used below.
    void SetUp() override { m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(120, 80); }
    void TearDown() override { m_document.reset(); }

    // Sets the item's brush up as the paint tool does when the mode is activated.
    SP<DovizIded::ISettingsPainter> Activate(ColorBrushSetting& item)
    {
        // The probe collects the modes that Initialize registers. The painter callback of the
        // first mode then fills the painter with the item's effect, so Initialize has to come
        // before modes.front().
        auto tool = std::make_shared<Testing::PaintToolProbe>();
        item.Initialize(tool);
        SP<DovizIded::ISettingsPainter> painter = DovizIded::SettingsPainterEffectBlenderWithBrush::Create();
        painter->SetCurrentTool(DovizIded::IToolsId::Retouch);
        tool->modes.front().painter(painter);
        // The drawer gets the painter only after the callback has filled it. The reopening test
        // later reads the drawer's painter back to compare it with its replacement.
        m_document->Drawer()->SetSettingsPainter(painter, nullptr);
        return painter;
    }
    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
};

TEST_F(ColorBrushSettingTest, TheReplacementCarriesColourBaseAndFlags)
{
    // The two rows differ in name and flag, which shows that UseColorDistance follows the
    // constructor's flag while the other values stay the same.
    const struct
    {
        const std::string& item;
        bool flag;
    } rows[] = {{IRetouchNames::LIPSTICK, true}, {IRetouchNames::EYE_COLOR, false}};
    for (const auto& row : rows) {
        SP<ColorBrushSetting> item = MakeColorItem(row.item, row.flag);
        item->SetWorkspaceController(m_document->document);
        // Base colour and point are set before Activate because the painter is filled there, and
        // the checks below look for them in that painter.
        item->SetBaseColor(Proc::Color(1, 2, 3));
        item->SetBasePoint(17, 23);
        // The spy has to exist before Activate, since the signal is sent while the mode is being
        // set up.
        QSignalSpy told(item.get(), &ColorBrushSetting::initDrawingTool);
        const SP<DovizIded::ISettingsPainter> painter = Activate(*item);
        EXPECT_EQ(told.count(), 1) << "the colour tool learns its item when the mode is set up";

        const DovizIded::EffectsSettings& package =
            dynamic_cast<const DovizIded::SettingsPainterEffectBlenderBase&>(*painter).GetEffectsSettings();
        // This has to stop the test on failure, because front() on an empty list is undefined.
        ASSERT_EQ(package.GetEffects().size(), 1u);
        EXPECT_EQ(package.GetEffects().front()->GetClassId(), Proc::SettingsEffectReplaceChroma::CLASS_ID);
        EXPECT_EQ(package.GetPackage().GetItemName(), row.item);
        EXPECT_EQ(package.GetPackage().GetPaintModeName(), PaintTools::RETOUCH_LIPSTICK_BRUSH);
        const Proc::SettingsEffectReplaceChroma& replacement = Replacement(package);
        // A replacement built from two default colours supplies the expected InnerRadius and
        // KeepLuma, so those two checks follow the class defaults. The outer radius of 0.5 is
        // written out as the item's own value.
        const Proc::SettingsEffectReplaceChroma defaults{Proc::Color(), Proc::Color()};
        EXPECT_EQ(replacement.ReplacementColor, PALETTE_COLOR);
        EXPECT_EQ(replacement.KeyColor, Proc::Color(1, 2, 3));
        EXPECT_DOUBLE_EQ(replacement.InnerRadius, defaults.InnerRadius);
        EXPECT_DOUBLE_EQ(replacement.OuterRadius, 0.5);
        EXPECT_EQ(replacement.UseColorDistance, row.flag) << row.item;
        EXPECT_EQ(replacement.KeepLuma, defaults.KeepLuma);
        EXPECT_TRUE(replacement.MatchBrightness);
        EXPECT_EQ(replacement.SampleX, 17);
        EXPECT_EQ(replacement.SampleY, 23);
    }
}

TEST_F(ColorBrushSettingTest, TheBaseColourIsSampledOncePerDocument)
{
    SP<ColorBrushSetting> item = MakeColorItem(IRetouchNames::HAIR, true);
    item->SetWorkspaceController(m_document->document);
    // Attaching a document alone sets no base colour; SetBaseColor does, standing in here for the
    // first click's sample.
    EXPECT_FALSE(item->BaseColorIsSet());
    item->SetBaseColor(Proc::Color(5, 6, 7));
    EXPECT_TRUE(item->BaseColorIsSet());

    Zelbor::Testing::ToolPanelDocument other(60, 60);
    // Changing the document drops the colour (5, 6, 7), which belonged to the image left behind.
    item->SetWorkspaceController(other.document);
    EXPECT_FALSE(item->BaseColorIsSet()) << "the next click in the new document samples again";
}

TEST_F(ColorBrushSettingTest, ReopenedFromItsOwnPaintingTheItemTakesItsColoursBack)
{
    const struct
    {
        Proc::Color color;
        bool custom;  // the colour is outside the palette
    } rows[] = {{Proc::Color(90, 30, 30), false}, {Proc::Color(33, 44, 55), true}};
    // In the first row (90, 30, 30) is the second palette entry, so the custom colour stays (10,
    // 200, 10). In the second row (33, 44, 55) is not in the palette, so it becomes the custom
    // colour as well.
    for (const auto& row : rows) {
        SP<ColorBrushSetting> painted = MakeColorItem(IRetouchNames::LIPSTICK, true, row.color);
        painted->SetWorkspaceController(m_document->document);
        painted->SetBaseColor(Proc::Color(9, 8, 7));
        painted->SetBasePoint(30, 20);
        // The package a stroke of the item records.
        const SP<DovizIded::ISettingsPainter> brush = Activate(*painted);
        // The package is taken by value, as a recorded step would be, and not as a reference into
        // the brush.
        const DovizIded::EffectsSettings step =
            dynamic_cast<const DovizIded::SettingsPainterEffectBlenderBase&>(*brush).GetEffectsSettings();
        ASSERT_TRUE(RetouchSetting::IsNonApplyRetouchSettings(IRetouchNames::LIPSTICK, step));

        // The new item starts with the default palette colour and no base colour, so a painted
        // colour or base colour found in it later must come from the step.
        SP<ColorBrushSetting> reopened = MakeColorItem(IRetouchNames::LIPSTICK, true);
        reopened->SetWorkspaceController(m_document->document);
        QSignalSpy told(reopened.get(), &ColorBrushSetting::initDrawingTool);
        // Holding the old painter keeps its address in use, so the inequality below really proves
        // that a different object was set.
        const SP<DovizIded::ISettingsPainter> before = m_document->Drawer()->GetSettingsPainter();
        reopened->SetupFromEffectSettings(step);
        EXPECT_TRUE(reopened->BaseColorIsSet());
        EXPECT_EQ(reopened->GetColor(), row.color);
        EXPECT_EQ(reopened->GetCustomColor(), row.custom ? row.color : CUSTOM_COLOR);
        EXPECT_EQ(told.count(), 0) << "sending the painter back does not re-initialise the tool";

        // The document's painter is a filled copy: same base colour and point.
        const SP<DovizIded::ISettingsPainter> after = m_document->Drawer()->GetSettingsPainter();
        EXPECT_NE(after.get(), before.get());
        const Proc::SettingsEffectReplaceChroma& replacement = Replacement(
            dynamic_cast<const DovizIded::SettingsPainterEffectBlenderBase&>(*after).GetEffectsSettings());
        EXPECT_EQ(replacement.KeyColor, Proc::Color(9, 8, 7));
        EXPECT_EQ(replacement.SampleX, 30);
        EXPECT_EQ(replacement.SampleY, 20);
        EXPECT_EQ(replacement.ReplacementColor, row.color);

        // A state update forgets the base colour unless the current step is the item's own painting.
        reopened->ApplyChanges();
        // The test draws no stroke and hands the step straight to the item, so the document has no
        // current step of the item's own and the base colour (9, 8, 7) is dropped.
        EXPECT_FALSE(reopened->BaseColorIsSet());
    }
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
