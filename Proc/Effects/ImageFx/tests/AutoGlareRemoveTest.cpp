#include "FaceTestKit.h"

#include <Testing/RecordingEffects.h>

#include <ImageFx/Effects/AutoGlareRemove.h>

#include <PictureParams/SettingsEffectAutoGlareRemove.h>
#include <PictureParams/SettingsEffectFaceMask.h>

#include <BaseRuntime/Exceptions/EffectException.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

// The face region the face mask stands in with: [20, 80) x [20, 80) of a 100 x 100 photo.
constexpr std::uint32_t GLARE_BOX = 20;
constexpr std::uint32_t GLARE_BOX_END = 80;

// Glare spots 8 pixels apart, so that no spot lies in another's 7 x 7 square.
std::vector<std::pair<std::uint32_t, std::uint32_t>> GlareSpots(int count)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spots;
    for (int i = 0; i < count; ++i)
        spots.emplace_back(24 + 8 * static_cast<std::uint32_t>(i % 7),
                           24 + 8 * static_cast<std::uint32_t>(i / 7));
    return spots;
}

// Skin of grey 100 with white spots; the fourth byte, when there is one, varies (high enough for the
// converter, which lays the colours over black, to see the spots as glare).
SP<IDataVideo> ShinyPhoto(int format, int spots)
{
    const auto glare = GlareSpots(spots);
    const std::set<std::pair<std::uint32_t, std::uint32_t>> at(glare.begin(), glare.end());
    return MakePacked(format, 100, 100, [&](std::uint32_t x, std::uint32_t y) {
        const int v = at.count({x, y}) ? 255 : 100;
        return std::vector<int>{v, v, v, 200 + static_cast<int>((x * 3 + y) % 56)};
    });
}

struct GlareFixture
{
    bool registered = (RegisterImageFx(), true);
    SP<StandInFactory> standIns{new StandInFactory()};
    SP<RecordingFactory> factory{new RecordingFactory(standIns)};
    Journal& journal = factory->GetJournal();
    DoubleScript& script = *standIns->script;
    int masks = 0;
    int conversions = 0;
    bool emptyMask = false;  // the face mask finds no face region

    GlareFixture()
    {
        script.one[SettingsEffectFaceMask::CLASS_ID] = [this](SP<IDataVideo>& frame, int) {
            ++masks;
            const std::uint32_t end = emptyMask ? GLARE_BOX : GLARE_BOX_END;
            SP<IDataVideo> mask = Frames()->CreateDataVideo(PIX_FMT_GRAY8, frame->GetFrameInfo());
            const Plane plane = mask->GetPlane(0);
            for (std::uint32_t y = 0; y < plane.rows; ++y)
                for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                    *plane.GetOffsetPtr(x, y) =
                        x >= GLARE_BOX && x < end && y >= GLARE_BOX && y < end ? 255 : 0;
            frame = mask;
        };
    }

    // The luma the converter reports, by call, in box coordinates.
    void ScriptLuma(std::function<int(int call, std::uint32_t x, std::uint32_t y)> luma)
    {
        script.one[SettingsColorspaceConverter::CLASS_ID] = [this, luma](SP<IDataVideo>& frame, int call) {
            ++conversions;
            SP<IDataVideo> yuv = Frames()->CreateDataVideo(PIX_FMT_YUV420P, frame->GetFrameInfo());
            for (int p = 0; p < 3; ++p) {
                const Plane plane = yuv->GetPlane(p);
                for (std::uint32_t y = 0; y < plane.rows; ++y)
                    for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                        *plane.GetOffsetPtr(x, y) =
                            static_cast<std::uint8_t>(p == 0 ? luma(call, x, y) : 128);
            }
            frame = yuv;
        };
    }

    SP<IDataVideo> Run(const Face& face, SP<IDataVideo> frame, SP<IOneInputEffectVideo>* kept = nullptr)
    {
        const SP<IOneInputEffectVideo> effect = CreateAutoGlareRemove(factory, Frames());
        SettingsEffectAutoGlareRemove s;
        s.Face = face;
        effect->SetSettings(s);
        effect->Process(frame);
        if (kept)
            *kept = effect;
        return frame;
    }
};

// A face with any empty point list leaves the frame alone, without a face mask.
TEST(AutoGlareRemoveTest, AnIncompleteFaceLeavesTheFrame)
{
    const std::vector<std::function<void(Face&)>> clear = {
        [](Face& f) { f.outline.points.clear(); },     [](Face& f) { f.eyebrows.first.clear(); },
        [](Face& f) { f.eyebrows.second.clear(); },    [](Face& f) { f.nose.first.clear(); },
        [](Face& f) { f.nose.second.clear(); },        [](Face& f) { f.eyes.first.points.clear(); },
        [](Face& f) { f.eyes.second.points.clear(); }, [](Face& f) { f.mouth.first.clear(); },
        [](Face& f) { f.mouth.second.clear(); }};
    for (std::size_t i = 0; i < clear.size(); ++i) {
        SCOPED_TRACE(i);
        GlareFixture f;
        Face face = SyntheticFace();
        clear[i](face);
        const SP<IDataVideo> photo = ShinyPhoto(PIX_FMT_BGR24, 20);
        const auto before = AllSamples(*photo);
        SP<IOneInputEffectVideo> effect;
        EXPECT_EQ(f.Run(face, photo, &effect), photo);
        EXPECT_EQ(AllSamples(*photo), before);
        EXPECT_EQ(ProcessedCount(*effect), 0u);
        EXPECT_EQ(f.masks, 0);
    }
}

