/*
 * Checks how MenuParser fills a QMenu from a named JSON configuration, and how it retitles,
 * rejects or hides that menu. Constructing the parser already builds the entries; Deserialize can
 * then feed it further JSON for the same menu, and UpdateMenuHeaders looks up the titles again.
 * The tests read the menu back into plain Entry values through EntriesOf and compare these with a
 * list, so order, titles, links and ids are checked together. Failures are recognised by the parse
 * text attached to the JsonException.
 */
#include <TirvaneUtil/Utils/MenuParser.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <BaseRuntime/Exceptions/JsonException.h>

#include <Testing/CatchAs.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// What a test compares of one menu entry. Three empty strings stand for a separator, but an action
// without text, link and id reads the same.
struct Entry
{
    std::string title;  // empty for a separator
    std::string link;
    std::string id;
};

// Eleven topics and two separators, at indexes 4 and 9. Other tests address entries by index, so
// inserting one shifts them. The space that ends "Fix the Horizon Level " is part of the expected
// title.
const std::vector<Entry> SHIPPED = {
    {"Remove Skin Blemishes", "REMOVE_SKIN_BLEMISHES_URL_menu", "actionRemove_Skin_Blemishes_help"},
    {"Remove Objects", "REMOVE_OBJECTS_URL_menu", "actionRemove_Objects_help"},
    {"Remove a Timestamp", "REMOVE_TIMESTAMP_URL_menu", "actionRemove_Timestamp_help"},
    {"Replace the Background", "REPLACE_BG_URL_menu", "actionReplace_Background_help"},
    {},
    {"Enhance an Image", "ENHANCE_IMAGE_URL_menu", "actionEnhance_Image_help"},
    {"Add Text and Watermarks", "ADD_TEXT_AND_WATERMARKS_URL_menu", "actionAdd_Text_and_Watermarks_help"},
    {"Fix the Horizon Level ", "FIX_HORIZONT_URL_menu", "actionFix_the_Horizon_Level_help"},
    {"Crop Photos", "CROP_URL_menu", "actionCrop_help"},
    {},
    {"Resize Photos", "RESIZE_URL_menu", "actionResize_help"},
    {"Reduce File Size", "REDUCE_FULL_SIZE_URL_menu", "actionReduce_File_Size_help"},
    {"Change Image Format", "CHANGE_IMAGE_FORMAT_URL_menu", "actionChange_Image_Format_help"},
};

std::vector<Entry> EntriesOf(const QMenu& menu)
{
    std::vector<Entry> entries;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            entries.push_back(Entry());
            continue;
        }
        // The link is held in the dynamic property "linkTag" and the id in the object name; an
        // action lacking either yields an empty string here.
        entries.push_back({action->text().toStdString(), action->property("linkTag").toString().toStdString(),
                           action->objectName().toStdString()});
    }
    return entries;
}

// Has to stay in Entry's namespace, where the comparison of two vectors finds it by
// argument-dependent lookup.
bool operator==(const Entry& a, const Entry& b)
{
    return a.title == b.title && a.link == b.link && a.id == b.id;
}

// GoogleTest finds this by the same lookup and prints readable entries on a mismatch instead of
// raw bytes.
void PrintTo(const Entry& entry, std::ostream* out)
{
    *out << "{" << entry.title << ", " << entry.link << ", " << entry.id << "}";
}

// German titles for two of the topics.
class GermanTitles : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (std::string(context) != "Zelbor::Tirvane::MenuParser")
            return QString();
        if (std::string(source) == "Crop Photos")
            return QStringLiteral("Fotos zuschneiden");
        if (std::string(source) == "Resize Photos")
            return QStringLiteral("Fotogröße ändern");
        // The null string leaves the other topics with their source titles.
        return QString();
    }
    bool isEmpty() const override { return false; }
};

std::string ParseErrorOf(const Core::JsonException& e)
{
    // The pointer is null when no parse text was attached; the caller then gets an empty string,
    // which fails the comparison instead of crashing.
    const std::string* text = boost::get_error_info<Core::JsonException::TagParseError>(e);
    return text ? *text : std::string();
}

