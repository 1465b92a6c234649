/*
 * Checks the texture overlay mainly through the sub-effects it makes rather than through blended
 * pixels. The overlay cases build a TextureFixture, whose recording factory notes the made
 * effects, their settings and their calls in a journal. They set the settings, run one or more
 * frames and then look up the journal by creation index. Repeated runs show when the prepared
 * texture is reused and when it is built again. The remaining tests cover registration and the
 * refusal of an unsuitable blender.
 */
#include "StockTestSupport.h"

#include <StockFx/EffectTexture.h>
#include <StockFx/EffectVideoGenerator.h>
#include <StockFx/Registrator.h>

#include <Testing/LogCapture.h>
#include <Testing/RecordingEffects.h>

#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsEffectPad.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// Sub-effects in the order the overlay makes them.
constexpr int RESIZER = 1;
// These values index journal.made, so they must follow any change in the order in which the
// overlay creates its sub-effects.
constexpr int BLENDER = 2;
constexpr int FLIP = 3;
constexpr int TRANSPOSE = 4;
constexpr int LOADER = 5;
constexpr int PAD = 6;

// In the tests below resizeMode 0 gives the resizing behaviour and 1 the tiling one.
SettingsEffectTexture Texture(const std::string& name, double alpha, int resizeMode = 0)
{
    SettingsEffectTexture settings;
    settings.TEXTURE = SettingsEffectVideoGenerator(SettingsEffectVideoGenerator::PREFIX_TEXTURE, name);
    settings.Alpha = alpha;
    settings.ResizeMode = resizeMode;
    return settings;
}

// The member order matters: effect is created from factory and journal refers into it, so factory
// has to be initialised first.
struct TextureFixture
{
    SP<RecordingFactory> factory{new RecordingFactory(StockEffects())};
    SP<IOneInputEffectVideo> effect{Stock::EffectTexture::Create(factory, StockFrames())};
    Journal& journal = factory->GetJournal();

    Stock::EffectTexture& Texture() { return dynamic_cast<Stock::EffectTexture&>(*effect); }

    // Returns the frame the effect leaves behind. The input is an opaque gradient with blue x * 3
    // and green y * 5, both modulo 256: pixel (100, 10) gets blue 300 & 0xFF = 44 and green 50.
    SP<IDataVideo> Run(std::uint32_t width, std::uint32_t height)
    {
        SP<IDataVideo> frame = BgraFrame(width, height, [](std::uint32_t x, std::uint32_t y) {
            return 0xFF000000u | ((x * 3) & 0xFF) | (((y * 5) & 0xFF) << 8);
        });
        effect->Process(frame);
        return frame;
    }

    // Counts Process entries only, so giving a sub-effect new settings does not raise the number.
    std::size_t Calls(int effectIndex) const
    {
        return journal.CallsOf(effectIndex, JournalEntry::Process).size();
    }

    // Both at() and the reference cast throw when the entry is missing or has no blend interface,
    // so a wrong index ends the test instead of giving wrong settings.
    const SettingsEffectImageBlender& Blend() const
    {
        return dynamic_cast<const IBlend&>(*journal.made.at(BLENDER)).GetBlendSettings();
    }
};

TEST(StockRegistrationTest, RegistersTheTwoEffects)
{
    struct Registry : IEffectRegistry
    {
        ZELBOR_REFCOUNT_FORWARD(refCount)
        void RegisterMuxerCreator(const SP<IMuxerCreator>&) override { ADD_FAILURE(); }
        void RegisterOneInputEffect(const std::string& classId, const std::string& implName,
                                    OneInputCreator creator, int flags) override
        {
            using Fn = SP<IOneInputEffectVideo> (*)(const SP<const IEffectFactory>&,
                                                    const SP<const IFactoryDataVideo>&);
            // target gives null unless the creator holds exactly this function pointer type, so a
            // creator wrapped in a lambda would be listed as "?".
            const Fn* fn = creator.target<Fn>();
            calls.push_back(classId + "|" + implName + "|" + std::to_string(flags) + "|" +
                            (fn == nullptr                                 ? "?"
                             : *fn == &Stock::EffectTexture::Create        ? "texture"
                             : *fn == &Stock::EffectVideoGenerator::Create ? "generator"
                                                                           : "other"));
        }
        // Both stock effects take one input, so a registration of any other kind fails the test.
        void RegisterTwoInputEffect(const std::string&, const std::string&, TwoInputCreator, int) override
        {
            ADD_FAILURE();
        }
        void RegisterVarInputEffect(const std::string&, const std::string&, VarInputCreator, int) override
        {
            ADD_FAILURE();
        }
        RefCountImpl refCount;
        std::vector<std::string> calls;
    } registry;
    Registrator(&registry);
    // Comparing the whole list also checks the order and that nothing is registered twice.
    EXPECT_EQ(registry.calls,
              (std::vector<std::string>{"EFFECT_TEXTURE|" + ImplNames::STOCK + "|0|texture",
                                        "EFFECT_VIDEO_GENERATOR|" + ImplNames::STOCK + "|0|generator"}));
}

