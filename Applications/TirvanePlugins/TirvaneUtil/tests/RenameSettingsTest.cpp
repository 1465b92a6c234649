/*
 * Checks how a RenameSettings object turns a path and a time into a new path. Generate makes the
 * inserted piece from the mode (text, number or date), and the call operator places it before,
 * after or instead of the base name, keeping folder and extension. Both draw on one running
 * number, so in Number mode the order of calls matters until Reset or SetNumber.
 */
#include <TirvaneUtil/Utils/RenameSettings.h>

#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// Month, day and time parts have one digit each, so the expected names also show the padding with
// zeros.
const QDateTime TIME(QDate(2021, 3, 4), QTime(5, 6, 7));

// Gives the message of a logic_error, or a fixed text if nothing was thrown, so a missing throw
// fails as a readable string comparison. Other exception types pass through to the test framework.
std::string LogicErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "nothing thrown";
}

TEST(RenameSettingsTest, NumbersCountOnWithTheirWidthAndStartAgainAfterReset)
{
    RenameSettings settings(QStringLiteral("text"), QStringLiteral("001"));
    settings.SetMode(RenameSettingsMode::Number);
    settings.SetWhere(RenameSettings::After);
    // Mutable here means that the same input gives another result on the next call; the text and
    // date modes below are not.
    EXPECT_TRUE(settings.IsMutable());
    EXPECT_EQ(settings(QStringLiteral("/a/rudid.jpg"), TIME), QStringLiteral("/a/rudid_001.jpg"));
    EXPECT_EQ(settings(QStringLiteral("/a/rudid.jpg"), TIME), QStringLiteral("/a/rudid_002.jpg"));
    settings.Reset();
    EXPECT_EQ(settings(QStringLiteral("/a/rudid.jpg"), TIME), QStringLiteral("/a/rudid_001.jpg"));

    // Wider numbers are not cut; a number text that is no number starts at 0 with its length.
    settings.SetNumber(QStringLiteral("7"));
    for (int i = 0; i < 9; ++i)
        settings.Generate(TIME);
    // The nine calls before hand out 7 to 15, so the tenth gives 16, wider than the one digit of
    // the start text.
    EXPECT_EQ(settings.Generate(TIME), QStringLiteral("16"));
    settings.SetNumber(QStringLiteral("ab"));
    EXPECT_EQ(settings.Generate(TIME), QStringLiteral("00"));
}

TEST(RenameSettingsTest, ModesAndPlacesGiveTheNewPath)
{
    struct Case
    {
        RenameSettingsMode mode;
        RenameSettings::Where where;
        QString path;
        QString expected;
    };
    // Only the last dot begins the extension: archive.tar.gz keeps .gz, and Replace drops all of
    // old.name. A path without an extension gets none.
    const std::vector<Case> cases = {
        {RenameSettingsMode::Text, RenameSettings::Before, QStringLiteral("/a/b/photo.png"),
         QStringLiteral("/a/b/trip_photo.png")},
        {RenameSettingsMode::Date, RenameSettings::Before, QStringLiteral("photo.jpg"),
         QStringLiteral("2021_03_04_photo.jpg")},
        {RenameSettingsMode::DateTime, RenameSettings::After, QStringLiteral("/x/photo"),
         QStringLiteral("/x/photo_2021_03_04-05_06_07")},
        {RenameSettingsMode::Text, RenameSettings::Replace, QStringLiteral("/x/old.name.tif"),
         QStringLiteral("/x/trip.tif")},
        {RenameSettingsMode::Text, RenameSettings::After, QStringLiteral("/x/archive.tar.gz"),
         QStringLiteral("/x/archive.tar_trip.gz")},
    };
    for (const Case& c : cases) {
        RenameSettings settings(QStringLiteral("trip"), QStringLiteral("1"));
        settings.SetMode(c.mode);
        settings.SetWhere(c.where);
        EXPECT_FALSE(settings.IsMutable());
        EXPECT_EQ(settings(c.path, TIME), c.expected) << c.path.toStdString();
    }
}

TEST(RenameSettingsTest, UnknownModeOrPlaceThrows)
{
    RenameSettings settings(QStringLiteral("t"), QStringLiteral("1"));
    // The setters accept a value outside the enum; the throw comes only when the value is used.
    settings.SetMode(static_cast<RenameSettingsMode>(9));
    EXPECT_EQ(LogicErrorOf([&] { settings.Generate(TIME); }), "Unknown rename mode");
    settings.SetMode(RenameSettingsMode::Number);
    settings.SetWhere(static_cast<RenameSettings::Where>(9));
    EXPECT_EQ(LogicErrorOf([&] { settings(QStringLiteral("/a/b.jpg"), TIME); }), "Unknown where type");
    // The number was handed out before the place was found wrong.
    EXPECT_EQ(settings.Generate(TIME), QStringLiteral("2"));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