TEST(HelpMenuTest, TheShippedTopicsInTheirOrderWithTheirLinks)
{
    QMenu parent;
    QMenu* menu = parent.addMenu(QStringLiteral("FAQ"));
    const MenuParser parser(menu, "Tirvane", nullptr);
    EXPECT_EQ(EntriesOf(*menu), SHIPPED);
    int actions = 0;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        ++actions;
        EXPECT_EQ(action->toolTip(), action->text());
        // No translator is installed here, so the stored source title and the shown text are the
        // same.
        EXPECT_EQ(action->property("titleNotTranslated").toString(), action->text());
    }
    EXPECT_EQ(actions, 11);
    EXPECT_TRUE(menu->menuAction()->isVisible());
}

TEST(HelpMenuTest, TitlesFollowTheLanguageAndLinksStay)
{
    QMenu menu;
    MenuParser parser(&menu, "Tirvane", nullptr);
    GermanTitles german;
    QCoreApplication::installTranslator(&german);
    parser.UpdateMenuHeaders();
    // Removed before the checks: the German titles are already stored in the actions and stay
    // there until the next UpdateMenuHeaders.
    QCoreApplication::removeTranslator(&german);

    std::vector<Entry> expected = SHIPPED;
    // Index 8 is "Crop Photos" and index 10 is "Resize Photos", with the separator at 9 between
    // them. Only the titles change, so links and ids are compared unchanged.
    expected[8].title = "Fotos zuschneiden";
    expected[10].title = "Fotogröße ändern";
    EXPECT_EQ(EntriesOf(menu), expected);
    EXPECT_EQ(menu.actions()[8]->iconText(), QStringLiteral("Fotos zuschneiden"));

    parser.UpdateMenuHeaders();
    EXPECT_EQ(EntriesOf(menu), SHIPPED);
}

TEST(HelpMenuTest, AConfigurationWithoutActionsThrows)
{
    QMenu menu;
    // The constructor itself throws, so no parser exists afterwards, and the menu must have been
    // left empty.
    const auto e =
        Testing::CatchAs<Core::JsonException>([&] { MenuParser(&menu, "HelpMenuBroken", nullptr); });
    EXPECT_EQ(ParseErrorOf(e), "Not all required nodes are found in config");
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST(HelpMenuTest, EntriesAreSeparatorsOrActionsWithANameAndALink)
{
    QMenu menu;
    MenuParser parser(&menu, "Tirvane", nullptr);
    // Drops the topics the constructor added, so that only entries from the JSON below are
    // compared.
    menu.clear();
    const auto parse = [&parser](const std::string& json) {
        parser.Deserialize(RudidUtil::SerializerString::Create(json));
    };

    // A "separator" key excuses a missing name and url even when it is false, so entry 1 gives an
    // empty entry and no error. Entry 2 shows that the id is optional.
    parse(R"({"actions": {"0": {"name": "separator", "separator": true},
                          "1": {"separator": false},
                          "2": {"name": "No id", "url": "NO_ID_URL_menu"}}})");
    EXPECT_EQ(EntriesOf(menu), (std::vector<Entry>{{}, {"", "", ""}, {"No id", "NO_ID_URL_menu", ""}}));

    // An incomplete action ends the parse; what was built stays.
    menu.clear();
    const auto e = Testing::CatchAs<Core::JsonException>([&] {
        parse(R"({"actions": {"0": {"name": "First", "url": "FIRST_URL_menu"}, "1": {"name": "No link"}}})");
    });
    EXPECT_EQ(ParseErrorOf(e), "Not all required nodes are found in current menu action");
    EXPECT_EQ(EntriesOf(menu), (std::vector<Entry>{{"First", "FIRST_URL_menu", ""}}));
}

TEST(HelpMenuTest, AMenuWithoutTopicsIsHidden)
{
    QMenu parent;
    QMenu* menu = parent.addMenu(QStringLiteral("FAQ"));
    MenuParser parser(menu, "Tirvane", nullptr);
    menu->clear();
    // An empty "actions" list is valid, unlike a missing one, which throws. The submenu shows in
    // its parent through menuAction, so that is what gets hidden.
    parser.Deserialize(RudidUtil::SerializerString::Create(R"({"actions": []})"));
    EXPECT_FALSE(menu->menuAction()->isVisible());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
