/*
 * Runs the tinting effect on flat frames and checks the blend, the byte order of each accepted
 * format, the conversion of other formats and the refusal of a format that stays unsuitable. Most
 * tests go through RunOnce with the real effects. The conversion test wraps the factory in a
 * recorder to read what the converter was told, and the refusal test swaps in a factory whose
 * converter does nothing, so that an unsuitable frame reaches the tint itself.
 */
#include <Testing/ForwardingEffectFactory.h>
#include <Testing/RecordingEffects.h>
#include "ImageFxRuntime.h"

#include <ImageFx/Effects/ColoredGlass.h>

#include <PictureParams/SettingsEffectColoredGlass.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Exceptions/FilterException.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// The default colour has four different components, in the order red, green, blue, alpha, so that
// any two bytes put in the wrong place show up in the result.
SettingsEffectColoredGlass Glass(int strength, const Color& colour = Color(200, 100, 50, 90))
{
    SettingsEffectColoredGlass s;
    s.Strength = strength;
    s.Color = colour;
    return s;
}

SP<IDataVideo> Flat(int format, std::uint32_t width = 10, std::uint32_t height = 6, int value = 100)
{
    // Every sample of every plane gets the value, so in formats with alpha the alpha byte starts
    // at 100 too.
    return MakeFrame(format, width, height, [value](int, std::uint32_t, std::uint32_t) { return value; });
}

TEST(ColoredGlassTest, ZeroStrengthIsEmpty)
{
    const SP<IDataVideo> original = Flat(PIX_FMT_YUV420P);
    // Starting at 1 makes the final 0 meaningful: it must have been written by the run and cannot
    // be left over.
    std::uint64_t count = 1;
    const SP<IDataVideo> frame = RunOnce(&CreateColoredGlass, Glass(0), original, &count);
    EXPECT_EQ(frame, original);
    EXPECT_EQ(frame->GetPixelFormat(), PIX_FMT_YUV420P);
    EXPECT_EQ(count, 0u);
}

// Strength 100 gives every pixel the colour, alpha included, in each accepted format's own byte order;
// the frame handed in is not written.
TEST(ColoredGlassTest, FullStrengthPaintsTheColourInEachByteOrder)
{
    struct Case
    {
        int format;
        std::vector<int> pixel;
    };
    for (const Case& c : {Case{PIX_FMT_RGB24, {200, 100, 50}}, Case{PIX_FMT_BGR24, {50, 100, 200}},
                          Case{PIX_FMT_RGBA, {200, 100, 50, 90}}, Case{PIX_FMT_BGRA, {50, 100, 200, 90}},
                          Case{PIX_FMT_ARGB, {90, 200, 100, 50}}, Case{PIX_FMT_ABGR, {90, 50, 100, 200}}}) {
        SCOPED_TRACE(c.format);
        const SP<IDataVideo> original = Flat(c.format);
        const auto before = AllSamples(*original);
        const SP<IDataVideo> frame = RunOnce(&CreateColoredGlass, Glass(100), original);
        EXPECT_EQ(frame->GetPixelFormat(), c.format);
        EXPECT_EQ(PixelAt(*frame, 0, 0), c.pixel);
        // Pixel (9, 5) is the last of the 10 x 6 frame, so the tint has to reach the end of the
        // last row.
        EXPECT_EQ(PixelAt(*frame, 9, 5), c.pixel);
        EXPECT_EQ(AllSamples(*original), before);
    }
}

// Half strength: a = 127; BGR24 and RGB24 come out alike; strengths beyond 0..100 are held to a full or
// no tint; bytes past the last pixel of a row blend with zeros.
TEST(ColoredGlassTest, BlendsByStrength)
{
    // The two weights add up to 255, so the result stays within a byte, and the division rounds
    // down. With a = 127 red becomes (100 * 128 + 200 * 127) / 255 = 149 and blue 75, while green
    // stays 100 because frame and colour agree there.
    const auto blend = [](int byte, int colour, int a) { return (byte * (255 - a) + colour * a) / 255; };
    const SP<IDataVideo> rgb = RunOnce(&CreateColoredGlass, Glass(50), Flat(PIX_FMT_RGB24));
    const SP<IDataVideo> bgr = RunOnce(&CreateColoredGlass, Glass(50), Flat(PIX_FMT_BGR24));
    EXPECT_EQ(PixelAt(*rgb, 3, 3),
              (std::vector<int>{blend(100, 200, 127), blend(100, 100, 127), blend(100, 50, 127)}));
    const std::vector<int> b = PixelAt(*bgr, 3, 3);
    EXPECT_EQ(PixelAt(*rgb, 3, 3), (std::vector<int>{b[2], b[1], b[0]}));

    // Unbounded, strength 250 would give a = 637 and a negative weight for the frame's own byte.
    EXPECT_EQ(PixelAt(*RunOnce(&CreateColoredGlass, Glass(250), Flat(PIX_FMT_BGR24)), 1, 1),
              (std::vector<int>{50, 100, 200}));
    EXPECT_EQ(PixelAt(*RunOnce(&CreateColoredGlass, Glass(-40), Flat(PIX_FMT_BGR24)), 1, 1),
              (std::vector<int>{100, 100, 100}));

    // 10 pixels of 3 bytes in a row of 32: at full strength the bytes after them are blended into 0.
    const SP<IDataVideo> full = RunOnce(&CreateColoredGlass, Glass(100), Flat(PIX_FMT_BGR24));
    const ConstPlane plane = static_cast<const IDataVideo&>(*full).GetPlane(0);
    // The loop below reads bytes 30 and 31 of each row, which exist only if the stride is at least
    // 32; the test stops here otherwise.
    ASSERT_GE(plane.stride, 32);
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        // Here x counts bytes, not pixels. At full weight the old byte drops out, (v * 0 + 0 *
        // 255) / 255 = 0, so the check does not depend on what the padding held before.
        for (std::uint32_t x = 30; x < 32; ++x)
            EXPECT_EQ(*plane.GetOffsetPtr(x, y), 0) << x << "," << y;
    }
}

