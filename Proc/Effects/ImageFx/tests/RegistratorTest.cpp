/*
 * Checks which image effects the library registers, in what order and under which operation, and
 * that the runtime can create and run them. Two tests hand the registration call a recording
 * registry, which turns each call into a plain row and can throw at a chosen one; the rows are
 * then compared with the two tables. The third test uses the real runtime instead: it asks the
 * factory for each effect in REGISTERED and picks the create call and the input frames by
 * operation number. A change to the library's list of effects therefore has to be mirrored in
 * REGISTERED, and in the small sets of special inputs when an effect needs more than a plain
 * frame.
 */
#include "ImageFxRuntime.h"

#include <ImageFx/Registrator.h>

#include <MediaCore/Effects/IEffectRegistry.h>
#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Testing {
namespace {

struct Registration
{
    // The number comes from the registry method that was called, not from an argument, so it shows
    // which overload the library chose.
    int operation;  // 3 one input, 5 two inputs, 7 variable inputs
    std::string classId;
    std::string implName;
    int flags;
    // Only whether the creator was callable is kept; the creator itself is dropped and never
    // invoked.
    bool hasCreator;
};

// Notes every registration; throws at the registration numbered failAt (0-based), when given.
class RecordingRegistry : public IEffectRegistry
{
public:
    // The default of -1 never equals a row count, so such a registry accepts everything.
    explicit RecordingRegistry(int failAt = -1) : m_failAt(failAt) {}

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void RegisterMuxerCreator(const SP<IMuxerCreator>&) override { FAIL() << "no muxers here"; }
    void RegisterOneInputEffect(const std::string& classId, const std::string& implName,
                                OneInputCreator creator, int flags) override
    {
        // The braces fill Registration by position, so a reordering of its fields has to be
        // repeated in all three methods.
        Note({3, classId, implName, flags, static_cast<bool>(creator)});
    }
    void RegisterTwoInputEffect(const std::string& classId, const std::string& implName,
                                TwoInputCreator creator, int flags) override
    {
        Note({5, classId, implName, flags, static_cast<bool>(creator)});
    }
    void RegisterVarInputEffect(const std::string& classId, const std::string& implName,
                                VarInputCreator creator, int flags) override
    {
        Note({7, classId, implName, flags, static_cast<bool>(creator)});
    }

    std::vector<Registration> registered;

private:
    // The row count doubles as the index of the entry being registered. With failAt 4, four rows
    // are stored and the fifth call throws. The check comes before the push, so the refused entry
    // leaves no row behind.
    void Note(const Registration& registration)
    {
        if (static_cast<int>(registered.size()) == m_failAt)
            throw std::runtime_error("registry refuses");
        registered.push_back(registration);
    }

