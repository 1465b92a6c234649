// The frame with the selection laid over it (what the canvas shows): a plain selection greys the pixels it
// leaves out, the object removal's marks show in colour; the background removal's object selection does not,
// whether it is being marked, the background is removed on top of it or the removal is applied.
#include "DocumentTestSupport.h"

#include "Paint/MaskOps.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/Packages/BackgroundSettings.h>
#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

const cv::Rect OBJECT(16, 12, 16, 16);

cv::Vec4b PixelAt(const Proc::IDataVideo& frame, int x, int y)
{
    return PixelsOf(frame).at<cv::Vec4b>(y, x);
}

MaskInfo::MaskInfoEx RecordOf(const SP<ISettingsPainter>& painter)
{
    MaskInfo::MaskInfoEx record;
    record.SetSettingsPainter(painter);
    return record;
}

SP<ISettingsPainter> RemovalToolPainter()
{
    SP<SettingsPainter> painter = SettingsPainter::Create();
    painter->SetCurrentTool(IToolsId::BackgroundRemove);
    return painter;
}

// Object marks in the box, background marks along the left edge, the rest unmarked.
SP<Proc::IDataVideo> Marks()
{
    return MakeSelection(64, 48, [](int x, int y) {
        if (OBJECT.contains(cv::Point(x, y)))
            return int(BrushConstants::INDEX_SELECT_FOREGROUND);
        return x < 4 ? int(BrushConstants::INDEX_SELECT_BACKGROUND) : 0;
    });
}

TEST(FrameOutputTest, OnlyAPlainSelectionGreysTheFrame)
{
    struct Case
    {
        const char* name;
        std::function<SP<Proc::IDataVideo>()> mask;
        std::function<SP<ISettingsPainter>()> painter;
        bool greyed;
    };
    const Case cases[] = {
        {"plain selection", [] { return MakeMask(64, 48, OBJECT, 255); }, [] { return nullptr; }, true},
        {"nothing selected", [] { return MakeMask(64, 48, OBJECT, 0); }, [] { return nullptr; }, true},
        {"object and background marks", Marks,
         [] { return SettingsPainterSelBrushForegroundRemoveBackground::Create(); }, false},
        {"edge refinement of the marks", Marks,
         [] { return SettingsPainterSelSmoothRemoveBackgroundSelect::Create(); }, false},
        {"marks reset by the removal tool", [] { return MakeMask(64, 48, OBJECT, 0); }, RemovalToolPainter,
         false},
        {"lasso object marks without a painter",
         [] { return MakeMask(64, 48, OBJECT, BrushConstants::INDEX_SELECT_FOREGROUND); },
         [] { return nullptr; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFixture d(MakePicture(64, 48));
        const SP<Proc::IDataVideo> mask = c.mask();
        const bool objectMarked = MaskOps::View(*mask).at<std::uint8_t>(20, 20) != 0;
        d.Drawer().SetSelectionMask(mask, RecordOf(c.painter()));
        const SP<Proc::IDataVideo> plain = d.Drawer().GetVideo();
        const SP<Proc::IDataVideo> shown = d.Drawer().GetVideoWithMask();
        ASSERT_TRUE(plain && shown);
        if (c.greyed) {
            EXPECT_NE(PixelAt(*shown, 50, 40), PixelAt(*plain, 50, 40)) << "a pixel left out is greyed";
        } else {
            EXPECT_EQ(Checksum(*shown), Checksum(*plain)) << "the frame as it is";
        }
        if (objectMarked) {
            EXPECT_EQ(PixelAt(*shown, 20, 20), PixelAt(*plain, 20, 20));
        }
    }
}

// The object removal's marks show in its painter's colour over the marked pixels, as its strokes showed
// them; the pixels left out stay as they are.
TEST(FrameOutputTest, TheObjectRemovalsMarksShowOverThePixelsTheyCover)
{
    DocumentFixture d(MakePicture(64, 48));
    SP<SettingsPainter> painter = SettingsPainter::Create();
    painter->SetCurrentTool(IToolsId::ObjectRemove);
    d.Drawer().SetSelectionMask(MakeMask(64, 48, OBJECT, BrushConstants::INDEX_SELECT_BACKGROUND),
                                RecordOf(painter));
    const SP<Proc::IDataVideo> plain = d.Drawer().GetVideo();
    const SP<Proc::IDataVideo> shown = d.Drawer().GetVideoWithMask();
    ASSERT_TRUE(plain && shown);
    EXPECT_EQ(PixelAt(*shown, 50, 40), PixelAt(*plain, 50, 40)) << "a pixel left out";
    EXPECT_NE(PixelAt(*shown, 20, 20), PixelAt(*plain, 20, 20)) << "a marked pixel";
    EXPECT_EQ(Checksum(*d.Drawer().GetVideo()), Checksum(*plain)) << "the document's frame is not changed";
}

// The marked frame of a large photo (made in bands) shows each marked pixel blended with the painter's colour
// and the rest as it is, is made once for a frame and its marks (asked for again it is the same frame, as
// the view asks after a step made elsewhere), and is made again for new marks.
TEST(FrameOutputTest, TheObjectRemovalsMarkedFrameIsMadeOncePerStep)
{
    constexpr int WIDTH = 1200;
    constexpr int HEIGHT = 900;
    const cv::Rect first(100, 700, 400, 150);
    const cv::Rect second(800, 40, 300, 300);
    DocumentFixture d(MakePicture(WIDTH, HEIGHT));
    SP<SettingsPainter> painter = SettingsPainter::Create();
    painter->SetCurrentTool(IToolsId::ObjectRemove);
    // The painter's blender colour; none: black at the default cover.
    Proc::Color colour(0, 0, 0, 0);
    if (const Blender::IBlenderSettingsSetter* setter = painter->GetBlenderSettingsSetter())
        colour = setter->GetBlenderInitializer().GetColor();
    const int alpha = colour.a == 0 ? 120 : colour.a;
    const int channels[3] = {colour.b, colour.g, colour.r};
    const auto expectMarked = [&](const Proc::IDataVideo& shown, const cv::Rect& marked) {
        const cv::Mat plain = PixelsOf(*d.Drawer().GetVideo());
        const cv::Mat pixels = PixelsOf(shown);
        int wrong = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                cv::Vec4b expected = plain.at<cv::Vec4b>(y, x);
                if (marked.contains(cv::Point(x, y))) {
                    for (int c = 0; c < 3; ++c)
                        expected[c] = static_cast<std::uint8_t>(
                            (expected[c] * (255 - alpha) + channels[c] * alpha + 127) / 255);
                }
                wrong += pixels.at<cv::Vec4b>(y, x) != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    };

    d.Drawer().SetSelectionMask(MakeMask(WIDTH, HEIGHT, first, BrushConstants::INDEX_SELECT_BACKGROUND),
                                RecordOf(painter));
    const SP<Proc::IDataVideo> shown = d.Drawer().GetVideoWithMask();
    ASSERT_TRUE(shown);
    expectMarked(*shown, first);
    EXPECT_EQ(d.Drawer().GetVideoWithMask().get(), shown.get()) << "asked for again";

    d.Drawer().SetSelectionMask(MakeMask(WIDTH, HEIGHT, second, BrushConstants::INDEX_SELECT_BACKGROUND),
                                RecordOf(painter));
    const SP<Proc::IDataVideo> again = d.Drawer().GetVideoWithMask();
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), shown.get()) << "new marks";
    expectMarked(*again, second);
    expectMarked(*shown, first);
}