// A YUV frame is brought to the first fitting format of the list and stays in it.
TEST(ColoredGlassTest, KeepsTheConvertedFormat)
{
    RegisterImageFx();
    const SP<RecordingFactory> factory(new RecordingFactory(Effects()));
    const SP<IOneInputEffectVideo> effect = CreateColoredGlass(factory, Frames());
    effect->SetSettings(Glass(30));
    SP<IDataVideo> frame = Flat(PIX_FMT_YUV420P, 16, 8);
    effect->Process(frame);
    const auto converters =
        factory->GetJournal().Of(JournalEntry::SetSettings, SettingsColorspaceConverter::CLASS_ID);
    // A single entry also shows that no converter was set up afterwards to bring the frame back to
    // YUV.
    ASSERT_EQ(converters.size(), 1u);
    // The vectors are compared element by element, so the order of the list, which ranks the
    // formats, is fixed here as well as its content.
    EXPECT_EQ(dynamic_cast<const SettingsColorspaceConverter&>(*converters[0].settings).Formats,
              (std::vector<int>{25, 27, 26, 28, 2, 3}));
    EXPECT_NE(frame->GetPixelFormat(), PIX_FMT_YUV420P);
    const std::vector<int> allowed{25, 27, 26, 28, 2, 3};
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), frame->GetPixelFormat()), allowed.end());
    EXPECT_EQ(frame->GetFrameInfo()->width, 16u);
}

// The runtime's converter taking its settings but letting every frame through as it is.
class KeepFormat : public IOneInputEffectVideo
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    Core::Property GetSettings() const override { return m_inner->GetSettings(); }
    void SetSettings(const Core::Property& settings) override { m_inner->SetSettings(settings); }
    void Reset() override { m_inner->Reset(); }
    Core::Property GetStatistic() const override { return m_inner->GetStatistic(); }
    void SetSettings(const Settings& settings) override { m_inner->SetSettings(settings); }
    const Settings& GetSettingsBase() const override { return m_inner->GetSettingsBase(); }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}
    // The frame handle is left untouched, so the effect goes on with the caller's format although
    // it asked for a conversion.
    void Process(SP<IDataVideo>&) override {}

private:
    RefCountImpl m_refCount;
    // The real converter is taken straight from Effects(). Asking NoConversion for it would create
    // another KeepFormat, which would ask again without end. It serves only to hold and report
    // settings and statistics.
    SP<IOneInputEffectVideo> m_inner =
        Effects()->CreateOneInputEffect(SettingsColorspaceConverter::CLASS_ID, ImplNames::DEFAULT, nullptr);
};

// The runtime's effects, except that its converter keeps every format.
class NoConversion : public Testing::ForwardingEffectFactory
{
public:
    NoConversion() : ForwardingEffectFactory(Effects()) {}

    SP<IOneInputEffectVideo> CreateOneInputEffect(const std::string& classId, const std::string& implName,
                                                  const SP<IRefCountable>& extra) const override
    {
        // Only the converter's class id is caught, whatever implementation name or extra object
        // comes with it; other requests go on to the wrapped factory with their arguments
        // unchanged.
        if (classId == SettingsColorspaceConverter::CLASS_ID)
            return SP<IOneInputEffectVideo>(new KeepFormat());
        return Inner()->CreateOneInputEffect(classId, implName, extra);
    }
};

TEST(ColoredGlassTest, RefusesAFormatOutsideTheList)
{
    RegisterImageFx();
    const SP<IOneInputEffectVideo> effect =
        CreateColoredGlass(SP<const IEffectFactory>(new NoConversion), Frames());
    effect->SetSettings(Glass(30));
    const SP<IDataVideo> original = Flat(PIX_FMT_GRAY8);
    SP<IDataVideo> frame = original;
    try {
        effect->Process(frame);
        // FAIL leaves the test at once, so the pixel comparison at the end runs only after the
        // expected exception was caught. An exception of another type is not caught here and fails
        // the test.
        FAIL() << "no exception";
    } catch (const FilterException& e) {
        EXPECT_EQ(FirstLine(e), "Pixel format is not supported");
    }
    // Compared with a newly made frame of the same values, which shows that the refusal came
    // before anything was written to the source.
    EXPECT_EQ(AllSamples(*original), AllSamples(*Flat(PIX_FMT_GRAY8)));
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
