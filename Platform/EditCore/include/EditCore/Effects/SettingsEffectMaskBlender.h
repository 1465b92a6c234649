#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/IEffectSettings.h>

#include <PictureParams/SettingsEffectShapeMask.h>

#include <MediaCore/Settings/Settings.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The settings of the mask blender: effects whose result is blended into the image through the
// selection mask and a shape mask. What an EffectsPackageWithBrushSettings carries.
//
// The blend of one pixel is the effects' level (EffectLevel) / 255 times the mask value / 255 times the
// shape-mask value / 255.
class EDITCORE_EXPORT SettingsEffectMaskBlender : public Proc::Settings
{
public:
    static const std::string CLASS_ID;

    SettingsEffectMaskBlender();

    const std::string& GetClassId() const override;
    Proc::Settings* Clone() const override;
    bool IsEqualTo(const Proc::Settings& other) const override;

    // Every field equal; the effects of the two lists compare one by one with their own equality.
    bool operator==(const SettingsEffectMaskBlender& other) const;
    bool operator!=(const SettingsEffectMaskBlender& other) const { return !(*this == other); }

    // Puts effect into the effect list: with replace, in the place of the list's effect of the same
    // class id when there is one; at the end otherwise.
    void SetEffectImpl(const IEffectSettings::ConstPtr& effect, bool replace);

    // The weight of the blended effects, 0 to 255: Level, or 255 - Level with LevelWeighsSource (Level
    // taken within 0 to 255).
    int EffectLevel() const;

    // Effects run on the whole image before the blended ones.
    IEffectSettings::ConstList PreEffects;
    // The blended effects, in the order they run.
    IEffectSettings::ConstList Effects;
    // The selection index the blend is limited to; -1 for every marked pixel.
    int SelectionIndex = -1;
    // Multiplied into the blend; its defaults cover the whole image.
    Proc::SettingsEffectShapeMask ShapeMask;
    // Limit the blend to the document's selection mask.
    bool UseSelection = false;
    // The blend strength, 0 to 255: the weight of the blended effects (255 gives them whole), or with
    // LevelWeighsSource the weight of the image they start from.
    int Level = 255;
    // Level weighs the image the blended effects start from, as a package's blend value does: 255 keeps
    // it unchanged, 1 gives nearly all of the effects. Off in records made before it, which keep their
    // meaning.
    bool LevelWeighsSource = false;
    // With UseSelection: an empty selection blends the whole image instead of nothing.
    bool WholeImageWithoutSelection = false;
    // The document step the settings were made for; -1 for a new step.
    int StepMarker = -1;
};

}  // namespace DovizIded
}  // namespace Zelbor
