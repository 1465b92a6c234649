#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Reflection/SettingsReflection.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// What the document needs to know of an effect besides its settings.
struct EffectTraits
{
    EffectTraits(bool isPerPixel = false, bool givesNewFrame = false,
                 std::function<bool(const Proc::Settings&)> perPixelOnlyWhen = nullptr)
        : perPixel(isPerPixel), newFrame(givesNewFrame), perPixelWhen(std::move(perPixelOnlyWhen))
    {
    }

    // The result at a pixel depends on that pixel alone and on the settings: the document runs the effect
    // band by band in parallel, each band on an effect instance of its own.
    bool perPixel = false;
    // The runtime effect hands back a frame of its own (another size or layout) instead of changing the
    // frame it is given: it is given the frame without a copy.
    bool newFrame = false;
    // When set, the effect is per-pixel only with the settings it accepts (an effect that measures the
    // whole frame with some settings).
    std::function<bool(const Proc::Settings&)> perPixelWhen;

    // When set, the effect looks at neighbouring pixels over distances its settings give in pixels (radii,
    // sigmas, kernel sizes), and this rewrites such settings for the image scaled by factor (0 < factor), so
    // that the effect on the scaled image looks like the effect on the full image scaled alike. Effects
    // whose look does not depend on the image's size (tiles counted per image) leave the settings alone.
    std::function<void(Proc::Settings& settings, double factor)> scaleSettings;

    // The effect's time on a picture next to that of a quick per-pixel effect (1) on it: the effects of a
    // step share the step's progress by it.
    double cost = 1.0;

    // Whether the effect with these settings is per-pixel.
    bool IsPerPixel(const Proc::Settings& settings) const
    {
        return perPixel && (!perPixelWhen || perPixelWhen(settings));
    }
    // Whether the effect with these settings looks on a scaled image as on the full image scaled alike,
    // given its settings scaled by ScaledCopy: per-pixel, or with a scaleSettings.
    bool IsScalable(const Proc::Settings& settings) const { return IsPerPixel(settings) || scaleSettings; }

    // These traits with the cost given.
    EffectTraits WithCost(double value) const
    {
        EffectTraits traits = *this;
        traits.cost = value;
        return traits;
    }

    // Traits of an effect that looks at neighbouring pixels over the distances scale rewrites.
    static EffectTraits Spatial(std::function<void(Proc::Settings& settings, double factor)> scale)
    {
        EffectTraits traits;
        traits.scaleSettings = std::move(scale);
        return traits;
    }
};

// The effects the editing core knows, each declared once beside its settings wrapper (EffectDeclaration)
// or, for settings classes used without a wrapper of their own, by DeclareReflected: how its
// settings object is made, its traits and the reflection of its fields. The settings factory, the effect
// runner, the previews and the reflection container (presets, sessions) read it.
class EDITCORE_EXPORT EffectCatalog
{
public:
    using Creator = std::function<IEffectSettings::Ptr()>;

    using Reflection = std::shared_ptr<const SettingsReflection>;

    // Declares the effect of a settings class (classId, a settings class's static CLASS_ID, is read on the
    // catalog's next question, so it may be declared while the static objects are made). Without create, the
    // core makes the effect itself and callers cannot ask for it by class id; without reflection, its
    // settings are neither saved nor read by field. A second declaration replaces the first.
    static void Declare(const std::string& classId, Creator create, EffectTraits traits,
                        Reflection reflection = nullptr);
    // Removes the declaration of a class id (the effects of a plug-in that goes away).
    static void Withdraw(const std::string& classId);
    // The traits of a class id; none for a class nobody declared.
    static EffectTraits TraitsOf(const std::string& classId);
    // A new settings object of the class id; null when it cannot be made by class id.
    static IEffectSettings::Ptr Create(const std::string& classId);
    static bool CanCreate(const std::string& classId);
    // The class ids that can be made, sorted.
    static std::vector<std::string> GetClassIds();
    // The reflection of a class id; null when none was declared.
    static Reflection ReflectionOf(const std::string& classId);
    // The class ids declared with a reflection, sorted.
    static std::vector<std::string> GetReflectedClassIds();
    // A copy of effect for the image scaled by factor (0 < factor): its settings rewritten by its traits'
    // scaleSettings, or as they are when its traits have none.
    static IEffectSettings::Ptr ScaledCopy(const IEffectSettings& effect, double factor);
};

}  // namespace DovizIded
}  // namespace Zelbor
