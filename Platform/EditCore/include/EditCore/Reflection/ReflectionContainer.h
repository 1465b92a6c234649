#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Reflection/SettingsReflection.h>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The reflections of the processing-settings classes by class id, as each effect declared its own beside
// its settings. One container serves the process; any thread may read it.
class EDITCORE_EXPORT ReflectionContainer
{
public:
    // The reflection of a class id; empty for a class without one.
    std::shared_ptr<const SettingsReflection> GetReflection(const std::string& classId) const;
    // Every class id with a reflection, in ascending order.
    std::vector<std::string> GetClassIds() const;

private:
    friend EDITCORE_EXPORT std::shared_ptr<ReflectionContainer> GetReflectionContainer();

    ReflectionContainer();
};

// The process's reflection container.
EDITCORE_EXPORT std::shared_ptr<ReflectionContainer> GetReflectionContainer();

}  // namespace DovizIded
}  // namespace Zelbor
