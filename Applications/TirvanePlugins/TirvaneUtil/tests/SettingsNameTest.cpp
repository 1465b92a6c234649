/*
 * Checks as a table how Name joins two parts into a settings key, with nothing between them and a
 * prefix, if there is one, in front with one underscore.
 */
#include <TirvaneUtil/Utils/SettingsName.h>

#include <gtest/gtest.h>

#include <string>

namespace Zelbor {
namespace RudidUtil {
namespace Settings {
namespace {

TEST(SettingsNameTest, ThePrefixAloneGetsTheUnderscore)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* prefix;
        const char* name;
    };
    for (const Case& c : {
             Case{"B", "C", "A", "A_BC"},
             Case{"B", "C", "", "BC"},
             Case{"B", "C", "A_", "A__BC"},
             Case{"", "", "", ""},
             Case{"", "", "A", "A_"},
             Case{"MainWindow", "Geometry", "", "MainWindowGeometry"},
             Case{" B", "C ", "Zelbor::Tirvane::SaveDialog", "Zelbor::Tirvane::SaveDialog_ BC "},
         }) {
        EXPECT_EQ(Name(c.first, c.second, c.prefix), c.name) << c.prefix << "|" << c.first << "|" << c.second;
    }
}

}  // namespace
}  // namespace Settings
}  // namespace RudidUtil
}  // namespace Zelbor
