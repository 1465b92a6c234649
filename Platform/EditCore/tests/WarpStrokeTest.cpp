// The reshape brushes' runs on a real document: the effects handed to PaintEffect move the picture at once
// (shown as a temporary frame), and the run ends as one step named after the painter's item, which undo
// takes back.
#include "DocumentTestSupport.h"

#include <EditCore/Effects/DirectionalAreaDeformationSettings.h>
#include <EditCore/Effects/ImplodeSettings.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>

#include <ImageFx/Effects/DirectionalAreaDeformation.h>
#include <ImageFx/Effects/Implode.h>

#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectImplode.h>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <mutex>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

// A picture black on the left of x = 60 and white from there on.
SP<Proc::IDataVideo> MakeEdge()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        StartRuntime();
        const SP<Proc::EffectRegistry> registry = Core::CoreManager::Instance().GetEffectRegistry();
        registry->RegisterOneInputEffect(Proc::SettingsEffectDirectionalAreaDeformation::CLASS_ID,
                                         Proc::ImplNames::ZELBOR, &Proc::CreateDirectionalAreaDeformation, 0);
        registry->RegisterOneInputEffect(Proc::SettingsEffectImplode::CLASS_ID, Proc::ImplNames::ZELBOR,
                                         &Proc::CreateImplode, 0);
    });
    SP<Proc::IDataVideo> picture = MakePicture(120, 80);
    cv::Mat pixels = PixelsOf(*picture);
    pixels.colRange(0, 60).setTo(cv::Scalar(0, 0, 0, 255));
    pixels.colRange(60, 120).setTo(cv::Scalar(255, 255, 255, 255));
    return picture;
}

// The black pixels of a row.
int BlackIn(const Proc::IDataVideo& frame, int row)
{
    const cv::Mat line = PixelsOf(frame).row(row);
    int count = 0;
    for (int x = 0; x < line.cols; ++x)
        count += line.at<cv::Vec4b>(0, x)[0] < 128;
    return count;
}

class WarpStrokeTest : public ::testing::Test
{
protected:
    WarpStrokeTest() : f(MakeEdge())
    {
        f.Document().GetEventRegistration().RegisterDrawerEventHandler(&recorder);
        SP<SettingsBrush> brush(new SettingsBrush());
        brush->SetSize(40);
        f.Drawer().SetBrush(brush);
    }
    ~WarpStrokeTest() override
    {
        f.Document().GetEventRegistration().UnregisterDrawerEventHandler(&recorder);
    }

    // The painter of the item "reshape" in a paint mode; drag: the finger, else a click brush.
    void UsePainter(const std::string& mode, bool drag)
    {
        SP<SettingsPainterEffectBrush> painter = SettingsPainterEffectBrush::Create();
        painter->SetPackageName("retouch");
        painter->SetItemName("reshape");
        painter->SetStepIndex(0);
        painter->SetDrawingToolName(mode);
        painter->SetDragWarp(drag);
        painter->SetClickWarp(!drag);
        f.Drawer().SetSettingsPainter(painter, nullptr);
    }

    static EffectsSettings Push(int x1, int y1, int x2, int y2)
    {
        Proc::SettingsEffectDirectionalAreaDeformation push(100.0);
        push.Area = {x1, y1, x2, y2};
        push.Option = 40;
        EffectsSettings package;
        package.GetEffects().push_back(IEffectSettings::Ptr(new DirectionalAreaDeformationSettings(push)));
        return package;
    }

    // The temporary frames shown before the frame event of the first new step.
    std::size_t TemporariesBeforeTheStep()
    {
        for (std::size_t count = 1;; ++count) {
            const std::vector<EventRecorder::Record> records = recorder.WaitFor(count);
            if (records.size() < count)
                return 0;
            const auto frame = std::find_if(records.begin(), records.end(), [](const auto& record) {
                return record.what == "frame" && record.value == IDrawerEventHandler::FrameNewStep;
            });
            if (frame != records.end())
                return static_cast<std::size_t>(std::count_if(
                    records.begin(), frame, [](const auto& record) { return record.what == "temporary"; }));
        }
    }

    EventRecorder recorder;
    DocumentFixture f;
};

TEST_F(WarpStrokeTest, AFingerDragPushesThePictureAtOnceAndIsOneStepOfTheItem)
{
    UsePainter("RETOUCH_BRUSH_FINGER", true);
    IDovizIdedDrawer& drawer = f.Drawer();
    const std::uint32_t original = f.CurrentChecksum();
    const int blackBefore = BlackIn(*drawer.GetCurrentFrame(), 40);

    drawer.PaintStart(40, 40);
    // Each push moves the picture at once; together they carry the edge along the drag.
    for (int x = 40; x < 80; x += 10)
        drawer.PaintEffect(Push(x, 40, x + 10, 40), false);
    drawer.PaintStop(IDovizIdedDrawerPainter::MAX_POS, IDovizIdedDrawerPainter::MAX_POS, false);

    ASSERT_EQ(drawer.GetStepCount(), 1u);
    // At full strength a 40-pixel brush pushes by up to 8 pixels.
    EXPECT_GE(BlackIn(*drawer.GetCurrentFrame(), 40), blackBefore + 6) << "the edge moved right";
    EXPECT_EQ(BlackIn(*drawer.GetCurrentFrame(), 2), 60) << "far from the drag nothing moved";
    const EffectsSettingsPackage package = drawer.GetSettingsCore(-1).GetEffectsSettings().GetPackage();
    EXPECT_EQ(package.GetName(), "retouch");
    EXPECT_EQ(package.GetItemName(), "reshape");
    EXPECT_EQ(package.GetResetIndex(), 0);
    EXPECT_EQ(package.GetPaintModeName(), "RETOUCH_BRUSH_FINGER");
    EXPECT_EQ(TemporariesBeforeTheStep(), 4u) << "every push shows at once";

    f.Undo().Undo();
    EXPECT_EQ(f.CurrentChecksum(), original);
    EXPECT_EQ(drawer.GetStepCount(), 0u);
}

TEST_F(WarpStrokeTest, AClickPinchesOnlyTheBrushSquareAroundIt)
{
    UsePainter("RETOUCH_BRUSH_SLIM", false);
    IDovizIdedDrawer& drawer = f.Drawer();
    const SP<Proc::IDataVideo> before = CopyOf(*drawer.GetCurrentFrame());
    EffectsSettings pinch;
    pinch.GetEffects().push_back(IEffectSettings::Ptr(
        new ImplodeSettings(Proc::SettingsEffectImplode(100.0, Proc::SettingsEffectImplode::MODE_PINCH))));

    // The edge runs 10 pixels right of the click's centre.
    drawer.PaintStart(50, 40);
    drawer.PaintEffect(pinch, true);
    drawer.PaintStop(50, 40, false);

    ASSERT_EQ(drawer.GetStepCount(), 1u);
    cv::Mat changed;
    cv::absdiff(PixelsOf(*before), PixelsOf(*drawer.GetCurrentFrame()), changed);
    const cv::Rect square(30, 20, 40, 40);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < changed.rows; ++y) {
        for (int x = 0; x < changed.cols; ++x) {
            const cv::Vec4b d = changed.at<cv::Vec4b>(y, x);
            const bool differs = d[0] + d[1] + d[2] > 0;
            (square.contains(cv::Point(x, y)) ? inside : outside) += differs;
        }
    }
    EXPECT_GT(inside, 20) << "the edge under the click is pinched";
    EXPECT_EQ(outside, 0) << "outside the brush nothing moves";
    EXPECT_EQ(drawer.GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetPaintModeName(),
              "RETOUCH_BRUSH_SLIM");
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
