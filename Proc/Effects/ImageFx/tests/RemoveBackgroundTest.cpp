#include "ImageFxRuntime.h"

#include <ImageFx/Effects/RemoveBackground.h>

#include <Testing/RecordingEffects.h>

#include <PictureParams/SettingsEffectRemoveBackground.h>

#include <MediaCore/Settings/SettingsEffectBlur.h>
#include <MediaCore/Settings/SettingsEffectImageBlender.h>
#include <MediaCore/Settings/SettingsEffectMidEqualizer.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Exceptions/SettingsException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

#include <set>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// A 100 x 50 photo whose colours follow the position, opaque (BGR24) or with an alpha of its own (BGRA).
SP<IDataVideo> CutPhoto(int format = PIX_FMT_BGR24, int alpha = 255)
{
    return MakePacked(format, 100, 50, [&](std::uint32_t x, std::uint32_t y) {
        std::vector<int> pixel{static_cast<int>(x * 2), static_cast<int>(y * 4), 90};
        if (format == PIX_FMT_BGRA)
            pixel.push_back(alpha);
        return pixel;
    });
}

// 255 on columns 10..19 and rows 5..14 (or everywhere), 0 elsewhere.
SP<IDataVideo> ObjectMask(bool everywhere = false)
{
    return MakeFrame(PIX_FMT_GRAY8, 100, 50, [&](int, std::uint32_t x, std::uint32_t y) {
        return everywhere || (x >= 10 && x < 20 && y >= 5 && y < 15) ? 255 : 0;
    });
}

SP<IDataVideo> FlatBackground(std::uint32_t width, std::uint32_t height, int value)
{
    return MakePacked(PIX_FMT_BGR24, width, height, [&](std::uint32_t, std::uint32_t) {
        return std::vector<int>{value, value, value};
    });
}

SettingsEffectRemoveBackground Removal(int blur, int shift, int adaptation)
{
    SettingsEffectRemoveBackground s;
    s.Value1 = blur;
    s.Value2 = shift;
    s.Value3 = adaptation;
    return s;
}

SP<IDataVideo> CutWith(IVarInputEffectVideo& effect, std::vector<SP<IDataVideo>> frames)
{
    return effect.Process(frames);
}

SP<IVarInputEffectVideo> MakeRemoval(const SettingsEffectRemoveBackground& s,
                                     const SP<const IEffectFactory>& factory = nullptr)
{
    RegisterImageFx();
    SP<IVarInputEffectVideo> effect = CreateRemoveBackground(factory ? factory : Effects(), Frames());
    effect->SetSettings(s);
    return effect;
}

std::set<int> AlphaValues(const IDataVideo& frame)
{
    std::set<int> values;
    for (std::uint32_t y = 0; y < frame.GetFrameInfo()->height; ++y) {
        for (std::uint32_t x = 0; x < frame.GetFrameInfo()->width; ++x)
            values.insert(PixelAt(frame, x, y)[3]);
    }
    return values;
}

// The object's box cut out as BGRA, with the photo's colours and the mask as alpha; the stored position
// becomes the object's centre relative to the photo. The same holds when a background is given but the
// adaptation is off, and when the adaptation is on but there is no background.
TEST(RemoveBackgroundTest, CutsTheObjectBoxWithThePhotosColours)
{
    struct Case
    {
        const char* name;
        bool background;
        int adaptation;
    };
    for (const Case& c : std::vector<Case>{{"plain", false, 0},
                                           {"background, no adaptation", true, 0},
                                           {"adaptation, no background", false, 60}}) {
        SCOPED_TRACE(c.name);
        const SP<IDataVideo> photo = CutPhoto();
        const SP<IVarInputEffectVideo> effect = MakeRemoval(Removal(0, 0, c.adaptation));
        const SP<IDataVideo> result =
            CutWith(*effect, {photo, ObjectMask(), c.background ? FlatBackground(80, 60, 10) : nullptr});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->GetPixelFormat(), PIX_FMT_BGRA);
        EXPECT_EQ(result->GetFrameInfo()->width, 10u);
        EXPECT_EQ(result->GetFrameInfo()->height, 10u);
        for (std::uint32_t y = 0; y < 10; ++y) {
            for (std::uint32_t x = 0; x < 10; ++x) {
                const std::vector<int> source = PixelAt(*photo, x + 10, y + 5);
                EXPECT_EQ(PixelAt(*result, x, y), (std::vector<int>{source[0], source[1], source[2], 255}));
            }
        }
        const auto& stored = dynamic_cast<const SettingsEffectRemoveBackground&>(effect->GetSettingsBase());
        EXPECT_DOUBLE_EQ(stored.PositionX, 0.15);
        EXPECT_DOUBLE_EQ(stored.PositionY, 0.2);
        EXPECT_EQ(PixelAt(*photo, 0, 0), (std::vector<int>{0, 0, 90})) << "the photo is left as it was";
    }
}

