#include "FaceTestKit.h"

#include <ImageFx/Effects/EdgeRemove.h>

#include <PictureParams/SettingsEffectEdgeRemove.h>
#include <PictureParams/SettingsEffectGrayscale.h>
#include <PictureParams/SettingsEffectMorphology.h>

#include <MediaCore/Settings/SettingsEffectBlur.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <set>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// A light grey photo of 60 x 40 with dark vertical lines (grey 40) at the given columns.
SP<IDataVideo> LinedPhoto(const std::set<std::uint32_t>& lines)
{
    return MakePacked(PIX_FMT_BGR24, 60, 40, [&](std::uint32_t x, std::uint32_t) {
        const int v = lines.count(x) ? 40 : 200;
        return std::vector<int>{v, v + 5, v + 10};
    });
}

SP<IDataVideo> EdgeMask(int value, int holeColumn = -1)
{
    return MakeFrame(PIX_FMT_GRAY8, 60, 40, [&](int, std::uint32_t x, std::uint32_t) {
        return static_cast<int>(x) == holeColumn ? 0 : value;
    });
}

SP<IDataVideo> PlainDestination(int value)
{
    return MakePacked(PIX_FMT_BGR24, 60, 40, [&](std::uint32_t, std::uint32_t) {
        return std::vector<int>{value, value, value};
    });
}

// The whole frame as the rectangle, the segment down column 30 from row 5 to row 35.
SettingsEffectEdgeRemove AlongTheLine(int bandLength, int fullLevel = 255)
{
    SettingsEffectEdgeRemove s;
    s.Params = {0, 60, 0, 40, 30, 5, 30, 35};
    s.Low = bandLength;
    s.High = fullLevel;
    return s;
}

struct EdgeRun
{
    SP<IVarInputEffectVideo> effect;
    SP<IDataVideo> result;
};

EdgeRun RunEdgeRemove(const SettingsEffectEdgeRemove& s, std::vector<SP<IDataVideo>> frames)
{
    RegisterImageFx();
    EdgeRun run{CreateEdgeRemove(Effects(), Frames()), nullptr};
    run.effect->SetSettings(s);
    run.result = run.effect->Process(frames);
    return run;
}

// Band length 0 is nothing to do (no frame back); a segment whose ends coincide collects no pixel and gives
// the destination back unchanged.
TEST(EdgeRemoveTest, NothingToDo)
{
    const SP<IDataVideo> source = LinedPhoto({30});
    const SP<IDataVideo> destination = LinedPhoto({30});
    const auto before = AllSamples(*destination);
    EdgeRun run = RunEdgeRemove(AlongTheLine(0), {source, EdgeMask(255), destination});
    EXPECT_FALSE(run.result);
    EXPECT_EQ(ProcessedCount(*run.effect), 0u);

    SettingsEffectEdgeRemove point = AlongTheLine(6);
    point.Params[6] = point.Params[4];
    point.Params[7] = point.Params[5];
    run = RunEdgeRemove(point, {source, EdgeMask(255), destination});
    EXPECT_EQ(run.result, destination);
    EXPECT_EQ(AllSamples(*destination), before);
}

