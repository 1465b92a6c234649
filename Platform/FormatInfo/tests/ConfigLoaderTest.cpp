/*
 * Checks how configuration files are found, parsed and written back, using small parsers that
 * record what they are given. Files come either from embedded resources or from a temporary folder
 * that the fixture makes for each test. Stored preset data goes through QSettings, which the suite
 * redirects to a temporary folder before the first test. The tests cover the strict and lenient
 * error modes, the order of parser calls and the round trip from saving to reading.
 */
#include <FormatInfo/Config/BaseConfig.h>
#include <FormatInfo/Config/IParserConfigBase.h>
#include <FormatInfo/Config/IParserConfigGroup.h>
#include <FormatInfo/Config/PresetConfig.h>
#include <FormatInfo/Config/SimplePropertyConfig.h>
#include <FormatInfo/Serialization/ISerializer.h>
#include <FormatInfo/Serialization/ISerializerCollection.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <BaseRuntime/DataIO/DataOutputString.h>
#include <BaseRuntime/Exceptions/CoreException.h>
#include <BaseRuntime/Exceptions/JsonException.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/PropertySerializer.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace RudidUtil {
namespace Config {
namespace {

// Collects the "name" of every element of "items", which it requires, like the resource parsers do.
class ItemsParser : public IParserConfigBase
{
public:
    void Deserialize(const SP<const ISerializer>& config) override
    {
        // Counted before the check below, so a call that ends in an exception is still seen.
        ++calls;
        const SP<const ISerializerCollection> items = config->GetCollection(Settings::ConfigData::ITEMS);
        if (!items) {
            // The exception carries a parse error but no file name; the strict test expects the
            // file name to have been added by the time it catches it.
            BOOST_THROW_EXCEPTION(Core::JsonException() << Core::JsonException::TagParseError(
                                      "Not all required nodes are found in config"));
        }
        // A parser used twice reports just the names of the last file.
        names.clear();
        for (std::size_t i = 0; i < items->Count(); ++i)
            names.push_back(items->At(i)->ReadString(Settings::EffectInfo::KEY_NAME, ""));
    }
    // Writes the same layout that Deserialize reads, so that Fill and Parse can be tested as a
    // round trip.
    void Serialize(const SP<ISerializer>& config) const override
    {
        const SP<ISerializerCollection> items = config->CreateCollection(Settings::ConfigData::ITEMS);
        for (const std::string& name : names)
            items->AddElement()->WriteString(Settings::EffectInfo::KEY_NAME, name);
    }

    int calls = 0;
    std::vector<std::string> names;
};

// Records the calls a preset configuration makes, in order.
class RecordingGroupParser : public IParserConfigGroup
{
public:
    void Deserialize(const SP<const ISerializer>& /*config*/) override { calls.push_back("deserialize"); }
    void ParseGroup(const std::string& name, const SP<const ISerializerCollection>& items,
                    const SP<const ISerializer>& group) override
    {
        // A group without items arrives with a null collection and is logged as "none", which
        // keeps it apart from an empty one, logged as 0.
        calls.push_back("group " + name + " items " + (items ? std::to_string(items->Count()) : "none") +
                        " controller " + group->ReadString(Settings::ConfigData::CONTROLLER, "none"));
    }
    void ParseAdditionalInfo(const SP<const ISerializerCollection>& collection) override
    {
        std::string titles;
        // The null test is part of the loop condition, so a missing collection logs a bare
        // "editors".
        for (std::size_t i = 0; collection && i < collection->Count(); ++i) {
            const SP<const ISerializer> slider = collection->At(i)->GetChild("sliderSetting");
            titles += " " + slider->GetName() + "/" + slider->ReadString("title", "?");
        }
        calls.push_back("editors" + titles);
    }
    // Reads back the favourites that Serialize stores; without a "Favourites" entry the log line
    // is just "stored".
    void ParseAdditionalInfo(const SP<const ISerializer>& node) override
    {
        std::string favourites;
        const SP<const ISerializerCollection> list = node->GetCollection("Favourites");
        for (std::size_t i = 0; list && i < list->Count(); ++i)
            favourites += " " + list->At(i)->ReadString(Settings::EffectInfo::KEY_GROUP, "?") + "/" +
                          list->At(i)->ReadString("id", "?");
        calls.push_back("stored" + favourites);
    }
    // Uses the same keys as the ParseAdditionalInfo overload for a single node, since one reads
    // what the other wrote.
    void Serialize(const SP<ISerializer>& node) const override
    {
        const SP<ISerializerCollection> list = node->CreateCollection("Favourites");
        for (const auto& favourite : favouritesToStore) {
            const SP<ISerializer> element = list->AddElement();
            element->WriteString(Settings::EffectInfo::KEY_GROUP, favourite.first);
            element->WriteString("id", favourite.second);
        }
    }

