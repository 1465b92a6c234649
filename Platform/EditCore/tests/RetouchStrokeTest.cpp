// The retouch runs that repair the picture under the brush, on a real document: a blemish click fills its
// spot from the skin around it, a wrinkle stroke fades the dark line it runs along; either changes only
// the pixels under the brush and ends as one step of its item, which undo takes back.
#include "DocumentTestSupport.h"

#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/Effects/InpaintSettings.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterEdgeRemove.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>

#include <ImageFx/Effects/EdgeRemove.h>

#include <PictureParams/SettingsEffectEdgeRemove.h>
#include <PictureParams/SettingsEffectEmpty.h>
#include <PictureParams/SettingsEffectInpaint.h>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cstdlib>
#include <mutex>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

const cv::Vec4b SKIN_COLOUR(150, 178, 222, 255);
const cv::Vec4b SPOT_COLOUR(45, 55, 95, 255);

// Skin of 200 x 120 with a dark spot of 14 pixels centred at (60, 60) and a dark line 3 pixels high along
// the rows 89 to 91 from x = 20 to 180.
SP<Proc::IDataVideo> MakeSkin()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        StartRuntime();
        Core::CoreManager::Instance().GetEffectRegistry()->RegisterVarInputEffect(
            Proc::SettingsEffectEdgeRemove::CLASS_ID, Proc::ImplNames::ZELBOR, &Proc::CreateEdgeRemove, 0);
    });
    SP<Proc::IDataVideo> picture = MakePicture(200, 120);
    cv::Mat pixels = PixelsOf(*picture);
    pixels.setTo(cv::Scalar(SKIN_COLOUR));
    for (int y = 53; y < 67; ++y)
        for (int x = 53; x < 67; ++x)
            pixels.at<cv::Vec4b>(y, x) = SPOT_COLOUR;
    pixels(cv::Rect(20, 89, 161, 3)).setTo(cv::Scalar(SPOT_COLOUR));
    return picture;
}

