#pragma once

#include "Reflection/ReflectionBuilder.h"

#include <EditCore/Reflection/SettingsReflection.h>

#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace DovizIded {
namespace Reflection {

using ReflectionMap = std::map<std::string, std::shared_ptr<const SettingsReflection>>;

inline void Put(ReflectionMap& reflections, const std::shared_ptr<const SettingsReflection>& reflection)
{
    reflections[reflection->GetClassId()] = reflection;
}

// The reflections of the settings classes, by group. Field names are the names of the classes' fields,
// which the preset files use as keys.
void AddToneColorReflections(ReflectionMap& reflections);
void AddShapeBlurReflections(ReflectionMap& reflections);
void AddFaceNeuralReflections(ReflectionMap& reflections);
void AddRuntimeReflections(ReflectionMap& reflections);
void AddCoreRecordReflections(ReflectionMap& reflections);

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
