/*
 * Exercises reading and writing effect parameters by name, along the two routes that can answer a
 * name: the library's own table and the editing core's reflection. The fixture installs a lookup
 * that returns null for each class, which leaves the table as the only source, and the last test
 * runs without it. That lookup is static state shared by the whole process, so it is cleared after
 * each fixture case. Values set by name are read back by name and, for the tilt shift, also
 * compared on the parameter object itself.
 */
#include <TirvaneUtil/Utils/InvokeEffectHelper.h>

#include <PictureParams/SettingsEffectTiltShift.h>
#include <PictureParams/SettingsEffectVignette.h>

#include <EditCore/Effects/IEffectSettings.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using DovizIded::IEffectSettings;
using Proc::SettingsEffectTiltShift;
using Proc::SettingsEffectVignette;

const std::string TILT_SHIFT = SettingsEffectTiltShift::CLASS_ID;
const std::string VIGNETTE = SettingsEffectVignette::CLASS_ID;

// Only std::invalid_argument is turned into text; another exception type escapes and fails the
// test. The fallback text matches none of the expected prefixes, so a call that did not throw
// shows up in the failure output.
std::string InvalidArgumentOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "nothing thrown";
}

// The editing core describes no class: the table of the library answers.
class AccessorTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InvokeEffectHelper::SetReflectionLookup(
            [](const std::string&) { return std::shared_ptr<const DovizIded::SettingsReflection>(); });
    }
    // Without this the stub would stay installed and the reflection test below would be answered
    // by the table.
    void TearDown() override { InvokeEffectHelper::SetReflectionLookup(nullptr); }
};

TEST_F(AccessorTableTest, TheTableKnowsTheShapeMaskParameters)
{
    const std::vector<std::pair<std::string, std::string>> known = {{"Width", TILT_SHIFT},
                                                                    {"Height", TILT_SHIFT},
                                                                    {"Threshold", TILT_SHIFT},
                                                                    {"Width", VIGNETTE},
                                                                    {"Height", VIGNETTE}};
    // A name counts only together with its class: "Threshold" exists for the tilt shift but not
    // for the vignette. "BLUR" is missing here although the core's reflection knows it.
    const std::vector<std::pair<std::string, std::string>> unknown = {
        {"Radius", TILT_SHIFT}, {"BLUR", TILT_SHIFT}, {"Threshold", VIGNETTE}, {"Width", "EFFECT_UNKNOWN"}};
    for (const auto& c : known)
        EXPECT_TRUE(InvokeEffectHelper::MethodExists(c.first, c.second)) << c.first << " " << c.second;
    for (const auto& c : unknown)
        EXPECT_FALSE(InvokeEffectHelper::MethodExists(c.first, c.second)) << c.first << " " << c.second;
}

TEST_F(AccessorTableTest, SettingTheThresholdChangesNothingElse)
{
    const IEffectSettings::Ptr settings = IEffectSettings::CreateEffectSettings(TILT_SHIFT);
    // A copy, so the later set cannot reach it. The reference cast throws std::bad_cast if the
    // factory made another type.
    SettingsEffectTiltShift expected =
        dynamic_cast<const SettingsEffectTiltShift&>(settings->GetEffectSettingsRef());
    // The address is kept to prove that the setter writes into the existing object instead of
    // replacing it.
    const Proc::Settings* held = &settings->GetEffectSettingsRef();
    expected.Mask.Threshold = 0.25;

    InvokeEffectHelper::InvokeSet("Threshold", settings, 0.25);
    EXPECT_EQ(dynamic_cast<const SettingsEffectTiltShift&>(settings->GetEffectSettingsRef()), expected);
    EXPECT_DOUBLE_EQ(InvokeEffectHelper::InvokeGet("Threshold", settings), 0.25);
    EXPECT_EQ(&settings->GetEffectSettingsRef(), held);

    InvokeEffectHelper::InvokeSet("Width", settings, 0.75);
    EXPECT_DOUBLE_EQ(InvokeEffectHelper::InvokeGet("Width", settings), 0.75);
    EXPECT_DOUBLE_EQ(InvokeEffectHelper::InvokeGet("Height", settings), expected.Mask.Height);
}

TEST_F(AccessorTableTest, AParameterOutsideTheTableThrows)
{
    const IEffectSettings::Ptr vignette = IEffectSettings::CreateEffectSettings(VIGNETTE);
    const std::string get = InvalidArgumentOf([&] { InvokeEffectHelper::InvokeGet("Threshold", vignette); });
    // rfind with position 0 tests for a prefix: it gives 0 on a match and npos otherwise. What
    // follows the line break in the message is left open.
    EXPECT_EQ(get.rfind("GetThreshold function is not registerd for effect EFFECT_VIGNETTE\n", 0), 0u) << get;
    const std::string set =
        InvalidArgumentOf([&] { InvokeEffectHelper::InvokeSet("Threshold", vignette, 1.0); });
    EXPECT_EQ(set.rfind("SetThreshold function is not registerd for effect EFFECT_VIGNETTE\n", 0), 0u) << set;
}

// The editing core's reflection answers first whenever it describes the class.
TEST(AccessorReflectionTest, TheCoreReflectionComesBeforeTheTable)
{
    // The table denies "BLUR" for this class, so a true here can only come from the reflection.
    EXPECT_TRUE(InvokeEffectHelper::MethodExists("BLUR", TILT_SHIFT));
    EXPECT_FALSE(InvokeEffectHelper::MethodExists("Radius", TILT_SHIFT));
    const IEffectSettings::Ptr vignette = IEffectSettings::CreateEffectSettings(VIGNETTE);
    // The same call throws when only the table answers.
    InvokeEffectHelper::InvokeSet("Threshold", vignette, 3.5);
    EXPECT_DOUBLE_EQ(InvokeEffectHelper::InvokeGet("Threshold", vignette), 3.5);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
