/*
 * Checks the settings that describe an edit step: the constants used as names and keys, the set of
 * effects with its package and statistics, and the whole step record that gets serialized.
 * FilledCore builds a record with values away from the defaults, and both the round-trip test and
 * the copy test start from it. The tests share no other state and can run in any order. Whole
 * records are compared with the classes' own operator==, so a field is covered by the round trip
 * only if that operator looks at it.
 */
#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/PainterConstants.h>
#include <EditCore/Effects/BalanceLumaSettings.h>
#include <EditCore/Effects/EffectSettingsFactory.h>
#include <EditCore/Effects/RemoveBackgroundSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <EditCore/Statistics/StatisticSettings.h>

#include <MediaCore/Metadata/ImageMetadata.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

// Repeated values collapse in the set, so the two sizes agree only when nothing repeats: {0, 255,
// 255} gives 2 against 3. A failure names the group through the message but not the value that
// occurs twice.
template <class T>
void ExpectDistinct(const std::vector<T>& values, const char* what)
{
    EXPECT_EQ(std::set<T>(values.begin(), values.end()).size(), values.size()) << what;
}

TEST(PackagesTest, ConstantsOfEachKindAreDistinct)
{
    using D = DrawerConstants;
    // The type has to be spelled out here, since T cannot be deduced from a braced list. Choosing
    // std::string also makes this a comparison of text, whatever string type the constants have.
    ExpectDistinct<std::string>(
        {D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST, D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_ENHANCE,
         D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_AUTO_RESTORER, D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_DENOISE,
         D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE, D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DENOISE,
         D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_EFFECTS, D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_NONE,
         D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_REMOVE_BACKGROUND, D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET,
         D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RETOUCH, D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ROTATE,
         D::VAL_EFFECT_SETTINGS_PACKAGE_NAME_WHITE_BALANCE, std::string()},
        "package names, and the name of a new package");
    // 0 and 255 stand in the list because they share the mask's value range with the indices; an
    // index equal to either could not be told apart from it in a pixel.
    ExpectDistinct<int>(
        {0, 255, BrushConstants::INDEX_SELECT_FOREGROUND, BrushConstants::INDEX_SELECT_BACKGROUND,
         BrushConstants::INDEX_SELECT_FOUND, BrushConstants::INDEX_SELECT_REFINE_EDGE},
        "selection indices, the unmarked value and the plain selection");
    EXPECT_EQ(PainterConstants::MAX_POS, 2147483647);

    // Every effect class has its own class id; the factory keys them by it.
    const std::vector<std::string> ids = EffectSettingsFactory::GetClassIds();
    // Asking the created object for its id catches a factory entry that builds the wrong class,
    // which the check for distinct ids alone would let through.
    for (const std::string& id : ids)
        EXPECT_EQ(EffectSettingsFactory::Create(id)->GetClassId(), id);
    ExpectDistinct(ids, "class ids");

    std::vector<std::string> names;
    std::vector<std::string> keys;
    std::vector<std::string> values;
// The list macros apply these to each of their entries, so a name added to a list is checked
// without a change here. Three vectors are kept because uniqueness is required within a kind only:
// a key and a value may have the same text.
#define ZELBOR_NAME(name) names.push_back(IStatisticsEventHandler::name);
#define ZELBOR_KEY(name) keys.push_back(IStatisticsEventHandler::name);
#define ZELBOR_VALUE(name) values.push_back(IStatisticsEventHandler::name);
    ZELBOR_STATISTICS_EVENT_NAMES(ZELBOR_NAME)
    ZELBOR_STATISTICS_KEYS(ZELBOR_KEY)
    ZELBOR_STATISTICS_VALUES(ZELBOR_VALUE)
    ExpectDistinct(names, "event names");
    ExpectDistinct(keys, "parameter keys");
    ExpectDistinct(values, "parameter values");
#undef ZELBOR_NAME
#undef ZELBOR_KEY
#undef ZELBOR_VALUE
    // Unlike the lists above, the suffixes and the preference keys below are written out by hand,
    // so a new constant is checked only once it is added here.
    ExpectDistinct<std::string>(
        {IStatisticsEventHandler::SUFFIX_APPLIED, IStatisticsEventHandler::SUFFIX_CANCELED,
         IStatisticsEventHandler::SUFFIX_RESETED, IStatisticsEventHandler::SUFFIX_PLUS,
         IStatisticsEventHandler::SUFFIX_MINUS},
        "suffixes");

    namespace S = Settings;
    // Two preferences with the same key would be stored under one name and be read as each other,
    // hence one list for all of them rather than one for each group.
    ExpectDistinct<std::string>({S::SESSION,
                                 S::ID,
                                 S::ID_LIST,
                                 S::OPEN,
                                 S::FILE,
                                 S::FILES,
                                 S::PATH,
                                 S::VALUE,
                                 S::RECENT_PROJECTS,
                                 S::OPEN_COLLAGE,
                                 S::OPEN_COPYPASTE,
                                 S::OPEN_BACKGROUND,
                                 S::GEOMETRY,
                                 S::OFFSET_X,
                                 S::OFFSET_Y,
                                 S::WIDTH,
                                 S::HEIGHT,
                                 S::MAXIMIZED,
                                 S::FULLSCREEN,
                                 S::STATE,
                                 S::OPEN_MASK,
                                 S::SAVE_MASK,
                                 S::VERSION_NUMBER,
                                 S::SAVE_PROPERTY_EXTENTION},
                                "preference keys");
}