// A soft edge of a plain selection shows in proportion: a pixel selected by half is greyed half as much as
// one left out, so that the edge shows no ring lighter or darker than what lies on either side of it.
TEST(FrameOutputTest, ASoftEdgeIsGreyedInProportion)
{
    DocumentFixture d(MakePicture(64, 48));
    d.Drawer().SetSelectionMask(MakeMask(64, 48, OBJECT, 128), MaskInfo::MaskInfoEx());
    const SP<Proc::IDataVideo> plain = d.Drawer().GetVideo();
    const SP<Proc::IDataVideo> shown = d.Drawer().GetVideoWithMask();
    ASSERT_TRUE(plain && shown);
    const cv::Vec4b before = PixelAt(*plain, 20, 20);
    const cv::Vec4b after = PixelAt(*shown, 20, 20);
    for (int c = 0; c < 3; ++c) {
        const int greyed = (before[c] + 128) / 2;
        const int half = (before[c] * 128 + greyed * 127 + 127) / 255;
        EXPECT_EQ(after[c], half) << c;
    }
}

// Removing the background over marks and applying it: at each step the frame shown is the document's.
TEST(FrameOutputTest, TheRemovalAndItsApplyShowTheDocumentsFrame)
{
    DocumentFixture d(MakePicture(64, 48));
    d.Drawer().SetSelectionMask(Marks(),
                                RecordOf(SettingsPainterSelBrushForegroundRemoveBackground::Create()));
    const auto shownIsDocuments = [&] {
        return Checksum(*d.Drawer().GetVideoWithMask()) == Checksum(*d.Drawer().GetVideo());
    };
    EXPECT_TRUE(shownIsDocuments()) << "marked";

    SettingsCore settings = BackgroundRemoval(24.0 / 64.0, 20.0 / 48.0, Proc::Color(255, 255, 255, 255));
    d.Drawer().ApplySettingsCore(settings, {});
    ASSERT_TRUE(d.Drawer().GetSelectionMask(-1)) << "the removal keeps the marks";
    EXPECT_EQ(PixelAt(*d.Drawer().GetVideo(), 50, 40), cv::Vec4b(255, 255, 255, 255));
    EXPECT_TRUE(shownIsDocuments()) << "removed over white";

    d.Drawer().ApplyEffectsSettings();
    EXPECT_TRUE(shownIsDocuments()) << "applied";
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
