/*
 * Holds the settings of an effect blended through a mask: identity, copying, deep comparison, the
 * blend level and the list of effects to apply. IsEqualTo casts and hands over to operator==,
 * which compares the two effect lists by content through SameEffects.
 */
#include <EditCore/Effects/SettingsEffectMaskBlender.h>

#include <algorithm>

namespace Zelbor {
namespace DovizIded {

namespace {

bool SameEffects(const IEffectSettings::ConstList& a, const IEffectSettings::ConstList& b)
{
    // Order and length both count. Two entries match when they are the same pointer, including
    // both null, or when both are set and their values are equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const IEffectSettings::ConstPtr& x, const IEffectSettings::ConstPtr& y) {
                          return x == y || (x && y && *x == *y);
                      });
}

}  // namespace

const std::string SettingsEffectMaskBlender::CLASS_ID = "EFFECT_MASK_BLENDER";

SettingsEffectMaskBlender::SettingsEffectMaskBlender()
{
    // A shape mask whose inside and outside are both full takes nothing away.
    ShapeMask.Background = ShapeMask.Foreground;
}

const std::string& SettingsEffectMaskBlender::GetClassId() const
{
    return CLASS_ID;
}

Proc::Settings* SettingsEffectMaskBlender::Clone() const
{
    return new SettingsEffectMaskBlender(*this);
}

bool SettingsEffectMaskBlender::IsEqualTo(const Proc::Settings& other) const
{
    // Throws std::bad_cast if other is not a mask blender.
    return *this == dynamic_cast<const SettingsEffectMaskBlender&>(other);
}

bool SettingsEffectMaskBlender::operator==(const SettingsEffectMaskBlender& other) const
{
    return SameEffects(PreEffects, other.PreEffects) && SameEffects(Effects, other.Effects) &&
           SelectionIndex == other.SelectionIndex && ShapeMask == other.ShapeMask &&
           UseSelection == other.UseSelection && Level == other.Level &&
           LevelWeighsSource == other.LevelWeighsSource &&
           WholeImageWithoutSelection == other.WholeImageWithoutSelection && StepMarker == other.StepMarker;
}

int SettingsEffectMaskBlender::EffectLevel() const
{
    constexpr int FULL = 255;
    // Level may hold any int, so it is clamped before use: 300 becomes 255. When the level weighs
    // the source it is inverted, so 55 yields 200 and 300 yields 0.
    const int level = std::clamp(Level, 0, FULL);
    return LevelWeighsSource ? FULL - level : level;
}

void SettingsEffectMaskBlender::SetEffectImpl(const IEffectSettings::ConstPtr& effect, bool replace)
{
    if (replace && effect) {
        const auto same =
            std::find_if(Effects.begin(), Effects.end(), [&effect](const IEffectSettings::ConstPtr& e) {
                // Entries can be null, hence the check before the class ids are compared.
                return e && e->GetClassId() == effect->GetClassId();
            });
        // Only the first entry of that class is replaced, and it keeps its place in the order.
        if (same != Effects.end()) {
            *same = effect;
            return;
        }
    }
    // Reached when replace is false, when effect is null, or when no entry has the same class id.
    Effects.push_back(effect);
}

}  // namespace DovizIded
}  // namespace Zelbor
