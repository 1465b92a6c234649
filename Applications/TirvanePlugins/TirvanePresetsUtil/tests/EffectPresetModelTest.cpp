/*
 * Checks how an effect preset model is filled, read, edited, stored and tied to a document. The
 * Load helper writes a configuration to a temporary file and parses it into a new model, which
 * also picks up what QSettings holds for the test tool. Tests therefore put stored data in place
 * first, and load a second model to see what a save kept. Presets are reached through roles on
 * two-level indexes, group then preset. The fixture clears the stored key around each test,
 * because QSettings outlives the models and the process.
 */
#include "PresetDocumentSupport.h"

#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>
#include <TirvanePresetsUtil/EffectPresets/IObjectsConnectorID.h>
#include <TirvanePresetsUtil/EffectPresets/TuneSettingType.h>

#include <FormatInfo/Config/PresetConfig.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/exception/get_error_info.hpp>

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

using namespace Testing;
using Model = EffectPresetModel;

// Names the tool in QSettings as well as in the models. It must differ from the name of a real
// tool, because the fixture deletes what is stored under it.
const std::string TOOL = "PresetsModelTestTool";

// Takes the whole JSON array of groups, brackets included, and closes the two objects opened here.
// The one slider editor runs from 0 to 10 over a Threshold of 0 to 1, so slider values in the
// tests are on the 0 to 10 scale.
std::string Config(const std::string& groups)
{
    return R"({"config": {"schemaVersion": 0,
        "settingsEditors": [{"sliderSetting": {"name": "EFFECT_SEPIA", "data": {"title": "Tone", "begin": 0,
            "end": 10, "variables": [{"setting": "Threshold", "begin": 0, "end": 1}]}}}],
        "groups": )" +
           groups + "}}";
}

// A and B become rows 0 and 1 of group 0. The text has to end in the array's closing bracket,
// since StoredDataForms cuts off the last character to append a second group.
const std::string MAIN_GROUP = R"([{"name": "Main presets", "intensity": {"type": 1}, "items": [)" +
                               PresetRecord("A") + ", " + PresetRecord("B") + "]}]";

// Has to equal the key that loading and SavePresetsInfo use, or the cleanup would miss the stored
// data.
QString StoreKey(const std::string& tool)
{
    return QString::fromStdString(tool) + "/PresetsInfo";
}

class EffectPresetModelTest : public ::testing::Test
{
protected:
    // Clearing beforehand matters after a run that was aborted before TearDown, whose presets
    // would otherwise show up in the user group.
    void SetUp() override { QSettings().remove(StoreKey(TOOL)); }
    void TearDown() override { QSettings().remove(StoreKey(TOOL)); }

    // A model of the tool loaded from a configuration text and what is stored for the tool.
    std::unique_ptr<Model> Load(const std::string& groups = MAIN_GROUP)
    {
        auto model = std::make_unique<Model>(std::make_shared<TestFactory>(), TOOL);
        const QString path = m_folder.filePath("presets.json");
        QFile file(path);
        // Truncate matters for tests that load more than once, as they rewrite the same path.
        // EXPECT is used because a fatal gtest ASSERT needs a function returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(Config(groups)));
        file.close();
        RudidUtil::Config::PresetConfig config(TOOL);
        EXPECT_TRUE(config.Parse(*model, std::string(), path.toStdString(), true));
        return model;
    }

    // Rows count from 0 in the configuration's order, and the user group follows the configured
    // ones: it is group 1 after MAIN_GROUP alone and group 2 when a second group is added.
    static QModelIndex Preset(const Model& model, int group, int row)
    {
        return model.index(row, 0, model.index(group, 0));
    }

    QTemporaryDir m_folder;
};

