/*
 * Exercises three effects that fill, hand on or pass through a frame: one makes a new picture of a
 * single colour, one runs a caller's function, one does nothing. Each test sets the settings first
 * and then processes a small frame with known times. Comparing frame handles shows whether the
 * frame was replaced, and the times and the processed count show what the surrounding effect code
 * added.
 */
#include "ImageFxRuntime.h"

#include <ImageFx/Effects/CreateVideo.h>
#include <ImageFx/Effects/Custom.h>
#include <ImageFx/Effects/Empty.h>

#include <PictureParams/SettingsEffectCreateVideo.h>
#include <PictureParams/SettingsEffectCustom.h>
#include <PictureParams/SettingsEffectEmpty.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

SP<IDataVideo> Timed(int format = PIX_FMT_YUV420P)
{
    SP<IDataVideo> frame =
        MakeFrame(format, 8, 6, [](int p, std::uint32_t x, std::uint32_t y) { return p * 50 + x + y; });
    // Two distinct values, so that a mix-up of the two times, or a loss of either, would show in
    // the checks.
    frame->SetPts(1234);
    frame->SetTime(5678);
    return frame;
}

SettingsEffectCreateVideo Source(int width, int height, const Color& colour)
{
    SettingsEffectCreateVideo s;
    s.Width = width;
    s.Height = height;
    s.Color = colour;
    return s;
}

// Alpha 255 makes a BGR24 frame, any other alpha a BGRA frame; every pixel has the colour, and the new
// frame carries the input's times.
TEST(CreateVideoTest, MakesAFilledFrame)
{
    struct Case
    {
        std::uint8_t alpha;
        int format;
        std::vector<int> pixel;
    };
    // The boundary is exact: 254 already gives a BGRA frame. Pixels are listed in memory order, so
    // Color(10, 20, 30) reads back as 30, 20, 10, followed by the alpha where the format has one.
    for (const Case& c : {Case{255, PIX_FMT_BGR24, {30, 20, 10}}, Case{254, PIX_FMT_BGRA, {30, 20, 10, 254}},
                          Case{0, PIX_FMT_BGRA, {30, 20, 10, 0}}}) {
        SCOPED_TRACE(c.alpha);
        const SP<IDataVideo> input = Timed();
        std::uint64_t count = 0;
        const SP<IDataVideo> frame =
            RunOnce(&CreateCreateVideo, Source(7, 5, Color(10, 20, 30, c.alpha)), input, &count);
        // The input is 8 x 6 in YUV420P, so neither the size nor the format of the result can come
        // from it.
        ASSERT_NE(frame, input);
        EXPECT_EQ(frame->GetPixelFormat(), c.format);
        EXPECT_EQ(frame->GetFrameInfo()->width, 7u);
        EXPECT_EQ(frame->GetFrameInfo()->height, 5u);
        for (std::uint32_t y = 0; y < 5; ++y)
            for (std::uint32_t x = 0; x < 7; ++x)
                ASSERT_EQ(PixelAt(*frame, x, y), c.pixel);
        EXPECT_EQ(frame->GetPts(), 1234);
        EXPECT_EQ(frame->GetTime(), 5678);
        EXPECT_EQ(count, 1u);
    }
}

// Both sides 0 are empty; one side 0 is refused and the input stays.
TEST(CreateVideoTest, ZeroSizes)
{
    const SP<IDataVideo> input = Timed();
    EXPECT_EQ(RunOnce(&CreateCreateVideo, Source(0, 0, Color()), input), input);
    // Each side is tried as the zero one, with a fresh effect each time.
    for (const auto& size : {std::make_pair(0, 5), std::make_pair(7, 0)}) {
        const SP<IOneInputEffectVideo> effect = CreateCreateVideo(Effects(), Frames());
        effect->SetSettings(Source(size.first, size.second, Color()));
        // A second handle to the input: if the effect swapped the frame before throwing, this
        // handle would no longer equal the input.
        SP<IDataVideo> frame = input;
        EXPECT_THROW(effect->Process(frame), EffectException);
        EXPECT_EQ(frame, input);
    }
}