// What the algorithm cannot work with is refused.
TEST(EdgeRemoveTest, RefusesUnusableInput)
{
    const auto grey = [] {
        return MakeFrame(PIX_FMT_GRAY8, 60, 40, [](int, std::uint32_t x, std::uint32_t) { return x; });
    };
    struct Case
    {
        const char* what;
        SettingsEffectEdgeRemove settings;
        std::vector<SP<IDataVideo>> frames;
    };
    SettingsEffectEdgeRemove outside = AlongTheLine(6);
    outside.Params[1] = 61;
    const std::vector<Case> cases = {
        {"full level 0", AlongTheLine(6, 0), {LinedPhoto({30}), EdgeMask(255), LinedPhoto({30})}},
        {"full level 256", AlongTheLine(6, 256), {LinedPhoto({30}), EdgeMask(255), LinedPhoto({30})}},
        {"grey source", AlongTheLine(6), {grey(), EdgeMask(255), grey()}},
        {"colour mask", AlongTheLine(6), {LinedPhoto({30}), LinedPhoto({}), LinedPhoto({30})}},
        {"two frames", AlongTheLine(6), {LinedPhoto({30}), EdgeMask(255)}},
        {"rectangle outside", outside, {LinedPhoto({30}), EdgeMask(255), LinedPhoto({30})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(RunEdgeRemove(c.settings, c.frames), EffectException);
    }
}

// The line is lightened in the destination (the third frame); the source keeps its pixels and the
// destination keeps every pixel the repair did not mark, the light ones of the band too.
TEST(EdgeRemoveTest, RepairsTheLineIntoTheDestination)
{
    const SP<IDataVideo> source = LinedPhoto({30});
    const auto sourceBefore = AllSamples(*source);
    const SP<IDataVideo> destination = PlainDestination(90);
    const EdgeRun run = RunEdgeRemove(AlongTheLine(6), {source, EdgeMask(255), destination});
    EXPECT_EQ(run.result, destination);
    EXPECT_EQ(AllSamples(*source), sourceBefore);
    EXPECT_GT(PixelAt(*destination, 30, 20)[0], 90);
    for (std::uint32_t y = 0; y < 40; ++y) {
        for (const std::uint32_t x : {0u, 20u, 24u, 33u, 34u, 35u, 40u, 59u})
            ASSERT_EQ(PixelAt(*destination, x, y), (std::vector<int>{90, 90, 90})) << x << "," << y;
    }

    // In place (the source as destination) the dark line comes out lighter.
    const SP<IDataVideo> photo = LinedPhoto({30});
    RunEdgeRemove(AlongTheLine(6), {photo, EdgeMask(255), photo});
    EXPECT_GT(PixelAt(*photo, 30, 20)[0], 40);
}

// A band stops at the first mask value 0: a second line beyond a hole in the mask is never repaired.
TEST(EdgeRemoveTest, ABandStopsAtAHoleInTheMask)
{
    for (const int hole : {-1, 28}) {
        SCOPED_TRACE(hole);
        const SP<IDataVideo> destination = PlainDestination(90);
        RunEdgeRemove(AlongTheLine(6), {LinedPhoto({26, 30}), EdgeMask(255, hole), destination});
        bool touched = false;
        for (std::uint32_t y = 0; y < 40; ++y) {
            for (const std::uint32_t x : {26u, 27u})
                touched = touched || PixelAt(*destination, x, y) != std::vector<int>{90, 90, 90};
        }
        EXPECT_EQ(touched, hole < 0);
        EXPECT_NE(PixelAt(*destination, 30, 20), (std::vector<int>{90, 90, 90}));
    }
}

// Where the mask reaches the full level the repair replaces the destination: two destinations, black and
// white, then come out alike there; below it they differ.
TEST(EdgeRemoveTest, FullLevelGivesFullWeight)
{
    struct Case
    {
        int mask, fullLevel;
        bool replaces;
    };
    for (const Case& c : {Case{255, 255, true}, Case{200, 200, true}, Case{255, 200, true},
                          Case{199, 200, false}, Case{100, 255, false}}) {
        SCOPED_TRACE(std::to_string(c.mask) + " " + std::to_string(c.fullLevel));
        const SP<IDataVideo> black = PlainDestination(0);
        const SP<IDataVideo> white = PlainDestination(255);
        RunEdgeRemove(AlongTheLine(6, c.fullLevel), {LinedPhoto({30}), EdgeMask(c.mask), black});
        RunEdgeRemove(AlongTheLine(6, c.fullLevel), {LinedPhoto({30}), EdgeMask(c.mask), white});
        EXPECT_EQ(PixelAt(*black, 30, 20) == PixelAt(*white, 30, 20), c.replaces);
    }
}

// Where every light pixel around three neighbouring band points is white there is no reference colour: the
// dark pixels keep their own colour (here, with a grey image that is white but for the line and no
// softening, the destination takes the source's line exactly).
TEST(EdgeRemoveTest, NoReferenceColourLeavesThePointsColour)
{
    RegisterImageFx();
    const SP<StandInFactory> factory(new StandInFactory());
    factory->script->one[SettingsEffectGrayscale::CLASS_ID] = [](SP<IDataVideo>& frame, int) {
        frame = MakePacked(PIX_FMT_BGR24, frame->GetFrameInfo()->width, frame->GetFrameInfo()->height,
                           [](std::uint32_t x, std::uint32_t) {
                               const int v = x == 30 ? 0 : 255;
                               return std::vector<int>{v, v, v};
                           });
    };
    factory->script->one[SettingsEffectMorphology::CLASS_ID] = [](SP<IDataVideo>&, int) {};
    factory->script->one[SettingsEffectBlur::CLASS_ID] = [](SP<IDataVideo>&, int) {};
    const SP<IVarInputEffectVideo> effect = CreateEdgeRemove(factory, Frames());
    effect->SetSettings(AlongTheLine(3));
    const SP<IDataVideo> destination = PlainDestination(90);
    std::vector<SP<IDataVideo>> frames{LinedPhoto({30}), EdgeMask(255), destination};
    EXPECT_EQ(effect->Process(frames), destination);
    for (const std::uint32_t y : {5u, 20u, 35u})
        EXPECT_EQ(PixelAt(*destination, 30, y), (std::vector<int>{40, 45, 50})) << y;
    EXPECT_EQ(PixelAt(*destination, 31, 20), (std::vector<int>{90, 90, 90}));
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
