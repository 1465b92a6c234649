// The reshape item on a real document: the slider onto the active mode's strength and back, a slider that
// paints nothing, modes that keep the value, and effects without a strength refused.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/Settings/ReshapeSetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/ReshapeBrushWidget.h>

#include <TirvanePluginsInt/PaintTools.h>
#include <TirvaneUtil/Utils/InvokeEffectHelper.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AutoEnhanceSettings.h>
#include <EditCore/Effects/BlurSettings.h>
#include <EditCore/Effects/ImplodeSettings.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectImplode.h>

#include <Testing/ToolPanelDocument.h>

#include <QSignalSpy>

#include <MediaCore/Settings/SettingsEffectBlur.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

// Drives a reshape item against a real 120 by 80 document, with a probe in place of the paint
// tool. The fixture builds the item from three paint modes and one effect per mode, and Initialize
// registers those modes on the probe. Activate runs the callback registered for a mode on a new
// painter and installs that painter on the drawer; from then on CreateEffectSettings hands out
// effects whose Strength follows the slider. The last test needs neither document nor probe,
// because the constructor itself does the refusing.
IRetouchSetting::Initializer ReshapeItem()
{
    IRetouchSetting::Initializer initializer{IRetouchNames::RESHAPE};
    initializer.size = 40;
    initializer.intensity = {30, 0, 100, false};
    initializer.paintModes = {PaintTools::RETOUCH_BRUSH_FINGER, PaintTools::RETOUCH_BRUSH_SLIM,
                              PaintTools::RETOUCH_BRUSH_FAT};
    return initializer;
}

// Stand-ins with a "Strength": one effect per mode, each of its own value so copies can be told apart.
ReshapeSetting::ModeEffects Effects()
{
    ReshapeSetting::ModeEffects effects;
    // Every mode gets a separately allocated effect, so no two modes share one object.
    for (const std::string& mode :
         {PaintTools::RETOUCH_BRUSH_FINGER, PaintTools::RETOUCH_BRUSH_SLIM, PaintTools::RETOUCH_BRUSH_FAT})
        effects.emplace(mode, new DovizIded::AutoEnhanceSettings(Proc::SettingsEffectAutoEnhance()));
    return effects;
}

// Looks the field up by name on the first effect, so the settings passed in must hold at least
// one; those handed out before a mode is active do not.
double Strength(const DovizIded::EffectsSettings& settings)
{
    return InvokeEffectHelper::InvokeGet("Strength", settings.GetEffects().at(0));
}

class ReshapeSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(120, 80);
        m_item = SP<ReshapeSetting>(new ReshapeSetting(ReshapeItem(), Effects()));
        // The item gets its document before it registers its modes, so the callbacks kept by the
        // probe belong to an item that is already set up.
        m_item->SetWorkspaceController(m_document->document);
        m_tool = std::make_shared<Testing::PaintToolProbe>();
        m_item->Initialize(m_tool);
    }
    void TearDown() override
    {
        // The item was given the document's controller, so it is released while the document still
        // exists.
        m_item = nullptr;
        m_document.reset();
    }

    // Activates a mode as the paint tool does.
    SP<DovizIded::ISettingsPainter> Activate(const std::string& mode)
    {
        SP<DovizIded::ISettingsPainter> painter = DovizIded::SettingsPainterEffectBrush::Create();
        // With a name that was never registered nothing matches, and the drawer gets the painter
        // unconfigured.
        for (const auto& registered : m_tool->modes) {
            if (registered.name == mode)
                registered.painter(painter);
        }
        m_document->Drawer()->SetSettingsPainter(painter, nullptr);
        return painter;
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    SP<ReshapeSetting> m_item;
    std::shared_ptr<Testing::PaintToolProbe> m_tool;
};