    RefCountImpl m_refCount;
    int m_failAt;
};

// The library's full list of effects in registration order, with the operation each goes to.
const std::vector<std::pair<std::string, int>> FULL_TABLE = {
    {"EFFECT_AUTO_ENHANCE", 3},
    {"EFFECT_AUTO_GLARE_REMOVE", 3},
    {"EFFECT_BALANCE_LUMA", 3},
    {"EFFECT_BI_COLOR_TONING", 3},
    {"EFFECT_BLACK_WHITE", 3},
    {"EFFECT_BLEND_PALETTE", 5},
    {"EFFECT_BLUR_BOKEH", 3},
    {"EFFECT_BLUR_RADIAL", 3},
    {"EFFECT_COLOR_BALANCE_AUTO", 3},
    {"EFFECT_COLORED_GLASS", 3},
    {"EFFECT_COLOR_REDUCE", 3},
    {"EFFECT_CREATE_VIDEO", 3},
    {"EFFECT_CUSTOM", 3},
    {"EFFECT_CUTTER", 7},
    {"EFFECT_DEEP_ADJUSTER", 3},
    {"EFFECT_DEEP_ALIGNER", 3},
    {"EFFECT_DEEP_COLORIZER", 3},
    {"EFFECT_DEEP_DENOISER", 3},
    {"EFFECT_DEEP_ENHANCER", 3},
    {"EFFECT_DEEP_LUMA_UPSCALER", 3},
    {"EFFECT_DEEP_RESTORER", 3},
    {"EFFECT_DEEP_RESTORER_EX", 3},
    {"EFFECT_DEEP_SUPER_RESOLUTOR", 3},
    {"EFFECT_DETAILS", 3},
    {"EFFECT_DIRECTIONAL_AREA_DEFORMATION", 3},
    {"EFFECT_DRAW_FACE", 3},
    {"EFFECT_EDGE_REMOVE", 7},
    {"EFFECT_EMPTY", 3},
    {"EFFECT_EYE_EXTENDING", 3},
    {"EFFECT_GRADIENT", 3},
    {"EFFECT_GRADIENT_POSTERIZE", 3},
    {"EFFECT_FACE_MASK", 3},
    {"EFFECT_FACE_RECOGNITION", 3},
    {"EFFECT_FACE_THINNING", 3},
    {"EFFECT_HISTOGRAM", 3},
    {"EFFECT_IMPLODE", 3},
    {"EFFECT_MATTING", 7},
    {"EFFECT_OIL_PAINT", 3},
    {"EFFECT_PIXELATE", 3},
    {"EFFECT_REDUCE_LOCAL_LUMA", 5},
    {"EFFECT_REMOVE_BACKGROUND", 7},
    {"EFFECT_REPLACE_CHROMA", 3},
    {"EFFECT_SEGMENTATION", 5},
    {"EFFECT_SHAPE_MASK", 3},
    {"EFFECT_SKETCH", 3},
    {"EFFECT_STITCHER", 7},
    {"EFFECT_TILT_SHIFT", 3},
    {"EFFECT_TINT_TEMPERATURE", 3},
    {"EFFECT_VIGNETTE", 3},
    {"EFFECT_WHITE_BALANCE_RUDID", 3},
};

// The rows the library is expected to register now, compared one by one by index. They must follow
// the order of FULL_TABLE and carry the same operations; at present both lists hold the same 50
// rows.
const std::vector<std::pair<std::string, int>> REGISTERED = {
    {"EFFECT_AUTO_ENHANCE", 3},
    {"EFFECT_AUTO_GLARE_REMOVE", 3},
    {"EFFECT_BALANCE_LUMA", 3},
    {"EFFECT_BI_COLOR_TONING", 3},
    {"EFFECT_BLACK_WHITE", 3},
    {"EFFECT_BLEND_PALETTE", 5},
    {"EFFECT_BLUR_BOKEH", 3},
    {"EFFECT_BLUR_RADIAL", 3},
    {"EFFECT_COLOR_BALANCE_AUTO", 3},
    {"EFFECT_COLORED_GLASS", 3},
    {"EFFECT_COLOR_REDUCE", 3},
    {"EFFECT_CREATE_VIDEO", 3},
    {"EFFECT_CUSTOM", 3},
    {"EFFECT_CUTTER", 7},
    {"EFFECT_DEEP_ADJUSTER", 3},
    {"EFFECT_DEEP_ALIGNER", 3},
    {"EFFECT_DEEP_COLORIZER", 3},
    {"EFFECT_DEEP_DENOISER", 3},
    {"EFFECT_DEEP_ENHANCER", 3},
    {"EFFECT_DEEP_LUMA_UPSCALER", 3},
    {"EFFECT_DEEP_RESTORER", 3},
    {"EFFECT_DEEP_RESTORER_EX", 3},
    {"EFFECT_DEEP_SUPER_RESOLUTOR", 3},
    {"EFFECT_DETAILS", 3},
    {"EFFECT_DIRECTIONAL_AREA_DEFORMATION", 3},
    {"EFFECT_DRAW_FACE", 3},
    {"EFFECT_EDGE_REMOVE", 7},
    {"EFFECT_EMPTY", 3},
    {"EFFECT_EYE_EXTENDING", 3},
    {"EFFECT_GRADIENT", 3},
    {"EFFECT_GRADIENT_POSTERIZE", 3},
    {"EFFECT_FACE_MASK", 3},
    {"EFFECT_FACE_RECOGNITION", 3},
    {"EFFECT_FACE_THINNING", 3},
    {"EFFECT_HISTOGRAM", 3},
    {"EFFECT_IMPLODE", 3},
    {"EFFECT_MATTING", 7},
    {"EFFECT_OIL_PAINT", 3},
    {"EFFECT_PIXELATE", 3},
    {"EFFECT_REDUCE_LOCAL_LUMA", 5},
    {"EFFECT_REMOVE_BACKGROUND", 7},
    {"EFFECT_REPLACE_CHROMA", 3},
    {"EFFECT_SEGMENTATION", 5},
    {"EFFECT_SHAPE_MASK", 3},
    {"EFFECT_SKETCH", 3},
    {"EFFECT_STITCHER", 7},
    {"EFFECT_TILT_SHIFT", 3},
    {"EFFECT_TINT_TEMPERATURE", 3},
    {"EFFECT_VIGNETTE", 3},
    {"EFFECT_WHITE_BALANCE_RUDID", 3},
};

// The effects made so far, in table order, each under ImplNames::ZELBOR with flags 0 and a creator, and
// in the order and with the operations of the full table, so that the effects still to come slot in.
TEST(ImageFxRegistrationTest, RegistersTheEffectsInTableOrder)
{
    // A row lost from FULL_TABLE and absent from REGISTERED too would pass the loop below
    // unnoticed; the fixed count catches it.
    ASSERT_EQ(FULL_TABLE.size(), 50u);
    RecordingRegistry registry;
    Registrator(&registry);
    // Stops the test here on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(registry.registered.size(), REGISTERED.size());
    // Lives outside the loop and only moves forward, which is what proves the order. For
    // EFFECT_BLEND_PALETTE it already stands at 5, matches at once and goes on to 6; an id from an
    // earlier row would send it to the end, 50.
    std::size_t row = 0;
    for (std::size_t i = 0; i < REGISTERED.size(); ++i) {
        const Registration& r = registry.registered[i];
        SCOPED_TRACE(r.classId);
        EXPECT_EQ(r.classId, REGISTERED[i].first);
        EXPECT_EQ(r.operation, REGISTERED[i].second);
        EXPECT_EQ(r.implName, ImplNames::ZELBOR);
        EXPECT_EQ(r.flags, 0);
        EXPECT_TRUE(r.hasCreator);
        while (row < FULL_TABLE.size() && FULL_TABLE[row].first != r.classId)
            ++row;
        // Has to be fatal, because the next line reads FULL_TABLE at this row.
        ASSERT_LT(row, FULL_TABLE.size()) << "not in the full table, or out of its order";
        EXPECT_EQ(FULL_TABLE[row].second, r.operation);
        ++row;
    }
}

// A registry that refuses an entry stops the registration there: the entries before stay and the
// exception reaches the caller.
TEST(ImageFxRegistrationTest, ARefusedEntryEndsTheRegistration)
{
    // Refuses the very first entry, then a one-input effect (row 4, EFFECT_BLACK_WHITE) and a
    // variable-input one (row 13, EFFECT_CUTTER).
    for (const int k : {0, 4, 13}) {
        RecordingRegistry registry(k);
        EXPECT_THROW(Registrator(&registry), std::runtime_error);
        ASSERT_EQ(registry.registered.size(), static_cast<std::size_t>(k));
        for (int i = 0; i < k; ++i) {
            EXPECT_EQ(registry.registered[static_cast<std::size_t>(i)].classId,
                      REGISTERED[static_cast<std::size_t>(i)].first);
        }
    }
}

// The effects that draw a face and find none in their settings nor in the frame.
const std::set<std::string> NEEDS_A_FACE = {"EFFECT_DRAW_FACE", "EFFECT_FACE_MASK"};

// The variable-input effects that take the frame with a grey mask of its size after it, and those that
// take a grey mask and a grey trimap before it.
const std::set<std::string> NEEDS_A_MASK = {"EFFECT_REMOVE_BACKGROUND"};
// Here the frame goes last, whereas with NEEDS_A_MASK it goes first.
const std::set<std::string> NEEDS_A_TRIMAP = {"EFFECT_MATTING"};

// Under the runtime each registered effect is made through ImplNames::DEFAULT and runs on a frame (those
// needing a face refuse a frame without one); the rows still to come have nothing registered.
TEST(ImageFxRegistrationTest, TheRuntimeMakesEveryRegisteredEffect)
{
    // Comes before the factory is used, so that the lookups below find the effects.
    RegisterImageFx();
    const SP<const IEffectFactory> factory = Effects();
    for (const auto& [classId, operation] : REGISTERED) {
        SCOPED_TRACE(classId);
        // Made anew for each effect, as processing may change or replace it. The samples stay
        // within a byte: at most 23 * 10 = 230 and 15 * 15 = 225.
        SP<IDataVideo> frame = MakePacked(PIX_FMT_BGRA, 24, 16, [](std::uint32_t x, std::uint32_t y) {
            return std::vector<int>{static_cast<int>(x * 10), static_cast<int>(y * 15), 90, 255};
        });
        // No settings are given in any branch, so each effect runs on its defaults.
        if (operation == 3) {
            const SP<IOneInputEffectVideo> effect =
                factory->CreateOneInputEffect(classId, ImplNames::DEFAULT, {});
            ASSERT_TRUE(effect);
            if (NEEDS_A_FACE.count(classId))
                EXPECT_THROW(effect->Process(frame), EffectException);
            else
                EXPECT_NO_THROW(effect->Process(frame));
        } else if (operation == 7) {
            const SP<IVarInputEffectVideo> effect =
                factory->CreateVarInputEffect(classId, ImplNames::DEFAULT, {});
            ASSERT_TRUE(effect);
            std::vector<SP<IDataVideo>> frames{frame};
            if (NEEDS_A_MASK.count(classId))
                frames.push_back(MakeFrame(PIX_FMT_GRAY8, 24, 16,
                                           [](int, std::uint32_t x, std::uint32_t) { return x * 10; }));
            if (NEEDS_A_TRIMAP.count(classId)) {
                // Three bands of 8 columns across the 24: 0, then 128, then 255. The same pattern
                // serves as mask and as trimap.
                const auto band = [](int, std::uint32_t x, std::uint32_t) {
                    return x < 8 ? 0 : x < 16 ? 128 : 255;
                };
                // Replaces the whole list rather than adding to it.
                frames = {MakeFrame(PIX_FMT_GRAY8, 24, 16, band), MakeFrame(PIX_FMT_GRAY8, 24, 16, band),
                          frame};
            }
            EXPECT_NO_THROW(effect->Process(frames));
        } else {
            // Operation 5 ends here, as would any number other than 3 and 7.
            const SP<ITwoInputEffectVideo> effect =
                factory->CreateTwoInputEffect(classId, ImplNames::DEFAULT, {});
            ASSERT_TRUE(effect);
            const SP<const IDataVideo> second =
                MakeFrame(PIX_FMT_GRAY8, 24, 16, [](int, std::uint32_t x, std::uint32_t) { return x * 10; });
            EXPECT_NO_THROW(effect->Process(frame, second));
        }
        // One-input and two-input effects get the pointer itself and must not leave it empty, even
        // after a refusal.
        EXPECT_TRUE(frame);
    }
    for (const auto& [classId, operation] : FULL_TABLE) {
        bool ours = false;
        for (const auto& registered : REGISTERED)
            ours = ours || registered.first == classId;
        if (!ours) {
            SCOPED_TRACE(classId);
            // Other implementations may be listed for the id; only ZELBOR must be absent.
            const std::vector<std::string> names = factory->GetImplementationNames(classId);
            EXPECT_EQ(std::count(names.begin(), names.end(), ImplNames::ZELBOR), 0);
        }
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Proc
}  // namespace Zelbor