// A positive shift grows the object, but never past the box of the unshifted mask; a negative one
// shrinks the alpha inside the box.
TEST(RemoveBackgroundTest, ShiftingStaysInsideTheObjectBox)
{
    const SP<IDataVideo> grown = CutWith(*MakeRemoval(Removal(0, 3, 0)), {CutPhoto(), ObjectMask(), nullptr});
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->GetFrameInfo()->width, 10u);
    EXPECT_EQ(grown->GetFrameInfo()->height, 10u);
    EXPECT_EQ(AlphaValues(*grown), std::set<int>{255});

    const SP<IDataVideo> shrunk =
        CutWith(*MakeRemoval(Removal(0, -2, 0)), {CutPhoto(), ObjectMask(), nullptr});
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->GetFrameInfo()->width, 10u);
    EXPECT_EQ(PixelAt(*shrunk, 0, 0)[3], 0);
    EXPECT_EQ(PixelAt(*shrunk, 5, 5)[3], 255);
}

// The photo's own transparency limits the alpha: alpha 128 with a full mask stays 128.
TEST(RemoveBackgroundTest, ThePhotosAlphaLimitsTheResult)
{
    const SP<IDataVideo> result =
        CutWith(*MakeRemoval(Removal(0, 0, 0)), {CutPhoto(PIX_FMT_BGRA, 128), ObjectMask(true), nullptr});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetFrameInfo()->width, 100u);
    EXPECT_EQ(AlphaValues(*result), std::set<int>{128});
}

// Hands every frame back as it came.
class PassThrough : public IOneInputEffectVideo
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    Core::Property GetSettings() const override { return Core::Property(std::string()); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override {}
    Core::Property GetStatistic() const override { return Core::Property(std::string()); }
    void SetSettings(const Settings& settings) override { m_settings.reset(settings.Clone()); }
    const Settings& GetSettingsBase() const override { return *m_settings; }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}
    void Process(SP<IDataVideo>&) override {}

private:
    RefCountImpl m_refCount;
    std::shared_ptr<Settings> m_settings{new SettingsEffectBlur()};
};

// The runtime's effects, the blur a pass-through: what the soft edge gives before it is blurred.
class UnblurredFactory : public IEffectFactory
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        if (classId == SettingsEffectBlur::CLASS_ID)
            return SP<IOneInputEffectVideo>(new PassThrough());
        return Effects()->CreateOneInputEffect(classId, implName, extra);
    }
    SP<ITwoInputEffectVideo> CreateTwoInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        return Effects()->CreateTwoInputEffect(classId, implName, extra);
    }
    SP<IVarInputEffectVideo> CreateVarInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        return Effects()->CreateVarInputEffect(classId, implName, extra);
    }
    std::vector<std::string> GetImplementationNames(const std::string& classId) const override
    {
        return Effects()->GetImplementationNames(classId);
    }

private:
    RefCountImpl m_refCount;
};