TEST(CreateVideoTest, KeepsItsSettings)
{
    const SP<IOneInputEffectVideo> effect = CreateCreateVideo(Effects(), Frames());
    effect->SetSettings(Source(4, 4, Color(1, 2, 3)));
    // Setting equal values again must be harmless; the width read back is still 4.
    effect->SetSettings(Source(4, 4, Color(1, 2, 3)));
    EXPECT_EQ(dynamic_cast<const SettingsEffectCreateVideo&>(effect->GetSettingsBase()).Width, 4);
    // Settings of another effect's class are turned down at once, in SetSettings, without waiting
    // for a frame.
    EXPECT_THROW(effect->SetSettings(SettingsEffectEmpty()), std::bad_cast);
}

TEST(CustomTest, CallsTheFunctionWhichMayReplaceTheFrame)
{
    RegisterImageFx();
    const SP<IOneInputEffectVideo> effect = CreateCustom(Effects(), Frames());
    const SP<IDataVideo> replacement = Timed(PIX_FMT_GRAY8);
    // This differs from the 1234 of the input frame, so the check after Process can tell which
    // time the result carries.
    replacement->SetPts(1);
    int calls = 0;
    SettingsEffectCustom s;
    // The lambda refers to the counter and the replacement in this scope, so the effect may call
    // it only while both are alive.
    s.Function = [&](SP<IDataVideo>& frame) {
        ++calls;
        frame = replacement;
    };
    effect->SetSettings(s);
    SP<IDataVideo> frame = Timed();
    effect->Process(frame);
    EXPECT_EQ(frame, replacement);
    // The replacement came in with 1 and leaves with 1234: the input's time is written to the
    // frame after the function has returned.
    EXPECT_EQ(frame->GetPts(), 1234);
    EXPECT_EQ(calls, 1);

    // An empty function is empty settings: nothing runs.
    effect->SetSettings(SettingsEffectCustom());
    SP<IDataVideo> untouched = Timed();
    const SP<IDataVideo> before = untouched;
    effect->Process(untouched);
    EXPECT_EQ(untouched, before);
    EXPECT_EQ(calls, 1);
}

// The function's exceptions pass unchanged; every SetSettings takes the new function, even a copy.
TEST(CustomTest, ExceptionsPassAndEverySettingTakesTheNewFunction)
{
    const SP<IOneInputEffectVideo> effect = CreateCustom(Effects(), Frames());
    SettingsEffectCustom s;
    s.Function = [](SP<IDataVideo>&) { throw std::out_of_range("from the callback"); };
    effect->SetSettings(s);
    SP<IDataVideo> frame = Timed();
    // Caught by hand so that the message can be compared too. An exception of another type would
    // not be caught here and would fail the test.
    try {
        effect->Process(frame);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "from the callback");
    }
    int calls = 0;
    s.Function = [&calls](SP<IDataVideo>&) { ++calls; };
    effect->SetSettings(s);
    // The same settings twice in a row: setting them does not call the function, so the single
    // Process below accounts for the one call. It also shows that the effect still works after the
    // earlier exception.
    effect->SetSettings(s);
    effect->Process(frame);
    EXPECT_EQ(calls, 1);
}

// Any frame of any format comes back untouched, and the pass-through counts nothing.
TEST(EmptyEffectTest, PassesEveryFrame)
{
    const SP<IOneInputEffectVideo> effect = CreateEmpty(Effects(), Frames());
    effect->SetSettings(SettingsEffectEmpty());
    for (int format : {PIX_FMT_YUV420P, PIX_FMT_BGRA, PIX_FMT_GRAY8, PIX_FMT_YUV444P}) {
        const SP<IDataVideo> original = Timed(format);
        // The samples are copied out before Process; an equal handle alone would not reveal pixels
        // changed in place.
        const auto before = AllSamples(*original);
        SP<IDataVideo> frame = original;
        effect->Process(frame);
        EXPECT_EQ(frame, original);
        EXPECT_EQ(AllSamples(*frame), before);
    }
    // Still zero after four frames, whereas making a video counts one for its single frame.
    EXPECT_EQ(ProcessedCount(*effect), 0u);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