// The face mask is asked for the face region of the settings' face, unsmoothed.
TEST(AutoGlareRemoveTest, AsksTheFaceMaskForTheFaceRegion)
{
    GlareFixture f;
    f.Run(SyntheticFace(), ShinyPhoto(PIX_FMT_BGR24, 20));
    const auto given = f.journal.Of(JournalEntry::SetSettings, SettingsEffectFaceMask::CLASS_ID);
    ASSERT_EQ(given.size(), 1u);
    const auto* s = dynamic_cast<const SettingsEffectFaceMask*>(given[0].settings.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Face, SyntheticFace());
    EXPECT_EQ(s->Parts, 8);
    EXPECT_EQ(s->Option, 0);
    EXPECT_EQ(s->Text, "");
}

// Ten glare pixels or fewer change nothing; from eleven on each spot becomes (127 w + 128 d) / 255 of its
// painted value w and its own value d, every other pixel (the rest of the box too) and every alpha byte
// keeping its value.
TEST(AutoGlareRemoveTest, BlendsThePaintedSpotsHalfIn)
{
    struct Case
    {
        int format;
        int spots;
        bool changes;
    };
    for (const Case& c : {Case{PIX_FMT_BGR24, 10, false}, Case{PIX_FMT_BGR24, 11, true},
                          Case{PIX_FMT_BGRA, 10, false}, Case{PIX_FMT_BGRA, 30, true}}) {
        SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.spots));
        GlareFixture f;
        const SP<IDataVideo> photo = ShinyPhoto(c.format, c.spots);
        const SP<IDataVideo> before = photo->Clone(IDataVideo::CopyData);
        f.Run(SyntheticFace(), photo);
        const auto spots = GlareSpots(c.spots);
        const std::set<std::pair<std::uint32_t, std::uint32_t>> at(spots.begin(), spots.end());
        // The 7 x 7 mean around a spot: one white pixel and 48 of 100.
        const int painted = (255 + 48 * 100) / 49;
        const int blended = (127 * painted + 128 * 255) / 255;
        for (std::uint32_t y = 0; y < 100; ++y) {
            for (std::uint32_t x = 0; x < 100; ++x) {
                const std::vector<int> was = PixelAt(*before, x, y);
                std::vector<int> expected = was;
                if (c.changes && at.count({x, y}))
                    std::fill(expected.begin(), expected.begin() + 3, blended);
                ASSERT_EQ(PixelAt(*photo, x, y), expected) << x << "," << y;
            }
        }
    }
}

// The painting repeats while glare remains and a pass fades it by at least eleven pixels.
TEST(AutoGlareRemoveTest, PaintsUntilAPassFadesTooLittle)
{
    struct Case
    {
        int afterFirst;   // glare pixels the first pass leaves
        int afterSecond;  // and the second
        int conversions;  // the skin level and one per pass
    };
    for (const Case& c : {Case{0, 0, 2}, Case{10, 10, 2}, Case{9, 9, 3}, Case{9, 0, 3}, Case{5, 5, 3}}) {
        SCOPED_TRACE(std::to_string(c.afterFirst) + " " + std::to_string(c.afterSecond));
        GlareFixture f;
        const auto spots = GlareSpots(20);
        f.ScriptLuma([&](int call, std::uint32_t x, std::uint32_t y) {
            const int left = call == 0 ? 20 : call == 1 ? c.afterFirst : c.afterSecond;
            for (int i = 0; i < left; ++i) {
                if (spots[static_cast<std::size_t>(i)] == std::make_pair(x + GLARE_BOX, y + GLARE_BOX))
                    return 250;
            }
            return 100;
        });
        f.Run(SyntheticFace(), ShinyPhoto(PIX_FMT_BGR24, 20));
        EXPECT_EQ(f.conversions, c.conversions);
    }
}

// Frames of fewer than three bytes per pixel are refused; a face mask without a face region, and eye
// contours too short for the face region, leave the frame unchanged.
TEST(AutoGlareRemoveTest, RefusesWhatItCannotTreat)
{
    for (const int format : {PIX_FMT_GRAY8, PIX_FMT_YUV420P}) {
        GlareFixture f;
        SP<IDataVideo> frame =
            MakeFrame(format, 100, 100, [](int, std::uint32_t x, std::uint32_t) { return x; });
        EXPECT_THROW(f.Run(SyntheticFace(), frame), EffectException) << format;
    }
    GlareFixture empty;
    empty.emptyMask = true;
    const SP<IDataVideo> shiny = ShinyPhoto(PIX_FMT_BGR24, 20);
    const auto unmasked = AllSamples(*shiny);
    empty.Run(SyntheticFace(), shiny);
    EXPECT_EQ(AllSamples(*shiny), unmasked);
    EXPECT_EQ(empty.masks, 1);

    GlareFixture f;
    Face face = SyntheticFace();
    face.eyes.first.points.resize(3);
    const SP<IDataVideo> photo = ShinyPhoto(PIX_FMT_BGR24, 20);
    const auto before = AllSamples(*photo);
    f.Run(face, photo);
    EXPECT_EQ(AllSamples(*photo), before);
    EXPECT_EQ(f.masks, 0);
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