TEST_F(EffectPresetModelTest, GroupsAndRoles)
{
    const std::unique_ptr<Model> model = Load();
    // One group comes from the configuration and the other is the user group, present even with
    // nothing stored. For a group, IdRole tells whether it is the user group instead of giving an
    // id.
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 0), Model::NameRole).toString(), "Main presets");
    EXPECT_EQ(model->data(model->index(0, 0), Model::IdRole).toBool(), false);
    EXPECT_EQ(model->data(model->index(1, 0), Model::NameRole).toString(), "User presets");
    EXPECT_EQ(model->data(model->index(1, 0), Model::IdRole).toBool(), true);
    EXPECT_FALSE(model->data(model->index(0, 0), Model::AppliedRole).isValid());
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 2);
    EXPECT_EQ(model->rowCount(model->index(1, 0)), 0);

    const QModelIndex a = Preset(*model, 0, 0);
    EXPECT_TRUE(model->IsSingleElement(a));
    EXPECT_EQ(model->parent(a), model->index(0, 0));
    // The starting intensity of 255 lies outside the 1 to 100 given as minimum and maximum, so
    // code that shows a fresh preset cannot assume that the value is within them.
    const std::vector<std::pair<int, QVariant>> roles = {
        {Model::NameRole, QString("A")}, {Model::IdRole, QString("A")}, {Model::AppliedRole, false},
        {Model::IntensityRole, 255},     {Model::IntensityMinRole, 1},  {Model::IntensityMaxRole, 100},
        {Model::EditableRole, false},    {Model::FavouriteRole, false}, {Model::PopularRole, false},
        {Model::DownloadableRole, false}};
    for (const auto& role : roles)
        EXPECT_EQ(model->data(a, role.first), role.second) << role.first;
    EXPECT_EQ(model->data(a, Model::IntensityTypeRole).value<IntensitySettingType>(),
              IntensitySettingType::Blending);
    EXPECT_EQ(model->data(a, Model::SettingsRole).value<SliderSetting::List>().size(), 1u);
    EXPECT_EQ(model->data(a, Model::SettingsDefaultRole).value<SliderSetting::List>()[0].Value(), 2);
    EXPECT_TRUE(model->data(a, Model::ImageRole).value<QImage>().isNull()) << "no document";
    // Tuning and adding are started by writing their roles, so reading those roles gives an
    // invalid QVariant.
    for (const int role :
         {int(Model::SaveRole), int(Model::TuneRole), int(Model::AddUserPresetRole), 273, 276, 0})
        EXPECT_FALSE(model->data(a, role).isValid()) << role;

    // Both calls return false, yet the preset takes the new name while the group keeps its old
    // one. The return value cannot tell the cases apart, so the name is read back.
    EXPECT_FALSE(model->setData(a, QString("Renamed"), Model::NameRole));
    EXPECT_EQ(model->data(a, Model::NameRole).toString(), "Renamed");
    EXPECT_FALSE(model->setData(model->index(0, 0), QString("X"), Model::NameRole));
    EXPECT_EQ(model->data(model->index(0, 0), Model::NameRole).toString(), "Main presets");
}

TEST_F(EffectPresetModelTest, Channels)
{
    EXPECT_EQ(IObjectsConnectorID::ACTIVATE_PRESET, "EFFECTPRESET_ACTIVATE_PRESET");
    EXPECT_EQ(IObjectsConnectorID::SETTINGS_ENABLE, "EFFECTPRESET_WIDGET_SETTINGS_ENABLE");
    EXPECT_EQ(IObjectsConnectorID::PRESET_CHANGED, "EFFECTPRESET_WIDGET_PRESET_CHANGED");
}

// User presets and favourites are stored and come back in the next run.
TEST_F(EffectPresetModelTest, UserPresetsAndFavouritesSurviveARestart)
{
    {
        // This model is destroyed at the end of the inner block, so the user presets can reach the
        // next one through the settings alone.
        const std::unique_ptr<Model> model = Load();
        const QModelIndex a = Preset(*model, 0, 0);
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        model->setData(a, QString("Mine"), Model::AddUserPresetRole);
        model->setData(Preset(*model, 0, 1), QString("Also mine"), Model::AddUserPresetRole);
        EXPECT_EQ(inserted.count(), 2);
        // Has to be fatal, because last() on an empty spy is not allowed.
        ASSERT_GE(changed.count(), 1);
        EXPECT_EQ(changed.last().at(2).value<QVector<int>>(), QVector<int>{Model::AddUserPresetRole});
        EXPECT_EQ(model->GetUserPresetNames(), QStringList({"Mine", "Also mine"}));
        model->setData(Preset(*model, 0, 1), true, Model::FavouriteRole);
        EXPECT_TRUE(RudidUtil::Config::PresetConfig::SavePresetsInfo(TOOL, *model));
    }
    const std::unique_ptr<Model> model = Load();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->GetUserPresetNames(), QStringList({"Mine", "Also mine"}));
    EXPECT_TRUE(model->data(Preset(*model, 1, 0), Model::EditableRole).toBool());
    EXPECT_TRUE(model->data(Preset(*model, 0, 1), Model::FavouriteRole).toBool());
    EXPECT_FALSE(model->data(Preset(*model, 0, 0), Model::FavouriteRole).toBool());
}

