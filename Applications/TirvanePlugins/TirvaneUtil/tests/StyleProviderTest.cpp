/*
 * Checks the option tables that OptionsForConfig returns for a configuration name, and the Option
 * lookup that takes only an option's name. One parameterised suite turns each listed row into its
 * own test, which fetches the table afresh and compares a single option. The plain tests then
 * compare whole tables by size and content. The Glimmora table is the yardstick throughout: names
 * without a table of their own get it, and Option is expected to answer from it.
 */
#include <TirvaneUtil/Utils/StyleProvider.h>

#include <gtest/gtest.h>

#include <QPoint>
#include <QString>

#include <ostream>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace StyleProvider {
namespace {

// Gives an invalid QVariant for a missing key, so a key stored with an invalid value looks the
// same as one that is absent.
QVariant Find(const Options& options, const std::string& name)
{
    const auto found = options.find(name);
    return found != options.end() ? found->second : QVariant();
}

// One expected option of one configuration; an invalid value means the option is absent.
struct Row
{
    const char* config;
    // Points at the key constant, so the string is read only when a test or PrintTo dereferences
    // it.
    const std::string* name;
    QVariant value;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the configuration and key
// instead of the raw bytes of the row.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.config << " " << *row.name;
}

class StyleProviderRowTest : public ::testing::TestWithParam<Row>
{
};

TEST_P(StyleProviderRowTest, HasTheValueOfItsConfiguration)
{
    const Row& row = GetParam();
    const QVariant value = Find(OptionsForConfig(row.config), *row.name);
    if (!row.value.isValid()) {
        EXPECT_FALSE(value.isValid());
        return;
    }
    // The type is compared on its own because QVariant's == can convert: a stored false would
    // equal the 0 expected for Custom's MenuOrientation.
    EXPECT_EQ(value.userType(), row.value.userType());
    EXPECT_EQ(value, row.value);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, StyleProviderRowTest,
    ::testing::Values(
        Row{"Glimmora", &ToolsSelectorReservedSpace, 780}, Row{"Glimmora", &MenuOffset, QPoint(-10, 15)},
        Row{"Glimmora", &HandModeHotkey, 32}, Row{"Glimmora", &FileInfoGridColorLine, QString("#344D6D")},
        Row{"Glimmora", &FillSlider, true}, Row{"Glimmora", &WidthLeftContainer, QVariant()},
        Row{"Snapwell", &ToolsSelectorButtonHeight, 66}, Row{"Snapwell", &FillSlider, false},
        Row{"Snapwell", &CopyPasteOutlinePolicyAbsolute, true}, Row{"Snapwell", &HandModeHotkey, QVariant()},
        Row{"Snapwell", &DemoModeIsActive, QVariant()}, Row{"Snapwell", &NPSDialogIsActive, QVariant()},
        Row{"Snapwell", &MenuOrientation, QVariant()}, Row{"Snapwell", &MenuOffset, QVariant()},
        Row{"Snapwell", &ToolsSelectorMaxCenterElements, QVariant()},
        Row{"Snapwell", &ToolsSelectorReservedSpace, QVariant()}, Row{"Custom", &MenuOrientation, 0},
        Row{"Custom", &MenuOffset, QPoint(-220, 15)}, Row{"Custom", &HandModeHotkey, 32},
        Row{"GlimmoraFree", &DemoModeIsActive, false}, Row{"GlimmoraFree", &NPSDialogIsActive, false},
        Row{"GlimmoraFree", &StatisticsProductName, QString("Zelbor Glimmora Free")},
        Row{"GlimmoraFree", &AboutProductName, QString("About Zelbor Glimmora Free")},
        Row{"GlimmoraFree", &ToolsSelectorReservedSpace, 780}, Row{"Lensory", &WidthLeftContainer, 94},
        Row{"Lensory", &MenuOffset, QPoint(-10, 15)}, Row{"Unknown", &MenuOrientation, 1},
        Row{"glimmora", &HandModeHotkey, 32}));

// How many rows each table has, and how many of them are the edition's own.
TEST(StyleProviderTest, EveryEditionHasItsRowsOverTheMainTable)
{
    const Options main = OptionsForConfig("Glimmora");
    EXPECT_EQ(main.size(), 27u);
    EXPECT_EQ(OptionsForConfig("Snapwell").size(), 15u);

    struct Case
    {
        const char* config;
        std::size_t own;
    };
    for (const Case& c : {Case{"Lensory", 2}, Case{"Custom", 2}, Case{"GlimmoraFree", 4}}) {
        SCOPED_TRACE(c.config);
        const Options options = OptionsForConfig(c.config);
        std::size_t own = 0;
        for (const auto& entry : options) {
            const auto inMain = main.find(entry.first);
            // Counts both added keys and changed values. Custom reaches 2 by changing
            // MenuOrientation from 1 to 0 and MenuOffset from (-10, 15) to (-220, 15).
            if (inMain == main.end() || inMain->second != entry.second)
                ++own;
        }
        EXPECT_EQ(own, c.own);
        // Lensory's two own rows are new keys, giving 27 + 2 = 29 entries; the other two only
        // replace values, so their size stays 27.
        EXPECT_EQ(options.size(), main.size() + (std::string(c.config) == "Lensory" ? 2u : 0u));
    }

    // A configuration asked for twice gets the same table.
    EXPECT_EQ(OptionsForConfig("Custom"), OptionsForConfig("Custom"));
    EXPECT_EQ(OptionsForConfig("No such product"), main);
}

TEST(StyleProviderTest, TheRightContainerOfLensoryIsPresentWithoutAValue)
{
    const Options options = OptionsForConfig("Lensory");
    // Presence has to be shown by the count, since isNull is also true for a default QVariant; the
    // assertion also keeps at() from throwing.
    ASSERT_EQ(options.count("WightRightContainer"), 1u);
    EXPECT_TRUE(options.at("WightRightContainer").isNull());
    EXPECT_EQ(options.count("WightLeftContainer"), 1u);
    // The keys are spelled "Wight" while the constants' identifiers say "Width", so look options
    // up through the constants.
    EXPECT_EQ(WidthLeftContainer, "WightLeftContainer");
    EXPECT_EQ(WidthRightContainer, "WightRightContainer");
}

TEST(StyleProviderTest, TheRunningProductIsTheMainOne)
{
    EXPECT_EQ(Option(ToolsSelectorReservedSpace).toInt(), 780);
    EXPECT_EQ(Option(MenuOffset).toPoint(), QPoint(-10, 15));
    EXPECT_EQ(Option(HandModeHotkey).toInt(), 32);

    // The identifier of the left container's constant is no key; neither is a name in another case.
    for (const char* absent : {"WidthLeftContainer", "handModeHotkey", ""}) {
        SCOPED_TRACE(absent);
        const QVariant value = Option(absent);
        // An invalid QVariant converts to false, 0, a null point and an empty string. After
        // conversion a caller can't tell a missing option from a stored 0 or false.
        EXPECT_FALSE(value.isValid());
        EXPECT_FALSE(value.toBool());
        EXPECT_EQ(value.toInt(), 0);
        EXPECT_EQ(value.toPoint(), QPoint());
        EXPECT_TRUE(value.toString().isEmpty());
    }
}

}  // namespace
}  // namespace StyleProvider
}  // namespace Tirvane
}  // namespace Zelbor