// Tells sharing from cloning: the constructor, a copy and SetEffectsConst keep the very pointers
// they are given, while Clone makes new effect objects. Code that changes an effect through one
// set therefore changes it for the sets copied from it as well.
TEST(PackagesTest, EffectsSetSharesItsEffectsAndClonesThem)
{
    const EffectsSettings empty;
    EXPECT_TRUE(empty.IsEnabled());
    EXPECT_TRUE(empty.GetEffects().empty());
    EXPECT_TRUE(empty.GetPackage().GetName().empty());
    EXPECT_EQ(empty.GetPackage().GetIndex(), -1);
    EXPECT_EQ(empty.GetPackage().GetCurrentToolID(), IToolsId::NoTool);
    EXPECT_FALSE(empty.GetStatisticSettings().IsOnce());
    EXPECT_TRUE(empty.GetStatisticSettings().IsEnabled());

    const SP<IEffectSettings> vibrance(new VibranceSettings());
    EffectsSettings one(vibrance);
    // This has to be an ASSERT, because the next line indexes element 0 and must not run on an
    // empty list.
    ASSERT_EQ(one.GetEffects().size(), 1u);
    EXPECT_EQ(one.GetEffects()[0], vibrance);

    const EffectsSettings copy(one);
    EXPECT_EQ(copy.GetEffects()[0], vibrance) << "a copy shares the effect objects";
    const SP<EffectsSettings> clone = one.Clone();
    // The pointers differ while the next line finds the sets equal, so equality goes by the
    // effects' content and not by their addresses.
    EXPECT_NE(clone->GetEffects()[0], vibrance);
    EXPECT_TRUE(*clone == one);
    // The change is made in the object that both one and copy hold. The clone keeps the earlier
    // Strength and becomes unequal, while copy still equals one.
    dynamic_cast<VibranceSettings&>(*vibrance).GetSettings().Strength = 40;
    EXPECT_FALSE(*clone == one) << "a clone has effects of its own";
    EXPECT_TRUE(copy == one);

    IEffectSettings::ConstList constList = {IEffectSettings::ConstPtr(new BalanceLumaSettings())};
    EffectsSettings fromConst;
    fromConst.SetEffectsConst(constList);
    // The list was handed over as pointers to const, yet GetEffects gives writable access to the
    // same objects, so the 9 written here is visible through constList. A caller that needs its
    // effects unchanged must pass copies.
    dynamic_cast<BalanceLumaSettings&>(*fromConst.GetEffects()[0]).GetSettings().Shadows = 9;
    EXPECT_EQ(
        dynamic_cast<const Proc::SettingsEffectBalanceLuma&>(constList[0]->GetEffectSettingsRef()).Shadows, 9)
        << "the set takes the objects themselves";
    EXPECT_EQ(fromConst.EffectsConst()[0], constList[0]);
}