int ChannelDistance(const cv::Vec4b& a, const cv::Vec4b& b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// The pixels that differ between two frames, inside the circle and outside it.
struct BrushChanges
{
    int inside = 0;
    int outside = 0;
};

BrushChanges ChangedAroundTheBrush(const Proc::IDataVideo& before, const Proc::IDataVideo& after,
                                   const std::function<bool(int, int)>& underTheBrush)
{
    const cv::Mat a = PixelsOf(before);
    const cv::Mat b = PixelsOf(after);
    BrushChanges changes;
    for (int y = 0; y < a.rows; ++y)
        for (int x = 0; x < a.cols; ++x)
            if (ChannelDistance(a.at<cv::Vec4b>(y, x), b.at<cv::Vec4b>(y, x)) > 0)
                (underTheBrush(x, y) ? changes.inside : changes.outside) += 1;
    return changes;
}

class RetouchStrokeTest : public ::testing::Test
{
protected:
    RetouchStrokeTest() : f(MakeSkin()) {}

    void UseBrush(int size, int softness)
    {
        SP<SettingsBrush> brush(new SettingsBrush());
        brush->SetSize(size);
        brush->SetSoftness(softness);
        f.Drawer().SetBrush(brush);
    }

    DocumentFixture f;
};

TEST_F(RetouchStrokeTest, ABlemishClickFillsItsSpotFromTheSkinAroundItAndNothingElse)
{
    UseBrush(30, 0);
    SP<SettingsPainterEffectBrush> painter = SettingsPainterEffectBrush::Create();
    painter->SetPackageName("retouch");
    painter->SetItemName("blemish");
    painter->SetStepIndex(0);
    painter->SetDrawingToolName("RETOUCH_BLEMISH_REMOVE");
    IDovizIdedDrawer& drawer = f.Drawer();
    drawer.SetSettingsPainter(painter, nullptr);
    const SP<Proc::IDataVideo> before = CopyOf(*drawer.GetCurrentFrame());
    const std::uint32_t original = f.CurrentChecksum();

    Proc::SettingsEffectInpaint inpaint;
    inpaint.Value = 15.0;
    EffectsSettings click;
    // The runtime's own inpainting, not the stand-in the other document tests register.
    SP<InpaintSettings> fill(new InpaintSettings(inpaint));
    fill->SetImplName("OPENCV_IMPL");
    click.GetEffects().push_back(fill);
    drawer.PaintStart(60, 60);
    drawer.PaintEffect(click, true);
    drawer.PaintStop(60, 60, false);

    ASSERT_EQ(drawer.GetStepCount(), 1u);
    const SP<Proc::IDataVideo> after = drawer.GetCurrentFrame();
    const cv::Mat pixels = PixelsOf(*after);
    for (const cv::Point at : {cv::Point(60, 60), cv::Point(54, 54), cv::Point(66, 66), cv::Point(54, 66)})
        EXPECT_LE(ChannelDistance(pixels.at<cv::Vec4b>(at), SKIN_COLOUR), 4) << at << " is skin again";
    const BrushChanges changes = ChangedAroundTheBrush(
        *before, *after, [](int x, int y) { return (x - 60) * (x - 60) + (y - 60) * (y - 60) <= 16 * 16; });
    EXPECT_GE(changes.inside, 14 * 14 - 10);
    EXPECT_EQ(changes.outside, 0) << "outside the brush nothing changes";
    const EffectsSettingsPackage package = drawer.GetSettingsCore(-1).GetEffectsSettings().GetPackage();
    EXPECT_EQ(package.GetName(), "retouch");
    EXPECT_EQ(package.GetItemName(), "blemish");

    f.Undo().Undo();
    EXPECT_EQ(f.CurrentChecksum(), original);
}

TEST_F(RetouchStrokeTest, AWrinkleStrokeAlongALineFadesItUnderTheBrushAndIsOneStepOfTheItem)
{
    UseBrush(25, 20);
    SP<SettingsPainterEdgeRemove> painter = SettingsPainterEdgeRemove::Create();
    painter->SetPackageName("retouch");
    painter->SetItemName("wrinkles");
    painter->SetDrawingToolName("RETOUCH_WRINKLES_REMOVE");
    IDovizIdedDrawer& drawer = f.Drawer();
    drawer.SetSettingsPainter(painter, nullptr);
    const SP<Proc::IDataVideo> before = CopyOf(*drawer.GetCurrentFrame());
    const std::uint32_t original = f.CurrentChecksum();

    // Along the line from x = 60 to 140, as mouse moves come.
    drawer.PaintStart(60, 90);
    for (int x = 64; x <= 140; x += 4)
        drawer.Paint(x, 90);
    drawer.PaintStop(140, 90, false);

    ASSERT_EQ(drawer.GetStepCount(), 1u);
    const SP<Proc::IDataVideo> after = drawer.GetCurrentFrame();
    const cv::Mat pixels = PixelsOf(*after);
    for (int x = 70; x <= 130; x += 10)
        for (int y = 89; y <= 91; ++y)
            EXPECT_LE(ChannelDistance(pixels.at<cv::Vec4b>(y, x), SKIN_COLOUR), 6)
                << x << ", " << y << ": " << pixels.at<cv::Vec4b>(y, x) << " fades to the skin";
    EXPECT_EQ(pixels.at<cv::Vec4b>(90, 30), SPOT_COLOUR) << "the line beyond the stroke stays";
    EXPECT_EQ(pixels.at<cv::Vec4b>(60, 60), SPOT_COLOUR) << "the spot away from the stroke stays";
    const BrushChanges changes = ChangedAroundTheBrush(*before, *after, [](int x, int y) {
        return x >= 60 - 13 && x <= 140 + 13 && std::abs(y - 90) <= 13;
    });
    EXPECT_GT(changes.inside, 100);
    EXPECT_EQ(changes.outside, 0) << "outside the brush nothing changes";
    const EffectsSettingsPackage package = drawer.GetSettingsCore(-1).GetEffectsSettings().GetPackage();
    EXPECT_EQ(package.GetName(), "retouch");
    EXPECT_EQ(package.GetItemName(), "wrinkles");
    EXPECT_EQ(package.GetPaintModeName(), "RETOUCH_WRINKLES_REMOVE");
    EXPECT_EQ(package.GetResetIndex(), 0) << "the item's run began at the opened photo";

    // A second stroke continues the item's run: it began where the first began.
    drawer.PaintStart(30, 90);
    drawer.Paint(40, 90);
    drawer.PaintStop(50, 90, false);
    ASSERT_EQ(drawer.GetStepCount(), 2u);
    EXPECT_EQ(drawer.GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetResetIndex(), 0);

    f.Undo().Undo();
    f.Undo().Undo();
    EXPECT_EQ(f.CurrentChecksum(), original);
}

// A retouch item that paints with effects (the face items' sliders) applies its work with a set of nothing
// but the empty effect naming the package and the item: the image stays as the item left it, and the next
// work of the package goes on from there; a set naming no item still clears the package.
TEST_F(RetouchStrokeTest, AnItemsApplyKeepsThePackagesImage)
{
    IDovizIdedDrawer& drawer = f.Drawer();
    const std::uint32_t original = f.CurrentChecksum();
    const auto itemSet = [](const IEffectSettings::Ptr& effect) {
        EffectsSettings set = Package(effect, "retouch");
        set.GetPackage().SetItemName("faceShape");
        return set;
    };
    drawer.ApplyEffectsSettings(itemSet(Shift(20)), {});
    const std::uint32_t painted = f.CurrentChecksum();
    ASSERT_NE(painted, original);

    drawer.ApplyEffectsSettings(itemSet(IEffectSettings::Ptr(new EmptySettings())), {});
    ASSERT_EQ(drawer.GetStepCount(), 2u);
    EXPECT_EQ(f.CurrentChecksum(), painted) << "the apply keeps the item's work";
    EXPECT_TRUE(IEffectSettings::Find(drawer.GetSettingsCore(-1).GetEffectsSettings().GetEffects(),
                                      Proc::SettingsEffectEmpty::CLASS_ID))
        << "the step is the item's apply";

    // The package's next work starts from the applied image.
    const SP<Proc::IDataVideo> expected = CopyOf(*drawer.GetCurrentFrame());
    ShiftPixels(*expected, 20);
    drawer.ApplyEffectsSettings(itemSet(Shift(20)), {});
    EXPECT_EQ(f.CurrentChecksum(), Checksum(*expected)) << "the next work goes on from the applied image";

    // Without an item the empty set clears the package back to where it began: the applied image.
    drawer.ApplyEffectsSettings(Package(IEffectSettings::Ptr(new EmptySettings()), "retouch"), {});
    EXPECT_EQ(f.CurrentChecksum(), painted);
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