TEST_F(ReshapeSettingTest, TheSliderSetsTheActiveModesStrength)
{
    EXPECT_NE(qobject_cast<ReshapeBrushWidget*>(m_item->GetControlPane().data()), nullptr);
    ASSERT_EQ(m_tool->modes.size(), 3u);
    EXPECT_EQ(m_item->GetIntensity(), 30);
    EXPECT_EQ(m_item->GetIntensityDisplayRange(), std::make_pair(0, 100));
    // Before any mode no effect is handed out.
    EXPECT_TRUE(m_item->CreateEffectSettings().GetEffects().empty());

    // The spy records only what is emitted after it is built, so it has to exist before the mode
    // is activated.
    QSignalSpy told(m_item.get(), &ReshapeSetting::initDrawingTool);
    const SP<DovizIded::ISettingsPainter> painter = Activate(PaintTools::RETOUCH_BRUSH_SLIM);
    EXPECT_EQ(told.count(), 1);
    const auto& brush = dynamic_cast<const DovizIded::SettingsPainterEffectBrush&>(*painter);
    // The painter carries the package and item names; the reopening test below uses the same pair
    // to decide whether stored settings belong to this item.
    EXPECT_EQ(brush.GetPackageName(), RetouchSetting::GetPackageName());
    EXPECT_EQ(brush.GetItemName(), IRetouchNames::RESHAPE);
    EXPECT_EQ(brush.GetStepIndex(), m_document->Drawer()->GetCurrentPosition());

    // The slider's 0 to 100 runs linearly over strengths 5 to 40, that is 5 + 0.35 * slider: 30
    // gives 5 + 10.5 = 15.5.
    const struct
    {
        int slider;
        double strength;
    } rows[] = {{0, 5.0}, {100, 40.0}, {30, 15.5}, {50, 22.5}};
    // Counted after activation, so only steps added by the slider could make a difference.
    const unsigned steps = m_document->Drawer()->GetStepCount();
    for (const auto& row : rows) {
        m_item->SetIntensity(row.slider);
        m_item->IntensityChangeEnd();
        EXPECT_DOUBLE_EQ(Strength(m_item->CreateEffectSettings()), row.strength) << row.slider;
    }
    EXPECT_EQ(m_document->Drawer()->GetStepCount(), steps) << "moving the slider paints nothing";

    // Another mode keeps the value and gets it at the next click; each call hands out a new copy.
    m_item->SetIntensity(70);
    Activate(PaintTools::RETOUCH_BRUSH_FAT);
    EXPECT_EQ(m_item->GetCurrentMode(), PaintTools::RETOUCH_BRUSH_FAT);
    EXPECT_EQ(m_item->GetIntensity(), 70);
    const DovizIded::EffectsSettings first = m_item->CreateEffectSettings();
    // The 70 set while the slim mode was active: 5 + 0.35 * 70 = 29.5.
    EXPECT_DOUBLE_EQ(Strength(first), 29.5);
    // The first copy is still held here, so its address cannot have been reused for the second
    // one.
    EXPECT_NE(first.GetEffects().front().get(), m_item->CreateEffectSettings().GetEffects().front().get());
}

TEST_F(ReshapeSettingTest, ReopeningLoadsItsOwnStrengthAndOtherwiseTheDefault)
{
    Activate(PaintTools::RETOUCH_BRUSH_SLIM);
    const auto package = [](const std::string& item, const std::string& mode, double strength) {
        Proc::SettingsEffectAutoEnhance enhance;
        enhance.Strength = strength;
        DovizIded::EffectsSettings settings;
        settings.GetEffects().push_back(
            DovizIded::IEffectSettings::Ptr(new DovizIded::AutoEnhanceSettings(enhance)));
        settings.GetPackage().SetName(RetouchSetting::GetPackageName());
        settings.GetPackage().SetItemName(item);
        settings.GetPackage().SetPaintModeName(mode);
        return settings;
    };
    // The first row inverts the slider's scale: (22.5 - 5) / 0.35 = 50, and its mode need not be
    // the active one. The second names another item and the third a mode this item does not have,
    // so both fall back to the initial 30.
    const struct
    {
        DovizIded::EffectsSettings settings;
        int value;
    } rows[] = {
        {package(IRetouchNames::RESHAPE, PaintTools::RETOUCH_BRUSH_FAT, 22.5), 50},
        {package(IRetouchNames::SKIN, PaintTools::RETOUCH_BRUSH_FAT, 22.5), 30},
        {package(IRetouchNames::RESHAPE, PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH, 22.5), 30},
    };
    for (const auto& row : rows) {
        // 90 differs from every expected result, so a value merely left in place would fail the
        // check.
        m_item->SetIntensity(90);
        m_item->SetupFromEffectSettings(row.settings);
        EXPECT_EQ(m_item->GetIntensity(), row.value);
    }
}

TEST(ReshapeSettingEffectsTest, AnEffectWithoutStrengthIsRefused)
{
    ReshapeSetting::ModeEffects effects;
    // The deformations answer "Strength"; a blur has no such field.
    effects.emplace(PaintTools::RETOUCH_BRUSH_SLIM, new DovizIded::BlurSettings(Proc::SettingsEffectBlur()));
    try {
        ReshapeSetting item(ReshapeItem(), effects);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
        // Only the start of the message is compared: rfind with position 0 can match nowhere else,
        // so text after this prefix is free to change.
        const std::string expected = "Slider Setting(effectID: " + Proc::SettingsEffectBlur::CLASS_ID +
                                     ", parameter: Strength) is not valid!";
        EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
    }
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
