#include <Testing/RecordingEffects.h>
#include "ImageFxRuntime.h"

#include <ImageFx/Effects/DirectionalAreaDeformation.h>
#include <ImageFx/Effects/Implode.h>

#include <PictureParams/SettingsEffectDirectionalAreaDeformation.h>
#include <PictureParams/SettingsEffectImplode.h>
#include <PictureParams/SettingsEffectRemapping.h>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

constexpr int REMAPPING = 0;

struct WarpFixture
{
    bool registered = (RegisterImageFx(), true);
    SP<RecordingFactory> factory{new RecordingFactory(Effects())};
    Journal& journal = factory->GetJournal();

    // The position function last given to the remapping.
    SettingsEffectRemapping::MapFunction LastMap() const
    {
        const auto given = journal.SettingsOf<SettingsEffectRemapping>(REMAPPING);
        return given.empty() ? SettingsEffectRemapping::MapFunction() : given.back()->Map;
    }
    std::size_t Remaps() const { return journal.CallsOf(REMAPPING, JournalEntry::Process).size(); }
};

// Each byte tells its position: x in the first, y in the second, a mix in the third byte.
SP<IDataVideo> Ramp(std::uint32_t width, std::uint32_t height)
{
    return MakePacked(PIX_FMT_BGR24, width, height, [](std::uint32_t x, std::uint32_t y) {
        return std::vector<int>{static_cast<int>(x % 256), static_cast<int>(y % 256),
                                static_cast<int>((x * 7 + y * 3) % 256)};
    });
}

SettingsEffectDirectionalAreaDeformation Stroke(double strength, int x1, int y1, int x2, int y2, int brush)
{
    SettingsEffectDirectionalAreaDeformation s(strength);
    s.Area = {{x1, y1, x2, y2}};
    s.Option = brush;
    return s;
}

SP<IDataVideo> Deform(IOneInputEffectVideo& effect, const SettingsEffectDirectionalAreaDeformation& s,
                      SP<IDataVideo> frame)
{
    effect.SetSettings(s);
    effect.Process(frame);
    return frame;
}

TEST(DirectionalAreaDeformationTest, ZeroStrengthIsEmptyAndLeavesTheField)
{
    WarpFixture f;
    const SP<IOneInputEffectVideo> effect = CreateDirectionalAreaDeformation(f.factory, Frames());
    const SP<IDataVideo> original = Ramp(80, 60);
    SP<IDataVideo> frame = original->Clone(IDataVideo::CopyData);
    frame = Deform(*effect, Stroke(100, 20, 30, 30, 30, 16), frame);
    const auto afterStroke = AllSamples(*frame);

    SP<IDataVideo> same = frame;
    same = Deform(*effect, Stroke(0, 20, 30, 30, 30, 16), same);
    EXPECT_EQ(same, frame);
    EXPECT_EQ(AllSamples(*same), afterStroke);
    EXPECT_EQ(ProcessedCount(*effect), 1u);
    // The same stroke again still finds the field of one push: the picture does not move further.
    same = Deform(*effect, Stroke(100, 20, 30, 30, 30, 16), same);
    EXPECT_EQ(AllSamples(*same), afterStroke);
    EXPECT_NE(afterStroke, AllSamples(*original));
}