TEST(PackagesTest, ResetStepsAreRecognised)
{
    // The package name decides whether a step is a reset at all, and the reset index only how far
    // it goes: -1 and 0 mean everything, 3 does not. With another name the index has no say, as
    // the last case shows.
    struct Case
    {
        std::string name;
        int resetIndex;
        bool reset;
        bool resetAll;
    };
    const std::vector<Case> cases = {
        {DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET, -1, true, true},
        {DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET, 0, true, true},
        {DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET, 3, true, false},
        {DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST, -1, false, false},
    };
    for (const Case& c : cases) {
        EffectsSettings settings;
        settings.GetPackage().SetName(c.name);
        settings.GetPackage().SetResetIndex(c.resetIndex);
        EXPECT_EQ(settings.IsReset(), c.reset) << c.name << " " << c.resetIndex;
        EXPECT_EQ(settings.IsResetAll(), c.resetAll) << c.name << " " << c.resetIndex;
    }
}

// Values are chosen to differ from the defaults, for example index 4 instead of -1 and disabled
// instead of enabled. A field left at its default would compare equal even if writing or copying
// lost it, so a new field needs a value here too.
SettingsCore FilledCore()
{
    SettingsCore core;
    core.GetPassThroughSettings().SetResolution(300.0);
    EffectsSettings& effects = core.GetEffectsSettings();
    EffectsSettingsPackage& package = effects.GetPackage();
    package.SetName(DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RETOUCH);
    package.SetIndex(4);
    package.SetItemName("skin");
    package.SetPaintModeName("RETOUCH_SKIN_BRUSH");
    package.SetPresetId("preset-1");
    package.SetBlendValue(127);
    package.SetResetIndex(3);
    package.SetStepIndex(6);
    package.SetCurrentTool(IToolsId::Retouch);
    package.SetPreserveToolIdOnUndo(true);
    Proc::SettingsEffectRemoveBackground removal;
    removal.PositionX = 0.25;
    // The null in the middle is deliberate: the list must come back with three places, the second
    // still empty. A reader that skipped null entries would return two effects and shift the last
    // one.
    effects.GetEffects() = {new RemoveBackgroundSettings(removal), nullptr, new VibranceSettings()};
    StatisticSettings statistics(IStatisticsEventHandler::NAME_RETOUCH_APPLIED, {{"a", "b"}});
    statistics.SetSubName("skin");
    statistics.SetOnce(true);
    statistics.SetEnabled(false);
    statistics.SetEffectNames({"EFFECT_A", "EFFECT_B"});
    effects.SetStatisticSettings(statistics);
    effects.SetEnabled(false);
    // The background is optional and absent from a default record, so it has to be created before
    // it can be filled.
    const SP<BackgroundSettings> background(new BackgroundSettings());
    background->SetColor(Proc::Color(1, 2, 3, 4));
    background->SetSizeValid(true);
    background->SetWidth(640);
    background->SetHeight(480);
    background->SetImagePath("/pictures/sea.jpg");
    core.SetBackgroundSettings(background);
    return core;
}

TEST(PackagesTest, StepSettingsReadBackWhatTheyWrote)
{
    const SettingsCore defaults;
    EXPECT_DOUBLE_EQ(defaults.GetPassThroughSettings().GetResolution(), -1.0);
    EXPECT_FALSE(defaults.GetBackgroundSettings());

    // The default record covers the absent background and the empty effect list, the filled one
    // the values that are set.
    for (const SettingsCore& core : {defaults, FilledCore()}) {
        const SP<RudidUtil::SerializerString> written = RudidUtil::SerializerString::Create();
        core.Serialize(written);
        SettingsCore read;
        // Only the text passes to the second serializer, so nothing the first one holds in memory
        // can help the reading.
        read.Deserialize(RudidUtil::SerializerString::Create(written->ToString()));
        EXPECT_TRUE(read == core) << written->ToString();
    }
}