    std::vector<std::string> calls;
    // Pairs of group name and preset id, written by Serialize and never filled by parsing.
    std::vector<std::pair<std::string, std::string>> favouritesToStore;
};

class ConfigLoaderTest : public ::testing::Test
{
protected:
    // Preferences go to a folder of their own for the whole run.
    static void SetUpTestSuite()
    {
        // The folder has to exist before its path is handed to QSettings below.
        s_settingsFolder = std::make_unique<QTemporaryDir>();
        QCoreApplication::setOrganizationName("ZelborTest");
        QCoreApplication::setApplicationName("FormatInfoTests");
        // Both formats are redirected, so the tests do not depend on which of them the code under
        // test uses.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, s_settingsFolder->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, s_settingsFolder->path());
    }
    // Deletes the folder at the end of the suite instead of leaving it to the destruction of
    // static objects.
    static void TearDownTestSuite() { s_settingsFolder.reset(); }

    // Returns the full path of the new file. The QFile is closed when it goes out of scope, so the
    // content is on disk before a parser opens it.
    std::string WriteFile(const QString& name, const QByteArray& text)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path.toStdString();
    }

    // The fixture is constructed anew for each test, so files of one test are not visible to
    // another.
    QTemporaryDir m_folder;
    static std::unique_ptr<QTemporaryDir> s_settingsFolder;
};

std::unique_ptr<QTemporaryDir> ConfigLoaderTest::s_settingsFolder;

TEST_F(ConfigLoaderTest, ReadsEmbeddedAndDiskFiles)
{
    const std::string onDisk =
        WriteFile("list.json", R"({"config": {"schemaVersion": 0, "items": [{"name": "disk"}]}})");
    struct Case
    {
        const char* label;
        std::string folder;
        std::string file;
        std::vector<std::string> names;
    };
    // The third case gives both a folder and a full path: the full path must win. The fourth names
    // the embedded file by its whole resource path, with the folder left empty.
    const Case cases[] = {
        {"embedded", "FormatInfoTests", "Items-utf8-rudid.json", {"first", "second"}},
        {"full path", "", onDisk, {"disk"}},
        {"full path with a folder", "FormatInfoTests", onDisk, {"disk"}},
        {"resource path", "", ":/FormatInfoTests/configs/Items-utf8-rudid.json", {"first", "second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ItemsParser parser;
        // With the strict flag set, a parse error would surface as an exception and not as a plain
        // false.
        EXPECT_TRUE(BaseConfig().Parse(parser, c.folder, c.file, true));
        EXPECT_EQ(parser.calls, 1);
        EXPECT_EQ(parser.names, c.names);
    }
    EXPECT_EQ(BaseConfig::ResourcePath("TirvaneUtil", "BebasNeue Bold.otf", "Fonts"),
              ":/TirvaneUtil/Fonts/BebasNeue Bold.otf");
}

// A missing file is an ordinary result, not an error: even a strict Parse returns false, and the
// parser is not called at all.
TEST_F(ConfigLoaderTest, MissingFileIsFalseWhateverTheFlag)
{
    for (bool strict : {true, false}) {
        ItemsParser parser;
        EXPECT_FALSE(BaseConfig().Parse(parser, "FormatInfoTests", "Missing.json", strict));
        EXPECT_FALSE(BaseConfig().Parse(parser, "", m_folder.filePath("missing.json").toStdString(), strict));
        EXPECT_EQ(parser.calls, 0);
    }
}

TEST_F(ConfigLoaderTest, ParseErrorsThrowWhenStrictAndAreFalseOtherwise)
{
    // Two kinds of failure: text that breaks off inside an array, and valid JSON that the parser
    // itself rejects for lack of "items".
    const std::string broken = WriteFile("broken.json", R"({"config": {"items": [)");
    const std::string withoutItems = WriteFile("empty.json", R"({"config": {"schemaVersion": 0}})");
    for (const std::string& path : {broken, withoutItems}) {
        SCOPED_TRACE(path);
        ItemsParser parser;
        try {
            BaseConfig().Parse(parser, "", path, true);
            ADD_FAILURE() << "Nothing thrown";
        } catch (const Core::JsonException& e) {
            // Has to be an ASSERT, because the next line dereferences the pointer.
            ASSERT_NE(boost::get_error_info<TagFilename>(e), nullptr);
            EXPECT_EQ(*boost::get_error_info<TagFilename>(e), path);
            // The parse error must still be attached after the file name has been added.
            EXPECT_NE(boost::get_error_info<Core::JsonException::TagParseError>(e), nullptr);
        }
        // The same file in lenient mode gives false instead of an exception.
        EXPECT_FALSE(BaseConfig().Parse(parser, "", path, false));
    }
}

TEST_F(ConfigLoaderTest, FillWritesWhatParseReadsBack)
{
    ItemsParser written;
    // The first name is UTF-8 outside ASCII, so the round trip also covers the text encoding.
    written.names = {"\xD0\xBE\xD0\xB4\xD0\xB8\xD0\xBD", "two", "three"};
    // Neither "new" nor "folder" exists yet, so Fill has to create both levels.
    const std::string path = m_folder.filePath("new/folder/UsersHotkeys.json").toStdString();
    BaseConfig::Fill(written, path);

    ItemsParser read;
    ASSERT_TRUE(BaseConfig().Parse(read, "", path, true));
    EXPECT_EQ(read.names, written.names);

    // The file is read with Qt's own JSON classes, so the layout is checked independently of
    // Parse.
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject config = QJsonDocument::fromJson(file.readAll()).object().value("config").toObject();
    // The default of -1 tells a missing schemaVersion apart from a stored 0.
    EXPECT_EQ(config.value("schemaVersion").toInt(-1), 0);

    // A folder that cannot be made: its parent is a file.
    const std::string blocked = WriteFile("plain-file", "x") + "/sub/config.json";
    EXPECT_THROW(BaseConfig::Fill(written, blocked), Core::CoreException);
}

TEST_F(ConfigLoaderTest, PresetConfigFeedsEditorsThenGroupsThenStoredData)
{
    // Stored data is kept per class name, so the same name must be used for saving and for reading
    // it again.
    const std::string className = "Zelbor::Tirvane::Test::PresetsWidget";
    RecordingGroupParser first;
    ASSERT_TRUE(PresetConfig(className).Parse(first, "FormatInfoTests", "Presets-utf8-rudid.json", true));
    // The complete call log in order. "deserialize" does not appear, so a group parser is fed
    // through its specific methods alone, and "stored" is empty because nothing has been saved
    // yet.
    const std::vector<std::string> expected = {
        "editors EFFECT_DENOISE/Luminance EFFECT_DENOISE/Colour",
        "group Main presets items 2 controller none",
        "group Without items items none controller textures",
        "stored",
    };
    EXPECT_EQ(first.calls, expected);

    first.favouritesToStore = {{"Main presets", "Soft"}, {"User presets", "Mine"}};
    // Saves through the parser's Serialize, which takes its data from favouritesToStore.
    ASSERT_TRUE(PresetConfig::SavePresetsInfo(className, first));

    RecordingGroupParser second;
    ASSERT_TRUE(PresetConfig(className).Parse(second, "FormatInfoTests", "Presets-utf8-rudid.json", true));
    // Checked with ASSERT so that back() is not called on an empty log.
    ASSERT_EQ(second.calls.size(), 4u);
    EXPECT_EQ(second.calls.back(), "stored Main presets/Soft User presets/Mine");

    // Another class name reads the same preset file but must not see the favourites saved above.
    RecordingGroupParser other;
    ASSERT_TRUE(
        PresetConfig("Other::Widget").Parse(other, "FormatInfoTests", "Presets-utf8-rudid.json", true));
    EXPECT_EQ(other.calls.back(), "stored");

    // A plain parser is read as BaseConfig reads it.
    ItemsParser plain;
    EXPECT_TRUE(PresetConfig(className).Parse(plain, "FormatInfoTests", "Items-utf8-rudid.json", true));
    EXPECT_EQ(plain.names, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ConfigLoaderTest, SimplePropertyConfigVisitsPropertiesInOrder)
{
    // The file is produced by the property serializer, so the names reach the parser in the order
    // they were added here.
    Core::Property tags("AutoTag");
    for (const char* name : {"person", "dog", "beach", "cat"})
        tags.Add(Core::Property(name));
    Core::DataOutputString text;
    Core::PropertySerializer::Serialize(tags, text, true);
    const std::string path = WriteFile("AutoTag.json", QByteArray::fromStdString(text.GetString()));

    std::vector<std::string> all;
    SimplePropertyConfig(path).Parse([&](const Core::Property& tag) {
        all.push_back(tag.GetName());
        // Returning false asks for the next property, so the whole list is visited.
        return false;
    });
    EXPECT_EQ(all, (std::vector<std::string>{"person", "dog", "beach", "cat"}));

    std::vector<std::string> untilBeach;
    SimplePropertyConfig(path).Parse([&](const Core::Property& tag) {
        untilBeach.push_back(tag.GetName());
        // Returning true ends the visit after the current property: "beach" is still recorded,
        // "cat" is not reached.
        return tag.GetName() == "beach";
    });
    EXPECT_EQ(untilBeach, (std::vector<std::string>{"person", "dog", "beach"}));

    const auto ignore = [](const Core::Property&) { return false; };
    // Unlike BaseConfig, this class throws when the file is missing. A file that is valid JSON but
    // not a serialized property gives the more specific JsonException.
    EXPECT_THROW(SimplePropertyConfig(m_folder.filePath("none.json").toStdString()).Parse(ignore),
                 Core::CoreException);
    EXPECT_THROW(SimplePropertyConfig(WriteFile("bad.json", R"({"config": {}})")).Parse(ignore),
                 Core::JsonException);
}

}  // namespace
}  // namespace Config
}  // namespace RudidUtil
}  // namespace Zelbor