// Stores user data written by write for the tool.
void Store(const std::function<void(const SP<RudidUtil::SerializerString>&)>& write)
{
    // Writes straight to the settings, past SavePresetsInfo, so that a test can store broken forms
    // too. It must run before Load, which reads the key.
    const SP<RudidUtil::SerializerString> writer = RudidUtil::SerializerString::Create();
    write(writer);
    QSettings().setValue(StoreKey(TOOL), QString::fromStdString(writer->ToString()));
}

// Stored user data that holds its "items" itself reads alike; a favourite marks only the preset of that
// id in the group of that name; records that cannot be read are skipped.
TEST_F(EffectPresetModelTest, StoredDataForms)
{
    Store([](const SP<RudidUtil::SerializerString>& writer) {
        const SP<RudidUtil::ISerializerCollection> items = writer->CreateCollection("items");
        ReadController(PresetRecord("Mine", R"("id": "m-1", )"), R"({"type": 1})")
            ->Serialize(items->AddElement());
        items->AddElement()->WriteString("name", "Broken");  // no effects: fine, an empty preset
        // EFFECT_NOPE is not a known effect, so this record is dropped while its neighbours stay:
        // the expected names go from "Broken" to "Bad blend".
        const SP<RudidUtil::ISerializer> bad = items->AddElement();
        bad->WriteString("name", "Unknown effect");
        bad->CreateCollection("keyEffectsCollection")
            ->AddElement()
            ->CreateChild("keyEffectItem")
            ->WriteString("name", "EFFECT_NOPE");
        const SP<RudidUtil::ISerializer> badIntensity = items->AddElement();
        ReadController(PresetRecord("Bad blend"), R"({"type": 1})")->Serialize(badIntensity);
        badIntensity->CreateChild("intensity")->WriteInt("type", 1);
        const SP<RudidUtil::ISerializerCollection> favourites = writer->CreateCollection("Favourites");
        const SP<RudidUtil::ISerializer> favourite = favourites->AddElement();
        // The id alone would be ambiguous, since both configured groups hold a preset A. Group
        // name and id together pick row 0 of group 1.
        favourite->WriteString(RudidUtil::Settings::EffectInfo::KEY_GROUP, "Second");
        favourite->WriteString("id", "A");
        const SP<RudidUtil::ISerializer> nowhere = favourites->AddElement();
        nowhere->WriteString(RudidUtil::Settings::EffectInfo::KEY_GROUP, "Nowhere");
        nowhere->WriteString("id", "A");
    });
    const std::string second =
        R"({"name": "Second", "intensity": {"type": 1}, "items": [)" + PresetRecord("A") + "]}";
    // Dropping the final bracket of MAIN_GROUP reopens its array, so the second group can be added
    // before the array is closed again.
    const std::unique_ptr<Model> model =
        Load(MAIN_GROUP.substr(0, MAIN_GROUP.size() - 1) + ", " + second + "]");
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->GetUserPresetNames(), QStringList({"Mine", "Broken", "Bad blend"}));
    EXPECT_FALSE(model->data(Preset(*model, 0, 0), Model::FavouriteRole).toBool());
    EXPECT_TRUE(model->data(Preset(*model, 1, 0), Model::FavouriteRole).toBool());
}

