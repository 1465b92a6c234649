/*
 * Checks that loading the embedded fonts registers twelve application fonts, offers the named
 * families, and adds nothing when it is called again in the same process.
 */
#include <TirvaneUtil/Utils/EmbeddedFonts.h>

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

namespace Zelbor {
namespace Tirvane {
namespace {

// Application fonts are numbered from 0 in the order they were added.
int RegisteredApplicationFonts()
{
    int count = 0;
    // An id without a registered font gives an empty family list, so the scan needs no count from
    // Qt. Fonts with ids of 4096 and above would be missed.
    for (int id = 0; id < 4096; ++id)
        count += QFontDatabase::applicationFontFamilies(id).isEmpty() ? 0 : 1;
    return count;
}

TEST(EmbeddedFontsTest, TheTwelveFontsRegisterOnceAndOnlyOnce)
{
    // Counted relative to the start, since other code in the process may have added fonts.
    const int before = RegisteredApplicationFonts();
    LoadPathForFonts();
    EXPECT_EQ(RegisteredApplicationFonts(), before + 12);
    const QStringList families = QFontDatabase().families();
    for (const char* family : {"League Spartan", "Bebas Neue", "Comfortaa", "Quicksand", "Quicksand Light",
                               "Lobster Two", "Leckerli One", "Cantarell"})
        EXPECT_TRUE(families.contains(QString::fromLatin1(family))) << family;

    LoadPathForFonts();
    EXPECT_EQ(RegisteredApplicationFonts(), before + 12);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
