/*
 * Checks that effects built on parallel row loops give identical bytes whatever the OpenCV thread
 * count. A test wraps one complete effect run in a callable; the fixture calls it first with one
 * thread and then with eight, and compares the flattened samples of the two results. Because the
 * callable runs twice, it must start both times from the same settings and the same source pixels.
 * The thread count is global to the process, so the fixture saves it before a test and restores it
 * afterwards.
 */
#include "ImageFxRuntime.h"
#include "SubEffectSpy.h"

#include <ImageFx/Effects/BlurBokeh.h>
#include <ImageFx/Effects/BlurRadial.h>
#include <ImageFx/Effects/ColoredGlass.h>
#include <ImageFx/Effects/DirectionalAreaDeformation.h>
#include <ImageFx/Effects/Implode.h>
#include <ImageFx/Effects/ShapeMask.h>

#include <PictureParams/SettingsEffectBlurBokeh.h>
#include <PictureParams/SettingsEffectBlurRadial.h>
#include <PictureParams/SettingsEffectColoredGlass.h>
#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectImplode.h>
#include <PictureParams/SettingsEffectShapeMask.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Runs the effect's own loops on one thread and then on several: the bytes are the same.
class ParallelRowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterImageFx();
        // Saved before a test changes it, so that TearDown can put it back even after a failed
        // expectation.
        m_threads = cv::getNumThreads();
    }
    void TearDown() override { cv::setNumThreads(m_threads); }

    static std::vector<std::vector<std::uint8_t>> OnThreads(int threads,
                                                            const std::function<SP<IDataVideo>()>& run)
    {
        // The count must be set before run() is called, because the loops under test execute
        // inside that call.
        cv::setNumThreads(threads);
        return AllSamples(*run());
    }

    static void ExpectSameOnOneAndMany(const std::function<SP<IDataVideo>()>& run)
    {
        const auto single = OnThreads(1, run);
        const auto many = OnThreads(8, run);
        EXPECT_EQ(single, many);
    }

private:
    int m_threads = 1;
};

SP<IDataVideo> Photo(std::uint32_t width, std::uint32_t height)
{
    // Neighbouring pixels and rows differ, so a row handled twice or in the wrong place would
    // show. At (100, 50) the value is 1300 + 350 + 5000 % 11 = 1656, and 1656 % 256 = 120.
    return MakeFrame(PIX_FMT_BGR24, width, height, [](int, std::uint32_t x, std::uint32_t y) {
        return static_cast<int>((x * 13 + y * 7 + (x * y) % 11) % 256);
    });
}

TEST_F(ParallelRowsTest, ShapeMaskGrid)
{
    SettingsEffectShapeMask s;
    s.Shape = 3;
    s.RotationAngle = 20.0;
    ExpectSameOnOneAndMany([&] { return RunOnce(&CreateShapeMask, s, Photo(4000, 600)); });
}

// The deformation's field, its picture digests and the remapping's map; the coloured glass's row blend.
TEST_F(ParallelRowsTest, WarpsAndColouredGlass)
{
    const SP<IDataVideo> photo = Photo(900, 700);
    SettingsEffectDirectionalAreaDeformation stroke(80);
    stroke.Area = {{100, 300, 800, 380}};
    stroke.Option = 600;
    ExpectSameOnOneAndMany([&] {
        SP<IOneInputEffectVideo> effect = CreateDirectionalAreaDeformation(Effects(), Frames());
        effect->SetSettings(stroke);
        // A deep copy per run, so that the second run starts from the original pixels even if the
        // first one wrote to its frame.
        SP<IDataVideo> frame = photo->Clone(IDataVideo::CopyData);
        effect->Process(frame);
        // The same effect object gets a second, different area, so the run also covers
        // reconfiguring after a processed frame.
        stroke.Area = {{800, 380, 300, 200}};
        effect->SetSettings(stroke);
        effect->Process(frame);
        // The lambda captures stroke by reference. Without this reset the eight-thread run would
        // begin with the second area and the comparison would be between different work.
        stroke.Area = {{100, 300, 800, 380}};
        return frame;
    });
    ExpectSameOnOneAndMany([&] {
        return RunOnce(&CreateImplode, SettingsEffectImplode(70, SettingsEffectImplode::MODE_BULGE),
                       photo->Clone(IDataVideo::CopyData));
    });
    SettingsEffectColoredGlass glass;
    glass.Strength = 45;
    glass.Color = Color(10, 200, 90, 30);
    ExpectSameOnOneAndMany([&] { return RunOnce(&CreateColoredGlass, glass, photo); });
}

TEST_F(ParallelRowsTest, RadialBlurPaths)
{
    const SP<IDataVideo> photo = Photo(1024, 768);
    // Mode 0 runs both without and with an angle, and mode 1 runs once at 135 degrees with its own
    // lower strength.
    for (const auto& [mode, angle] : {std::pair<int, double>{0, 0.0}, {0, 30.0}, {1, 135.0}}) {
        SCOPED_TRACE(mode);
        SettingsEffectBlurRadial s;
        s.Mode = mode;
        s.Strength = mode == 1 ? 0.1 : 0.3;
        s.Angle = angle;
        ExpectSameOnOneAndMany([&] { return RunOnce(&CreateBlurRadial, s, photo); });
    }
}

TEST_F(ParallelRowsTest, BokehConvolution)
{
    const SP<IDataVideo> photo = Photo(1024, 768);
    SettingsEffectBlurBokeh s;
    s.Shape = SettingsEffectVideoGenerator(SettingsEffectVideoGenerator::PREFIX_BOKEH, "shape");
    s.Value4 = 0.6;
    ExpectSameOnOneAndMany([&] {
        SP<SpyFactory> factory(new SpyFactory(Effects()));
        // The generator's class id is mapped to a fixed 9 x 7 grey picture, so both runs use the
        // same shape. Its values wrap at 256, as at (6, 1): 240 + 25 = 265 becomes 9, which makes
        // it lopsided.
        factory->pictures[SettingsEffectVideoGenerator::CLASS_ID] =
            MakeFrame(PIX_FMT_GRAY8, 9, 7,
                      [](int, std::uint32_t x, std::uint32_t y) { return (x * 40 + y * 25) % 256; });
        SP<IOneInputEffectVideo> effect = CreateBlurBokeh(factory, Frames());
        effect->SetSettings(s);
        // A second handle to the shared photo: Process takes the handle by reference and may point
        // it at another frame, while photo itself stays put.
        SP<IDataVideo> frame = photo;
        effect->Process(frame);
        return frame;
    });
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