// A copied record has a background object of its own, although it is held through a pointer: width
// 1 in the copy leaves 640 in the source. This differs from EffectsSettings, whose copies share
// their effect objects.
TEST(PackagesTest, StepSettingsCopiesAreIndependent)
{
    const SettingsCore core = FilledCore();
    SettingsCore copy = core;
    EXPECT_TRUE(copy == core);
    copy.GetPassThroughSettings().SetResolution(72.0);
    copy.GetBackgroundSettings()->SetWidth(1);
    copy.GetEffectsSettings().GetPackage().SetIndex(9);
    EXPECT_DOUBLE_EQ(core.GetPassThroughSettings().GetResolution(), 300.0);
    EXPECT_EQ(core.GetBackgroundSettings()->GetWidth(), 640);
    EXPECT_EQ(core.GetEffectsSettings().GetPackage().GetIndex(), 4);
    // Assignment is checked apart from construction: it has to replace the 72.0, the 1 and the 9
    // set above, in an object that already owns a background.
    copy = core;
    EXPECT_TRUE(copy == core);
}

TEST(PackagesTest, StatisticParametersAreWrittenAsText)
{
    StatisticSettings statistics("event", {});
    EXPECT_FALSE(statistics.IsOnce());
    EXPECT_TRUE(statistics.IsEnabled());
    statistics.AddSetting("text", std::string("value"));
    // A string literal converts to bool more readily than to std::string under the overload rules,
    // so without care for this case "words" could be recorded as a yes.
    statistics.AddSetting("literal", "words");
    statistics.AddSetting("yes", true);
    statistics.AddSetting("no", false);
    statistics.AddSetting("int", 2048);
    // Whole numbers given as double lose the fraction, so 15.0 is written as "15", while 0.5 keeps
    // its digits.
    statistics.AddSetting("real", 15.0);
    statistics.AddSetting("fraction", 0.5);
    const ParamListString expected = {{"text", "value"},
                                      {"literal", "words"},
                                      {"yes", IStatisticsEventHandler::VAL_YES},
                                      {"no", IStatisticsEventHandler::VAL_NO},
                                      {"int", "2048"},
                                      {"real", "15"},
                                      {"fraction", "0.5"}};
    EXPECT_EQ(statistics.GetParams(), expected);
}

TEST(PackagesTest, ResolutionGoesIntoTheMetadata)
{
    using M = Proc::IImageMetadata;
    const auto text = [](const M& metadata, const std::string& tag) {
        // The child is looked up before it is read, so that a tag that was not written shows as a
        // text of its own in the comparisons.
        const Core::Property entry = metadata.GetTag(M::EXIF, M::BLOCK_IMAGE, tag);
        return entry.ChildExists(M::TEXT_VALUE) ? entry[M::TEXT_VALUE].GetString() : std::string("<absent>");
    };
    // One metadata object serves all three calls, so their order matters: the check for absent
    // tags has to precede the first real resolution, and the last call must replace the values
    // already there.
    Proc::ImageMetadata metadata;
    PassThroughSettings().FillMetadataSettings(metadata);
    EXPECT_EQ(text(metadata, M::TAG_XRESOLUTION), "<absent>") << "no resolution, no tags";

    PassThroughSettings(300.0).FillMetadataSettings(metadata);
    EXPECT_EQ(text(metadata, M::TAG_XRESOLUTION), "300/1");
    EXPECT_EQ(text(metadata, M::TAG_YRESOLUTION), "300/1");
    EXPECT_EQ(text(metadata, M::TAG_RESOLUTION_UOM), M::VAL_RESOLUTION_UOM_PPI);
    // The resolution is stored as a fraction in lowest terms: 300.0 becomes 300/1, and 72.5
    // becomes 145/2.
    PassThroughSettings(72.5).FillMetadataSettings(metadata);
    EXPECT_EQ(text(metadata, M::TAG_XRESOLUTION), "145/2");
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