// Traces at level 30; no picture name or no opacity leaves the frame.
TEST(EffectTextureTest, EmptySettingsLeaveTheFrame)
{
    // The verbosity is global to the process, so it is put back at the end for the tests that
    // follow.
    const int verbosity = FLAGS_v;
    FLAGS_v = 30;
    const std::string id = "EFFECT_TEXTURE_" + ImplNames::STOCK;
    for (const SettingsEffectTexture& settings : {Texture("Metal", 0.0), Texture("", 60.0)}) {
        TextureFixture f;
        f.effect->SetSettings(settings);
        const Zelbor::Testing::LogCapture log;
        SP<IDataVideo> input = BgraFrame(20, 10, [](std::uint32_t, std::uint32_t) { return 0xFF336699u; });
        SP<IDataVideo> frame = input;
        f.effect->Process(frame);
        // The same pointer proves that the frame was passed on and not replaced by an equal copy;
        // such a run is not counted either.
        EXPECT_EQ(frame.get(), input.get());
        EXPECT_EQ(CountOf(*f.effect), 0u);
        EXPECT_TRUE(log.Has(google::GLOG_INFO, id + " starts"));
        EXPECT_TRUE(log.Has(google::GLOG_INFO, id + " is empty"));
    }
    // The counterpart: with a name and full opacity the run gets to its end and logs that.
    TextureFixture f;
    f.effect->SetSettings(Texture("Metal", 100.0));
    const Zelbor::Testing::LogCapture log;
    f.Run(40, 30);
    EXPECT_TRUE(log.Has(google::GLOG_INFO, id + " done"));
    FLAGS_v = verbosity;
}

// Opacity from Alpha (rounded), the result a copy laid over with the frame's time stamps.
TEST(EffectTextureTest, AlphaGivesTheOpacityAndTheFrameKeepsItsTimes)
{
    // The opacities are alpha percent of 255, rounded: 50 gives 127.5 and so 128, 10 gives 25.5
    // and so 26. Cutting off the fraction would give 127 and 25.
    for (const auto& [alpha, opacity] :
         std::vector<std::pair<double, int>>{{50.0, 128}, {100.0, 255}, {10.0, 26}}) {
        TextureFixture f;
        f.effect->SetSettings(Texture("Metal", alpha));
        SP<IDataVideo> input = BgraFrame(64, 48, [](std::uint32_t, std::uint32_t) { return 0xFF000000u; });
        input->SetPts(1234);
        input->SetTime(5678);
        SP<IDataVideo> frame = input;
        f.effect->Process(frame);
        EXPECT_NE(frame.get(), input.get());
        EXPECT_EQ(f.Blend().Opacity, opacity);
        EXPECT_EQ(frame->GetPts(), 1234);
        EXPECT_EQ(frame->GetTime(), 5678);
        EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_BGRA);
        // The first blue byte of the black input is still 0, as the overlay is blended into
        // another frame.
        EXPECT_EQ(*static_cast<const IDataVideo&>(*input).GetPlane(0).GetOffsetPtr(0, 0), 0);
    }
}