// One soft-edge step averages the mask with one erosion of it: around a hole in the object, before the
// blur, the alpha holds only 0, 127 and 255; the blur then spreads the edge.
TEST(RemoveBackgroundTest, EdgeBlurAveragesTheMaskWithItsErosions)
{
    const SP<IDataVideo> holed = MakeFrame(PIX_FMT_GRAY8, 100, 50, [](int, std::uint32_t x, std::uint32_t y) {
        return x >= 10 && x < 20 && y >= 5 && y < 15 && !(x == 15 && y == 10) ? 255 : 0;
    });
    const SP<IDataVideo> unblurred =
        CutWith(*MakeRemoval(Removal(1, 0, 0), SP<IEffectFactory>(new UnblurredFactory())),
                {CutPhoto(), holed, nullptr});
    ASSERT_TRUE(unblurred);
    EXPECT_EQ(AlphaValues(*unblurred), (std::set<int>{0, 127, 255}));
    EXPECT_EQ(PixelAt(*unblurred, 5, 5)[3], 0) << "the hole";
    EXPECT_EQ(PixelAt(*unblurred, 4, 5)[3], 127) << "next to the hole, eroded once";
    EXPECT_EQ(PixelAt(*unblurred, 2, 2)[3], 255);

    const SP<IDataVideo> blurred = CutWith(*MakeRemoval(Removal(1, 0, 0)), {CutPhoto(), holed, nullptr});
    ASSERT_TRUE(blurred);
    EXPECT_GT(PixelAt(*blurred, 5, 5)[3], 0) << "the blur spreads the edge into the hole";
}

// The adaptation: the background window behind the object resized to the object's size times 1.05,
// the mid-equalizer at 15, the equalized object blended in by p * 255 / 100 with its alpha laid over.
TEST(RemoveBackgroundTest, AdaptsTheColoursTowardTheWindowBehindTheObject)
{
    SP<RecordingFactory> factory(new RecordingFactory(Effects()));
    const SP<IVarInputEffectVideo> effect = MakeRemoval(Removal(0, 0, 70), factory);
    const SP<IDataVideo> photo = CutPhoto();
    const SP<IDataVideo> result = CutWith(*effect, {photo, ObjectMask(), FlatBackground(200, 100, 250)});
    ASSERT_TRUE(result);
    const Journal& journal = factory->GetJournal();

    const std::vector<JournalEntry> equalizer =
        journal.Of(JournalEntry::SetSettings, SettingsEffectMidEqualizer::CLASS_ID);
    ASSERT_EQ(equalizer.size(), 1u);
    EXPECT_EQ(dynamic_cast<const SettingsEffectMidEqualizer&>(*equalizer[0].settings).Strength, 15);
    const std::vector<JournalEntry> resizer =
        journal.Of(JournalEntry::SetSettings, SettingsResizer::CLASS_ID);
    ASSERT_EQ(resizer.size(), 1u);
    const auto& resize = dynamic_cast<const SettingsResizer&>(*resizer[0].settings);
    EXPECT_EQ(resize.Width, 11);
    EXPECT_EQ(resize.Height, 11);
    EXPECT_EQ(resize.Method, 0);
    EXPECT_TRUE(resize.ExactWidth && resize.ExactHeight);
    const std::vector<JournalEntry> blender =
        journal.Of(JournalEntry::SetSettings, SettingsEffectImageBlender::CLASS_ID);
    ASSERT_EQ(blender.size(), 1u);
    EXPECT_EQ(dynamic_cast<const SettingsEffectImageBlender&>(*blender[0].settings),
              SettingsEffectImageBlender(0, 0, 178, SettingsEffectImageBlender::BLEND_ALPHA_OVER));
    EXPECT_GT(PixelAt(*result, 5, 5)[1], PixelAt(*photo, 15, 10)[1])
        << "the colours move toward the light window";
}

