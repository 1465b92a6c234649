// Where an apply of effects goes: the sets that find a selection and the sets that clear the current
// step's package, told apart from the rest.

#include "DocumentTestSupport.h"

#include "Document/ApplyDispatcher.h"

#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/Effects/SegmentationSettings.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

enum class Effect
{
    Empty,
    Segmentation,
    Blur,
    // Not an effect: SetOf stores a null pointer for it, so a set can hold an entry with no
    // settings behind it.
    Null
};

// Keeps the order of the list, so a case can put the deciding effect behind others. The package
// gets a name but no index or item name here; a test that needs one sets it on the returned set.
EffectsSettings SetOf(const std::vector<Effect>& effects, const std::string& package)
{
    EffectsSettings settings;
    settings.GetPackage().SetName(package);
    for (Effect effect : effects) {
        switch (effect) {
            case Effect::Empty:
                settings.GetEffects().push_back(IEffectSettings::Ptr(new EmptySettings()));
                break;
            case Effect::Segmentation:
                settings.GetEffects().push_back(IEffectSettings::Ptr(new SegmentationSettings()));
                break;
            case Effect::Blur:
                settings.GetEffects().push_back(Blur(2.0));
                break;
            case Effect::Null:
                settings.GetEffects().push_back(nullptr);
                break;
        }
    }
    return settings;
}

// The index matters beside the name: the cases below use -1 for a step that still carries the
// package's name but has left the package.
HistoryStep StepOf(HistoryStep::Kind kind, const std::string& package, int index)
{
    HistoryStep step;
    step.kind = kind;
    step.settings.GetEffectsSettings().GetPackage().SetName(package);
    step.settings.GetEffectsSettings().GetPackage().SetIndex(index);
    return step;
}

// Only a set of nothing but empty effects under the name of the package the current step carries (an
// effects step, or a step that kept the package) clears it.
TEST(ApplyDispatcherTest, OnlyEmptyEffectsUnderTheCurrentPackageClearIt)
{
    using Kind = HistoryStep::Kind;
    struct Case
    {
        const char* name;
        std::vector<Effect> effects;
        std::string package;
        HistoryStep current;
        bool clears;
        // A row that leaves out this last value gets an empty item name. The row with "curves" has
        // only empty effects and a matching name, yet must not clear, because an item inside the
        // package is applying its work.
        std::string item = std::string();
    };
    // Each refusing row breaks one condition. An Identity step named "tone" clears at index 1 but
    // not at index -1, so the name alone does not show that the package was kept. In the row
    // without a package name both names are empty and therefore equal, and the answer is still
    // false.
    const std::vector<Case> cases = {
        {"empty effects of the package",
         {Effect::Empty, Effect::Empty},
         "tone",
         StepOf(Kind::Effects, "tone", 2),
         true},
        {"a step that kept the package", {Effect::Empty}, "tone", StepOf(Kind::Identity, "tone", 1), true},
        {"a step that left the package", {Effect::Empty}, "tone", StepOf(Kind::Identity, "tone", -1), false},
        {"another package", {Effect::Empty}, "tone", StepOf(Kind::Effects, "crop", 2), false},
        {"no package name", {Effect::Empty}, "", StepOf(Kind::Effects, "", 2), false},
        {"the opened image", {Effect::Empty}, "tone", StepOf(Kind::Opened, "tone", 0), false},
        {"no effects", {}, "tone", StepOf(Kind::Effects, "tone", 2), false},
        {"an item of the package applying its work",
         {Effect::Empty},
         "tone",
         StepOf(Kind::Effects, "tone", 2),
         false,
         "curves"},
        {"an effect among them",
         {Effect::Empty, Effect::Blur},
         "tone",
         StepOf(Kind::Effects, "tone", 2),
         false},
        {"a null effect among them",
         {Effect::Empty, Effect::Null},
         "tone",
         StepOf(Kind::Effects, "tone", 2),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectsSettings set = SetOf(c.effects, c.package);
        // The item name belongs to the set being applied, not to the current step, which StepOf
        // builds without one.
        set.GetPackage().SetItemName(c.item);
        EXPECT_EQ(ApplyDispatcher::ClearsPackage(set, c.current), c.clears);
    }
}

// A set finds a selection when any of its effects is a segmentation.
TEST(ApplyDispatcherTest, ASegmentationAnywhereFindsASelection)
{
    struct Case
    {
        const char* name;
        std::vector<Effect> effects;
        bool finds;
    };
    // The second row puts a null and a blur before the segmentation: the search has to pass over
    // an entry without settings and go on to the end. An empty set finds nothing.
    const std::vector<Case> cases = {
        {"a segmentation", {Effect::Segmentation}, true},
        {"a segmentation after others", {Effect::Null, Effect::Blur, Effect::Segmentation}, true},
        {"no segmentation", {Effect::Blur, Effect::Empty, Effect::Null}, false},
        {"no effects", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The package name is the same for each case, so only the effects can change the answer.
        EXPECT_EQ(ApplyDispatcher::FindsSelection(SetOf(c.effects, "segment")), c.finds);
    }
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