// A horizontal stroke of brush 20 at strength 100 pushes by 4 pixels (a fifth of the brush) within a
// quarter radius of the segment, less further out and nothing at the capsule's edge; the picture moves
// along the stroke.
TEST(DirectionalAreaDeformationTest, PushesAlongTheStrokeInsideTheCapsule)
{
    WarpFixture f;
    const SP<IOneInputEffectVideo> effect = CreateDirectionalAreaDeformation(f.factory, Frames());
    const SP<IDataVideo> frame = Deform(*effect, Stroke(100, 50, 50, 60, 50, 20), Ramp(120, 100));
    // Box [40, 70) x [40, 60); region widened by 11 on the top left and 11 on the bottom right.
    const int left = 29;
    const int top = 29;
    const auto map = f.LastMap();
    ASSERT_TRUE(map);
    struct Case
    {
        int x, y;
        float dx;
    };
    for (const Case& c : {Case{55, 50, 4.0f}, Case{55, 52, 4.0f}, Case{50, 48, 4.0f}, Case{55, 60, 0.0f},
                          Case{55, 40, 0.0f}, Case{75, 50, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const std::pair<float, float> source = map(c.x - left, c.y - top);
        EXPECT_NEAR(source.first, static_cast<float>(c.x - left) - c.dx, 1e-4);
        EXPECT_NEAR(source.second, static_cast<float>(c.y - top), 1e-4);
    }
    const std::pair<float, float> partial = map(55 - left, 56 - top);
    EXPECT_GT(partial.first, 55.0f - left - 4.0f);
    EXPECT_LT(partial.first, 55.0f - left);
    // What the user sees: the pixel at the stroke's middle shows the content 4 pixels behind it.
    EXPECT_EQ(PixelAt(*frame, 55, 50)[0], 51);
    EXPECT_EQ(PixelAt(*frame, 55, 50)[1], 50);
    EXPECT_EQ(PixelAt(*frame, 100, 50)[0], 100);
}

// Near the top left corner the box and the region are clipped at 0; the rendered box lands at (0, 0) and
// the pixels outside it stay.
TEST(DirectionalAreaDeformationTest, ClipsAStrokeNearTheCorner)
{
    WarpFixture f;
    const SP<IOneInputEffectVideo> effect = CreateDirectionalAreaDeformation(f.factory, Frames());
    const SP<IDataVideo> original = Ramp(64, 48);
    const SP<IDataVideo> frame =
        Deform(*effect, Stroke(100, 2, 2, 6, 2, 10), original->Clone(IDataVideo::CopyData));
    // Box [0, 11) x [0, 7); region [0, 17) x [0, 13).
    const auto remaps = f.journal.CallsOf(REMAPPING, JournalEntry::Process);
    ASSERT_EQ(remaps.size(), 1u);
    bool changedInBox = false;
    for (std::uint32_t y = 0; y < 48; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            const bool inBox = x < 11 && y < 7;
            if (!inBox) {
                ASSERT_EQ(PixelAt(*frame, x, y), PixelAt(*original, x, y)) << x << "," << y;
            } else {
                changedInBox = changedInBox || PixelAt(*frame, x, y) != PixelAt(*original, x, y);
            }
        }
    }
    EXPECT_TRUE(changedInBox);
    EXPECT_EQ(PixelAt(*frame, 4, 2)[0], 2);  // pushed by 2 along x: shows x = 2
}

TEST(DirectionalAreaDeformationTest, AZeroLengthStrokeOnlyRendersTheBox)
{
    WarpFixture f;
    const SP<IOneInputEffectVideo> effect = CreateDirectionalAreaDeformation(f.factory, Frames());
    const SP<IDataVideo> original = Ramp(64, 48);
    const SP<IDataVideo> frame =
        Deform(*effect, Stroke(100, 30, 20, 30, 20, 12), original->Clone(IDataVideo::CopyData));
    EXPECT_EQ(f.Remaps(), 1u);
    EXPECT_EQ(AllSamples(*frame), AllSamples(*original));
}

// Another picture of the same size starts a new field from that picture instead of deforming the old one.
TEST(DirectionalAreaDeformationTest, ANewPictureOfTheSameSizeStartsAfresh)
{
    WarpFixture f;
    const SP<IOneInputEffectVideo> effect = CreateDirectionalAreaDeformation(f.factory, Frames());
    Deform(*effect, Stroke(100, 20, 20, 40, 20, 16), Ramp(64, 48));
    const auto other = [] {
        return MakePacked(PIX_FMT_BGR24, 64, 48, [](std::uint32_t x, std::uint32_t y) {
            return std::vector<int>{static_cast<int>(255 - x), static_cast<int>(3 * y), 77};
        });
    };
    const SP<IDataVideo> seen = Deform(*effect, Stroke(100, 20, 30, 30, 30, 10), other());

    WarpFixture fresh;
    const SP<IOneInputEffectVideo> reference = CreateDirectionalAreaDeformation(fresh.factory, Frames());
    const SP<IDataVideo> expected = Deform(*reference, Stroke(100, 20, 30, 30, 30, 10), other());
    EXPECT_EQ(AllSamples(*seen), AllSamples(*expected));
}

// The runtime's remapping leaves its input alone, so the deformation hands it a view of the kept picture;
// through a factory that does not say so it gets a copy of the region. Both give the same pictures stroke
// after stroke (a damaged kept picture would show in the later ones), a box over the whole frame
// included, in packed and planar formats.
TEST(DirectionalAreaDeformationTest, AViewOfTheKeptPictureGivesWhatACopyGives)
{
    RegisterImageFx();
    for (const int format : {PIX_FMT_BGRA, PIX_FMT_BGR24, PIX_FMT_YUV420P}) {
        SCOPED_TRACE(format);
        WarpFixture copying;
        const SP<IOneInputEffectVideo> viaCopy = CreateDirectionalAreaDeformation(copying.factory, Frames());
        const SP<IOneInputEffectVideo> viaView = CreateDirectionalAreaDeformation(Effects(), Frames());
        const SP<IDataVideo> ramp = format == PIX_FMT_BGR24 ? Ramp(60, 40) : Convert(Ramp(60, 40), {format});
        SP<IDataVideo> a = ramp->Clone(IDataVideo::CopyData);
        SP<IDataVideo> b = ramp->Clone(IDataVideo::CopyData);
        for (const SettingsEffectDirectionalAreaDeformation& stroke :
             {Stroke(100, 10, 10, 25, 18, 12), Stroke(80, 25, 18, 40, 12, 16), Stroke(100, 0, 20, 60, 20, 40),
              Stroke(60, 40, 12, 30, 30, 10)}) {
            a = Deform(*viaCopy, stroke, a);
            b = Deform(*viaView, stroke, b);
            ASSERT_EQ(b->GetPixelFormat(), format);
            EXPECT_EQ(AllSamples(*b), AllSamples(*a));
        }
        EXPECT_NE(AllSamples(*b), AllSamples(*ramp));
    }
}

TEST(ImplodeTest, ZeroAmountIsEmpty)
{
    WarpFixture f;
    const SP<IOneInputEffectVideo> effect = CreateImplode(f.factory, Frames());
    const SP<IDataVideo> original = Ramp(40, 30);
    SP<IDataVideo> frame = original->Clone(IDataVideo::CopyData);
    effect->SetSettings(SettingsEffectImplode(0.0, SettingsEffectImplode::MODE_BULGE));
    effect->Process(frame);
    EXPECT_EQ(AllSamples(*frame), AllSamples(*original));
    EXPECT_EQ(f.Remaps(), 0u);
    EXPECT_EQ(ProcessedCount(*effect), 0u);
}

// The source positions of a 200 x 100 frame: centre (100, 50).
TEST(ImplodeTest, PinchesOrBulgesInsideTheEllipse)
{
    struct Case
    {
        double amount;
        SettingsEffectImplode::ModeType mode;
        double f;
    };
    for (const Case& c : {Case{100, SettingsEffectImplode::MODE_PINCH, 1.0},
                          Case{100, SettingsEffectImplode::MODE_BULGE, -0.5},
                          Case{-50, SettingsEffectImplode::MODE_PINCH, -0.5},
                          Case{-100, SettingsEffectImplode::MODE_BULGE, 0.5},
                          Case{40, static_cast<SettingsEffectImplode::ModeType>(7), -0.2}}) {
        SCOPED_TRACE(c.amount);
        WarpFixture f;
        const SP<IOneInputEffectVideo> effect = CreateImplode(f.factory, Frames());
        effect->SetSettings(SettingsEffectImplode(c.amount, c.mode));
        SP<IDataVideo> frame = Ramp(200, 100);
        effect->Process(frame);
        const auto map = f.LastMap();
        ASSERT_TRUE(map);
        EXPECT_EQ(map(100, 50), std::make_pair(100.0f, 50.0f));
        for (const auto& outside : {std::make_pair(0, 0), std::make_pair(200, 50), std::make_pair(100, 0),
                                    std::make_pair(190, 90), std::make_pair(3, 97)})
            EXPECT_EQ(map(outside.first, outside.second),
                      std::make_pair(static_cast<float>(outside.first), static_cast<float>(outside.second)));
        // rho 0.5 on the x axis: the cubic is 0.5, s = 1 + f / 2.
        const double s = 1.0 + c.f * 0.5;
        EXPECT_NEAR(map(150, 50).first, 100.0 * (0.5 * s + 1.0), 1e-3);
        EXPECT_NEAR(map(150, 50).second, 50.0, 1e-4);
        EXPECT_EQ(frame->GetFrameInfo()->width, 200u);
    }
}

// What the user sees of a pinch at amount 100: the pixel halfway to the ellipse shows the content at 0.75
// of the way, the centre and the corners keep theirs.
TEST(ImplodeTest, PinchShowsTheContentFurtherOut)
{
    RegisterImageFx();
    const SP<IOneInputEffectVideo> effect = CreateImplode(Effects(), Frames());
    effect->SetSettings(SettingsEffectImplode(100, SettingsEffectImplode::MODE_PINCH));
    const SP<IDataVideo> original = Ramp(200, 100);
    SP<IDataVideo> frame = original->Clone(IDataVideo::CopyData);
    effect->Process(frame);
    EXPECT_EQ(PixelAt(*frame, 150, 50)[0], 175);
    EXPECT_EQ(PixelAt(*frame, 100, 50), PixelAt(*original, 100, 50));
    EXPECT_EQ(PixelAt(*frame, 0, 0), PixelAt(*original, 0, 0));
    EXPECT_EQ(PixelAt(*frame, 199, 99), PixelAt(*original, 199, 99));
    EXPECT_EQ(ProcessedCount(*effect), 1u);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
