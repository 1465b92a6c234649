#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Reflection/SettingsReflection.h>

#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

// Reads and writes one real-valued parameter of an effect's settings by name (the intensity sliders of
// the filters drive effect parameters this way). The editing core's reflection of the settings class
// answers first; for classes it does not describe, a table of this library covers the shape-mask size
// and threshold of the tilt-shift and vignette settings ("Width", "Height", "Threshold" and "Width",
// "Height").
class TIRVANEUTIL_EXPORT InvokeEffectHelper
{
public:
    // Where the reflection of a class id comes from; empty when the class has none.
    using ReflectionLookup =
        std::function<std::shared_ptr<const DovizIded::SettingsReflection>(const std::string& classId)>;

    InvokeEffectHelper() = delete;

    // Whether the parameter exists for the effect class; never throws.
    static bool MethodExists(const std::string& name, const std::string& classId);
    // The parameter's value. std::invalid_argument "Get<name> function is not registerd for effect
    // <class id>" (and the call stack) when neither the reflection nor the table has it.
    static double InvokeGet(const std::string& name, const DovizIded::IEffectSettings::ConstPtr& settings);
    // Sets the parameter. The table hands the settings a changed copy of their value; std::invalid_argument
    // "Set<name> function is not registerd for effect <class id>" when neither has it.
    static void InvokeSet(const std::string& name, const DovizIded::IEffectSettings::Ptr& settings,
                          double value);

    // Replaces the editing core's reflection container as the source of reflections; an empty lookup
    // restores it. For tests of the table.
    static void SetReflectionLookup(ReflectionLookup lookup);
};

}  // namespace Tirvane
}  // namespace Zelbor