// A scale of 0 or less has no window: the adaptation is skipped and the colours are the photo's.
TEST(RemoveBackgroundTest, NoWindowForAScaleOfZeroOrLess)
{
    for (const double scale : {0.0, -1.0}) {
        SCOPED_TRACE(scale);
        SettingsEffectRemoveBackground s = Removal(0, 0, 100);
        s.ScaleX = scale;
        const SP<IDataVideo> photo = CutPhoto();
        const SP<IDataVideo> result =
            CutWith(*MakeRemoval(s), {photo, ObjectMask(), FlatBackground(50, 50, 250)});
        ASSERT_TRUE(result);
        EXPECT_EQ(PixelAt(*result, 5, 5), (std::vector<int>{30, 40, 90, 255}));
    }
}

// The window of every run is placed by the last settings given, not by the centre the previous run
// reported: two runs in a row give the same colours.
TEST(RemoveBackgroundTest, TheReportedCentreDoesNotMoveTheNextWindow)
{
    SettingsEffectRemoveBackground s = Removal(0, 0, 100);
    s.PositionX = 0.9;
    s.PositionY = 0.5;
    // Dark on the left, light on the right.
    const SP<IDataVideo> background = MakePacked(PIX_FMT_BGR24, 200, 100, [](std::uint32_t x, std::uint32_t) {
        const int v = x < 100 ? 20 : 240;
        return std::vector<int>{v, v, v};
    });
    const SP<IVarInputEffectVideo> effect = MakeRemoval(s);
    const SP<IDataVideo> first = CutWith(*effect, {CutPhoto(), ObjectMask(), background});
    const auto& stored = dynamic_cast<const SettingsEffectRemoveBackground&>(effect->GetSettingsBase());
    EXPECT_DOUBLE_EQ(stored.PositionX, 0.15);
    const SP<IDataVideo> second = CutWith(*effect, {CutPhoto(), ObjectMask(), background});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(AllSamples(*first), AllSamples(*second));
}

// A mask without object gives a transparent frame of the photo's size and keeps the stored centre.
TEST(RemoveBackgroundTest, AnEmptyMaskGivesATransparentPhotoSizedFrame)
{
    SettingsEffectRemoveBackground s = Removal(2, 3, 50);
    s.PositionX = 0.3;
    const SP<IVarInputEffectVideo> effect = MakeRemoval(s);
    const SP<IDataVideo> empty =
        MakeFrame(PIX_FMT_GRAY8, 100, 50, [](int, std::uint32_t, std::uint32_t) { return 0; });
    const SP<IDataVideo> result = CutWith(*effect, {CutPhoto(), empty, FlatBackground(10, 10, 9)});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetPixelFormat(), PIX_FMT_BGRA);
    EXPECT_EQ(result->GetFrameInfo()->width, 100u);
    EXPECT_EQ(result->GetFrameInfo()->height, 50u);
    EXPECT_EQ(AlphaValues(*result), std::set<int>{0});
    EXPECT_DOUBLE_EQ(dynamic_cast<const SettingsEffectRemoveBackground&>(effect->GetSettingsBase()).PositionX,
                     0.3);
}

// Refused: an edge blur outside 0..256 (settings), a missing mask or one of another size (the run).
TEST(RemoveBackgroundTest, RefusesWhatItCannotCut)
{
    RegisterImageFx();
    const SP<IVarInputEffectVideo> effect = CreateRemoveBackground(Effects(), Frames());
    for (const int blur : {-1, 257})
        EXPECT_THROW(effect->SetSettings(Removal(blur, 0, 0)), SettingsException) << blur;
    EXPECT_NO_THROW(effect->SetSettings(Removal(256, 0, 0)));
    effect->SetSettings(Removal(0, 0, 0));

    std::vector<SP<IDataVideo>> onlyPhoto{CutPhoto()};
    EXPECT_THROW(effect->Process(onlyPhoto), EffectException);
    std::vector<SP<IDataVideo>> noMask{CutPhoto(), nullptr, nullptr};
    EXPECT_THROW(effect->Process(noMask), EffectException);
    std::vector<SP<IDataVideo>> smallMask{
        CutPhoto(), MakeFrame(PIX_FMT_GRAY8, 99, 50, [](int, std::uint32_t, std::uint32_t) { return 255; })};
    EXPECT_THROW(effect->Process(smallMask), EffectException);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