// Stored user data is outside input: whatever it holds, loading goes on; records that cannot be read are
// left out.
TEST_F(EffectPresetModelTest, StoredDataThatCannotBeRead)
{
    const std::string sepia =
        R"("keyEffectsCollection": [{"keyEffectItem": {"name": "EFFECT_SEPIA", "data": {"Threshold": 0.2}}}])";
    // Pairs a stored text with the user preset names that must remain. Text that is no JSON, is
    // cut short or holds the wrong kinds leaves none. Items keyed by number read like an array: 7
    // and [] become presets with empty names, and the number 3 becomes the name "3". "Huge" is
    // dropped because its begin of 1e300 cannot be a blend end, but "Far" stays, since only its
    // value is extreme. "Bad parameter" stays too, although its Threshold is text.
    const std::vector<std::pair<std::string, QStringList>> cases = {
        {"not json at all", {}},
        {R"({"UserPresets": {"items": [{"name": "Cut)", {}},
        {R"({"UserPresets": "text", "Favourites": 5})", {}},
        {R"({"items": {"0": 7, "1": [], "2": {"name": 3}}})", {"", "", "3"}},
        {R"({"items": [{"name": "Huge", )" + sepia +
             R"(, "intensity": {"type": 1, "blendSetting": {"value": 1e300, "begin": 1e300}}}]})",
         {}},
        {R"({"items": [{"name": "Far", )" + sepia +
             R"(, "intensity": {"type": 1, "blendSetting": {"value": -2147483648}}}]})",
         {"Far"}},
        {R"({"items": [{"name": "Wide", )" + sepia +
             R"(, "intensity": {"type": 2, "sliderSetting": {"name": "EFFECT_SEPIA", "data": {"begin": -2147483648, "end": 2147483647, "variables": [{"setting": "Threshold", "begin": 0, "end": 1}]}}}}]})",
         {"Wide"}},
        {R"({"items": [{"name": "No variables", )" + sepia +
             R"(, "intensity": {"type": 2, "sliderSetting": {"name": "EFFECT_SEPIA", "data": {"begin": 0, "end": 9, "variables": []}}}}]})",
         {"No variables"}},
        {R"({"items": [{"name": "Bare slider", )" + sepia + R"(, "intensity": {"type": 2}}]})", {}},
        {R"({"items": [{"name": "Unknown", "keyEffectsCollection": [{"keyEffectItem": {"name": "EFFECT_NOPE"}}]}]})",
         {}},
        {R"({"items": [{"name": "Bad parameter", "keyEffectsCollection": [{"keyEffectItem": {"name": "EFFECT_SEPIA", "data": {"Threshold": "x"}}}]}]})",
         {"Bad parameter"}},
        {R"({"items": [{"name": "Null entries", "keyEffectsCollection": [null, {}, {"keyEffectItem": null}]}]})",
         {"Null entries"}},
    };
    for (const auto& c : cases) {
        QSettings().setValue(StoreKey(TOOL), QString::fromStdString(c.first));
        std::unique_ptr<Model> model;
        ASSERT_NO_THROW(model = Load()) << c.first;
        EXPECT_EQ(model->GetUserPresetNames(), c.second) << c.first;
        // Presets that were kept must also stand being read and reset. The range of "Wide", for
        // one, spans 2147483647 - (-2147483648) = 4294967295, which does not fit a 32-bit int.
        for (int row = 0; row < model->rowCount(model->index(1, 0)); ++row) {
            const QModelIndex preset = Preset(*model, 1, row);
            EXPECT_NO_THROW(model->data(preset, Model::IntensityRole)) << c.first;
            EXPECT_NO_THROW(model->setData(preset, QVariant(), Model::ResetSettingsRole)) << c.first;
        }
    }
}

