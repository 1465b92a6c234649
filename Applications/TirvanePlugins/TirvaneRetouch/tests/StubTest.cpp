// The retouch tool's shared names and the eraser test of paint modes.
#include <TirvaneRetouch/Settings/IRetouchSetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/IControlPane.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

// The right-hand sides are spelled out as literals so that changing a constant's text fails here.
// Other code relies on the same text: the panel tests find list buttons by "skin" and "teeth" and
// compare a step's item name with "skin".
TEST(RetouchNamesTest, ConstantsHoldTheirNames)
{
    EXPECT_EQ(IObjectsConnectorID::RETOUCH_INIT_COLOR_DRAWING_TOOL, "RETOUCH_INIT_COLOR_DRAWING_TOOL");
    EXPECT_EQ(IControlPane::ERASE_TYPE, "ERASE_TYPE");
    EXPECT_EQ(IControlPane::BRUSH_TYPE, "BRUSH_TYPE");
    EXPECT_EQ(IRetouchSetting::AUTO, "AutomaticRecognition");

    const struct
    {
        const std::string& constant;
        const char* value;
    } items[] = {
        {IRetouchNames::SKIN, "skin"},
        {IRetouchNames::WRINKLES, "wrinkles"},
        {IRetouchNames::BLEMISH, "blemish"},
        {IRetouchNames::GLARE_REMOVE, "glareRemove"},
        {IRetouchNames::FOUNDATION, "foundation"},
        {IRetouchNames::BLUSHER, "blusher"},
        {IRetouchNames::RED_EYES, "redeyes"},
        {IRetouchNames::EYE_WIDENING, "eyeWidening"},
        {IRetouchNames::EYE_COLOR, "eyecolor"},
        {IRetouchNames::EYE_SHADOW, "eyeShadow"},
        {IRetouchNames::MASCARA, "mascara"},
        {IRetouchNames::EYEBROW, "eyebrow"},
        {IRetouchNames::LIPSTICK, "lipstick"},
        {IRetouchNames::TEETH, "teeth"},
        {IRetouchNames::HAIR, "hair"},
        {IRetouchNames::FACE_SHAPE, "faceShape"},
        {IRetouchNames::RESHAPE, "reshape"},
    };
    for (const auto& item : items)
        EXPECT_EQ(item.constant, item.value);
}

// The last five characters decide, and case counts: "RETOUCH_ERASE_BRUSH" ends in "BRUSH" and
// "XERASEX" in "RASEX", so neither erases, while "ERASE" is its own ending.
TEST(IsToolEraserTest, OnlyANameEndingInEraseErases)
{
    const struct
    {
        std::string name;
        bool eraser;
    } rows[] = {
        {PaintTools::RETOUCH_LIPSTICK_ERASE, true},
        {PaintTools::RETOUCH_LIPSTICK_BRUSH, false},
        {"RETOUCH_ERASE_BRUSH", false},
        {"ERASE", true},
        {"erase", false},
        {"XERASEX", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsToolEraser(row.name), row.eraser) << row.name;
}

// "RASE", at four characters, sits just below the limit; "ERASE" in the test above is the shortest
// name that gets an answer. A caller with a shorter name has to expect the exception.
TEST(IsToolEraserTest, NamesShorterThanFiveCharactersAreRefused)
{
    for (const char* name : {"", "RASE", "E"}) {
        try {
            IsToolEraser(name);
            // Reached only if the call returned. The failure is not fatal, so the remaining names
            // are still tried.
            ADD_FAILURE() << "no exception for \"" << name << "\"";
        } catch (const std::out_of_range& error) {
            // Compares the exact message, whose wording the C++ standard leaves open, so another
            // way of cutting the name can fail here while still throwing std::out_of_range.
            EXPECT_STREQ(error.what(), "string_view::substr");
        }
    }
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
