#include <TirvaneUtil/Utils/ModuleNames.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Configuration {
namespace {

TEST(ModuleNamesTest, ThirtyOneNamesInTheirFixedOrder)
{
    const std::list<std::string> names = GetModuleNames();
    ASSERT_EQ(names.size(), 31u);
    EXPECT_EQ(names.front(), "AboutWindow");
    EXPECT_EQ(names.back(), "TirvaneCollage");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string()), 0);

    // Qt's own resources come right after the application's own libraries, and the tool plug-ins follow
    // in the order of the plug-in list.
    const std::vector<std::string> ordered(names.begin(), names.end());
    EXPECT_EQ(ordered[10], "Tirvane");
    EXPECT_EQ(ordered[16], "qt");
    const std::vector<std::string> tools(ordered.begin() + 17, ordered.end());
    EXPECT_EQ(tools, (std::vector<std::string>{"TirvaneAdjust", "TirvaneRetouch", "TirvaneObjectRemove",
                                               "TirvaneCrop", "TirvaneBackgroundRemove", "TirvaneText",
                                               "TirvaneBorder", "TirvaneDenoise", "TirvaneAutoRestorer",
                                               "TirvaneCopyPaste", "TirvaneRotate", "TirvaneEffects",
                                               "TirvaneResize", "TirvaneCollage"}));
}

}  // namespace
}  // namespace Configuration
}  // namespace Tirvane
}  // namespace Zelbor