// A texture whose orientation differs from the frame's is turned once; the position follows the angle
// (270 counts as three quarter turns) and then the flips.
TEST(EffectTextureTest, OrientationTurnsTheTextureAndThePosition)
{
    struct Case
    {
        std::uint32_t width, height;
        int angle;
        bool flipH, flipV;
        bool turned;
        // The expected position. From (x, y) = (0.2, 0.3) one quarter turn gives (1 - y, x) =
        // (0.7, 0.2), two give (1 - x, 1 - y) = (0.8, 0.7) and three give (y, 1 - x) = (0.3, 0.8).
        // Flipping both ways after one turn mirrors (0.7, 0.2) to (0.3, 0.8). Without a turn the
        // position stays, even when a flip is set.
        double x, y;
    };
    // PosX 0.2, PosY 0.3; "Grunge" is 210 x 140 (landscape).
    const std::vector<Case> cases = {
        {300, 300, 1, false, false, false, 0.2, 0.3}, {400, 200, 1, true, false, false, 0.2, 0.3},
        {200, 400, 1, false, false, true, 0.7, 0.2},  {200, 400, 2, false, false, true, 0.8, 0.7},
        {200, 400, 3, false, false, true, 0.3, 0.8},  {200, 400, 270, false, false, true, 0.3, 0.8},
        {200, 400, 0, false, false, true, 0.2, 0.3},  {200, 400, 1, true, true, true, 0.3, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " angle " +
                     std::to_string(c.angle));
        TextureFixture f;
        SettingsEffectTexture settings = Texture("Grunge", 80.0);
        settings.PosX = 0.2;
        settings.PosY = 0.3;
        settings.Transpose.Angle = c.angle;
        settings.Flip = SettingsEffectFlip(c.flipH, c.flipV);
        f.effect->SetSettings(settings);
        f.Run(c.width, c.height);
        // The second run has the same frame size and must reuse the prepared texture, so the
        // counts below stay at one.
        f.Run(c.width, c.height);
        EXPECT_EQ(f.Calls(TRANSPOSE), c.turned ? 1u : 0u);
        // The flip effect runs along with the turn; the 400 x 200 case sets a horizontal flip but
        // needs no turn, so it expects no call.
        EXPECT_EQ(f.Calls(FLIP), c.turned ? 1u : 0u);
        EXPECT_EQ(f.Calls(LOADER), 1u);
        const auto [x, y] = f.Texture().GetBlendPosition();
        // Differences such as 1 - 0.3 need not be exact in double, hence the tolerance.
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
}

// Tiling pads a smaller texture to the frame at the position and cuts a window out of a larger one, never
// scaling; the loader's own picture is not touched by either.
TEST(EffectTextureTest, TilingPadsOrCutsWithoutScaling)
{
    TextureFixture f;
    SettingsEffectTexture settings = Texture("Metal", 100.0, 1);
    settings.PosX = 0.5;
    settings.PosY = 0.25;
    f.effect->SetSettings(settings);

    const SP<IDataVideo> padded = f.Run(300, 250);
    EXPECT_EQ(padded->GetFrameInfo()->width, 300u);
    const auto pads = f.journal.SettingsOf<SettingsEffectPad>(PAD);
    ASSERT_EQ(pads.size(), 1u);
    // The 300 x 250 frame exceeds the 210 x 210 texture by 90 x 40 pixels. PosX 0.5 splits the 90
    // into 45 and 45, PosY 0.25 splits the 40 into 10 and 30.
    EXPECT_EQ(pads[0]->Crop, CropInfo(45, 45, 10, 30));
    EXPECT_EQ(pads[0]->PadMode, SettingsEffectPad::PAD_TILE);
    EXPECT_EQ(f.Calls(RESIZER), 0u);
    // The padding has already used up the position, so the frame-sized texture is laid over at the
    // origin.
    EXPECT_EQ(f.Blend().X, 0);
    EXPECT_EQ(f.Blend().Y, 0);

    // A smaller frame: a 150 x 100 window of the 210 x 210 texture at (30, 27).
    const SP<IDataVideo> cut = f.Run(150, 100);
    EXPECT_EQ(cut->GetFrameInfo()->height, 100u);
    // Still the one call of the first run: cutting a window needs no padding.
    EXPECT_EQ(f.Calls(PAD), 1u);
    EXPECT_EQ(f.Calls(RESIZER), 0u);
    // The new frame size made the overlay build its texture again, which asks the loader a second
    // time.
    EXPECT_EQ(f.Calls(LOADER), 2u);
    SP<IDataVideo> loaded;
    // The loader hands out the picture it keeps, so padding or cutting done in place would show up
    // here as a size other than 210 x 210.
    dynamic_cast<IOneInputEffectVideo&>(*f.journal.made.at(LOADER)).Process(loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetFrameInfo()->width, 210u);
    EXPECT_EQ(loaded->GetFrameInfo()->height, 210u);
}

// Resizing stretches a smaller texture to the frame's size rounded up to even sides, shrinks a larger
// one keeping its aspect, and keeps one at most 5 pixels larger; the texture is rebuilt per frame size.
TEST(EffectTextureTest, ResizingCoversTheFrame)
{
    struct Case
    {
        std::uint32_t width, height;
        bool resized;
        int targetWidth, targetHeight;
    };
    // "Metal" is 210 x 210. For 1001 x 801 it is too small and both sides are rounded up to even.
    // For 100 x 60 the longer side is set and -1 lets the other follow the aspect, so the square
    // result still covers the frame. For 206 x 205 it is only 4 and 5 pixels larger and stays as
    // it is.
    for (const Case& c : {Case{1001, 801, true, 1002, 802}, Case{100, 60, true, 100, -1},
                          Case{60, 100, true, -1, 100}, Case{206, 205, false, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TextureFixture f;
        f.effect->SetSettings(Texture("Metal", 100.0));
        const SP<IDataVideo> frame = f.Run(c.width, c.height);
        EXPECT_EQ(frame->GetFrameInfo()->width, c.width);
        const auto resizes = f.journal.SettingsOf<SettingsResizer>(RESIZER);
        // Has to be an ASSERT, since resizes[0] below must not be read from an empty list.
        ASSERT_EQ(resizes.size(), c.resized ? 1u : 0u);
        if (c.resized) {
            EXPECT_EQ(resizes[0]->Width, c.targetWidth);
            EXPECT_EQ(resizes[0]->Height, c.targetHeight);
        }
        // With an unchanged size neither the loader nor the resizer gets more work.
        f.Run(c.width, c.height);
        EXPECT_EQ(f.Calls(LOADER), 1u);
        EXPECT_EQ(f.journal.SettingsOf<SettingsResizer>(RESIZER).size(), c.resized ? 1u : 0u);
    }
}

TEST(EffectTextureTest, ABlenderWithoutItsInterfaceIsRefused)
{
    SP<RecordingFactory> factory(new RecordingFactory(StockEffects()));
    // Makes the factory supply a blender without the blend interface; the overlay must notice this
    // on creation, not at its first frame.
    factory->offerBlend = false;
    EXPECT_THROW(Stock::EffectTexture::Create(factory, StockFrames()), EffectException);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
