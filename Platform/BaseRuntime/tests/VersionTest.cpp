/*
 * Checks parsing, ordering and printing of four-part versions, and the joining of list elements
 * into text. Parsing is driven by a table of text, separator and expected version.
 */
#include <BaseRuntime/Util/ToString.h>
#include <BaseRuntime/Util/Version.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Core {
namespace {

struct VersionCase
{
    const char* text;
    const char* separator;
    Version expected;
};

// Missing parts are zero, so "2.1" equals 2.1.0.0. Text that is refused gives the default version
// as a whole, not the parts read so far: "1.x.3" does not become 1. The number 99999999999 is
// refused because it does not fit 32 bits.
const VersionCase kVersionCases[] = {
    {"5.12.3.1024", ".", Version(5, 12, 3, 1024)},
    {"2.1", ".", Version(2, 1)},
    {"7", ".", Version(7)},
    {" 3 . 4 ", ".", Version(3, 4)},
    {"1_2_3", "_", Version(1, 2, 3)},
    {"10::20", "::", Version(10, 20)},
    {"", ".", Version()},
    {"1.2.3.4.5", ".", Version()},
    {"1.x.3", ".", Version()},
    {"1..3", ".", Version()},
    {"-1.2", ".", Version()},
    {"99999999999.1", ".", Version()},
    {"1.2", "", Version()},
};

TEST(VersionTest, VersionFromStringReadsUpToFourNumbers)
{
    for (const VersionCase& c : kVersionCases) {
        SCOPED_TRACE(std::string("'") + c.text + "' by '" + c.separator + "'");
        EXPECT_EQ(Util::VersionFromString(c.text, c.separator), c.expected);
    }
}

TEST(VersionTest, VersionsCompareMostSignificantFirst)
{
    EXPECT_LT(Version(1, 9, 9, 9), Version(2));
    // The third number decides, 0 against 1, before the fourth is looked at.
    EXPECT_LT(Version(2, 0, 0, 1), Version(2, 0, 1));
    EXPECT_EQ(Version(3, 1).ToString(), "3.1.0.0");
}

TEST(VersionTest, ToStringJoinsElementsWithoutATrailingSeparator)
{
    EXPECT_EQ(Utils::ToString(std::vector<std::string>{"TirvaneAdjust", "TirvaneText"}, ", "),
              "TirvaneAdjust, TirvaneText");
    EXPECT_EQ(Utils::ToString(std::vector<int>{}, ", "), "");
}

}  // namespace
}  // namespace Core
}  // namespace Zelbor