// A preset of the configuration that cannot be read stops the loading, naming the preset.
TEST_F(EffectPresetModelTest, ConfigurationErrorsNameThePreset)
{
    auto model = std::make_unique<Model>(std::make_shared<TestFactory>(), TOOL);
    const QString path = m_folder.filePath("bad.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The variable names a setting that the effect lacks, which makes the slider invalid. Unlike a
    // stored user record, which is skipped, a faulty configured preset ends the parse.
    file.write(QByteArray::fromStdString(Config(
        R"([{"name": "Main presets", "items": [)" +
        PresetRecord(
            "Bad",
            R"("intensity": {"type": 2, "sliderSetting": {"name": "EFFECT_SEPIA", "data": {"begin": 0, "end": 1, "variables": [{"setting": "Nope"}]}}}, )") +
        "]}]")));
    file.close();
    RudidUtil::Config::PresetConfig config(TOOL);
    try {
        config.Parse(*model, std::string(), path.toStdString(), true);
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::invalid_argument& e) {
        // With position 0, rfind can match only at the start, so a result of 0 means that the
        // message begins with this text. What follows it is left open.
        EXPECT_EQ(
            std::string(e.what()).rfind("Preset \"Bad\" of group \"Main presets\" is not valid: Slider "
                                        "Setting(effectID: EFFECT_SEPIA, parameter: Nope) is not valid!",
                                        0),
            0u)
            << e.what();
    }
}

// Storing writes the file anew; a model whose data cannot be written leaves the stored text as it was.
TEST_F(EffectPresetModelTest, StoringIsAllOrNothing)
{
    const std::unique_ptr<Model> model = Load();
    model->setData(Preset(*model, 0, 0), QString("Mine"), Model::AddUserPresetRole);
    ASSERT_TRUE(RudidUtil::Config::PresetConfig::SavePresetsInfo(TOOL, *model));
    const QString stored = QSettings().value(StoreKey(TOOL)).toString();
    const QString fileName = QSettings().fileName();
    struct stat before
    {
    };
    ASSERT_EQ(stat(fileName.toLocal8Bit().constData(), &before), 0);

    // This model was not loaded, so it has no user group to write, and the save has to fail
    // without touching the stored text.
    Model noUserGroup(std::make_shared<TestFactory>(), TOOL);
    EXPECT_FALSE(RudidUtil::Config::PresetConfig::SavePresetsInfo(TOOL, noUserGroup));
    EXPECT_EQ(QSettings().value(StoreKey(TOOL)).toString(), stored);

    model->setData(Preset(*model, 0, 1), QString("More"), Model::AddUserPresetRole);
    ASSERT_TRUE(RudidUtil::Config::PresetConfig::SavePresetsInfo(TOOL, *model));
    struct stat after
    {
    };
    ASSERT_EQ(stat(fileName.toLocal8Bit().constData(), &after), 0);
    // Writing into the existing file would keep its inode number, so a different st_ino shows that
    // another file took over the path.
    EXPECT_NE(before.st_ino, after.st_ino) << "the file is replaced, not written over";
}

TEST_F(EffectPresetModelTest, WithoutAUserGroup)
{
    Model model(std::make_shared<TestFactory>(), TOOL);
    try {
        model.GetUserPresetNames();
        ADD_FAILURE() << "nothing thrown";
    } catch (const Exception& e) {
        // The text travels as boost error info. get_error_info gives a null pointer when the tag
        // is absent, so this line relies on the thrower attaching a TagDescription.
        EXPECT_EQ(*boost::get_error_info<TagDescription>(e), "User preset group not found.");
    }
    EXPECT_THROW(model.GetCustomGroup(), Exception);
}

TEST_F(EffectPresetModelTest, RemovingRows)
{
    const std::unique_ptr<Model> model = Load();
    model->setData(Preset(*model, 0, 0), QString("Mine"), Model::AddUserPresetRole);
    // Each refused call breaks one rule: groups cannot be removed, the count cannot reach past the
    // last row, the first row cannot be negative, and a preset has no rows below it.
    EXPECT_FALSE(model->removeRows(0, 1, QModelIndex()));
    EXPECT_EQ(model->rowCount(), 2);
    const QModelIndex user = model->index(1, 0);
    EXPECT_FALSE(model->removeRows(0, 2, user));
    EXPECT_FALSE(model->removeRows(-1, 1, user));
    EXPECT_FALSE(model->removeRows(0, 1, Preset(*model, 1, 0)));
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    EXPECT_TRUE(model->removeRows(0, 1, user));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(model->GetUserPresetNames().isEmpty());
}

// On a document: applying a preset clears the other silently; activation from the document's history.
TEST_F(EffectPresetModelTest, AppliedPresets)
{
    // Declared before the model so that it is destroyed after it, since the model is given the
    // document's controller.
    PresetDocument document;
    const std::unique_ptr<Model> model = Load();
    model->SetWorkspaceController(document.controller);
    const QModelIndex a = Preset(*model, 0, 0);
    const QModelIndex b = Preset(*model, 0, 1);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);

    model->setData(a, true, Model::AppliedRole);
    EXPECT_TRUE(model->data(a, Model::AppliedRole).toBool());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.last().at(0).toModelIndex(), a);
    EXPECT_EQ(changed.last().at(2).value<QVector<int>>(), QVector<int>{Model::AppliedRole});
    const unsigned steps = document.Steps();

    // Switching replaces the applied preset in the history: the step count stays the same and no
    // "reset" event is recorded, while A loses its mark.
    model->setData(b, true, Model::AppliedRole);
    EXPECT_FALSE(model->data(a, Model::AppliedRole).toBool());
    EXPECT_TRUE(model->data(b, Model::AppliedRole).toBool());
    EXPECT_EQ(document.Steps(), steps) << "B replaces A";
    EXPECT_EQ(document.CurrentPackage().GetPresetId(), "B");
    EXPECT_EQ(std::count(document.statistics.events.begin(), document.statistics.events.end(), "reset"), 0);
    // Starts at 9, a row that no group has here, so the 0 checked below must have been written by
    // GetActivePreset.
    unsigned long group = 9;
    EXPECT_EQ(model->GetActivePreset(group)->GetID(), "B");
    EXPECT_EQ(group, 0u);
    EXPECT_TRUE(model->HasUnsavedChanges());

    // A new user preset gets the current sliders as defaults and an id of its own; B stays applied.
    SliderSetting::List sliders = model->data(b, Model::SettingsRole).value<SliderSetting::List>();
    // Changes only a copy of the list, so the new position has to be written back through
    // SettingsRole.
    sliders[0].SetValue(6);
    model->setData(b, QVariant::fromValue(sliders), Model::SettingsRole);
    model->setData(b, true, Model::AppliedRole);
    EXPECT_EQ(document.Steps(), steps) << "B again replaces B";
    model->setData(b, QString("Mine"), Model::AddUserPresetRole);
    const QModelIndex mine = Preset(*model, 1, 0);
    EXPECT_EQ(model->data(mine, Model::SettingsDefaultRole).value<SliderSetting::List>()[0].Value(), 6);
    EXPECT_NE(model->data(mine, Model::IdRole).toString(), "B");
    EXPECT_TRUE(model->data(b, Model::AppliedRole).toBool());
    EXPECT_FALSE(model->data(mine, Model::AppliedRole).toBool());
    EXPECT_FALSE(model->data(mine, Model::ImageRole).value<QImage>().isNull());

    // Emptying the spy lets the next count stand for ActivatePreset alone. No preset has the id
    // "nothing", so B is cleared with one signal.
    changed.clear();
    model->ActivatePreset("nothing", document.Drawer().GetSettingsCore(-1).GetEffectsSettings());
    EXPECT_FALSE(model->data(b, Model::AppliedRole).toBool());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.last().at(2).value<QVector<int>>(), QVector<int>{Model::AppliedRole});
    EXPECT_FALSE(model->HasUnsavedChanges());

    model->ActivatePreset("B", document.Drawer().GetSettingsCore(-1).GetEffectsSettings());
    EXPECT_TRUE(model->data(b, Model::AppliedRole).toBool());
    EXPECT_EQ(model->data(b, Model::SettingsRole).value<SliderSetting::List>()[0].Value(), 6);

    // Tuning: start applies (clearing others), a value moves the intensity live, stop ends as one step.
    model->setData(a, QVariant::fromValue(TuneSettingType::Start), Model::TuneRole);
    EXPECT_TRUE(model->data(a, Model::AppliedRole).toBool());
    EXPECT_FALSE(model->data(b, Model::AppliedRole).toBool());
    // Counted after Start, so the single step expected below covers the intensity change and the
    // Stop.
    const unsigned tuned = document.Steps();
    model->setData(a, 50, Model::IntensityRole);
    model->setData(a, QVariant::fromValue(TuneSettingType::Stop), Model::TuneRole);
    EXPECT_EQ(document.Steps(), tuned + 1);
    EXPECT_EQ(model->data(a, Model::IntensityRole).toInt(), 50);

    model->ApplyCurrentChanges(false);
    EXPECT_FALSE(model->HasUnsavedChanges());
}

}  // namespace
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
