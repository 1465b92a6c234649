/*
 * Passes reflection lookups and the list of class ids on to EffectCatalog, using no state of its
 * own on the way.
 */
#include <EditCore/Reflection/ReflectionContainer.h>

#include "Effects/EffectCatalog.h"

namespace Zelbor {
namespace DovizIded {

ReflectionContainer::ReflectionContainer() = default;

std::shared_ptr<const SettingsReflection> ReflectionContainer::GetReflection(const std::string& classId) const
{
    return EffectCatalog::ReflectionOf(classId);
}

std::vector<std::string> ReflectionContainer::GetClassIds() const
{
    return EffectCatalog::GetReflectedClassIds();
}

std::shared_ptr<ReflectionContainer> GetReflectionContainer()
{
    // Built on the first call, once even if several threads arrive together, then shared.
    static const std::shared_ptr<ReflectionContainer> container(new ReflectionContainer());
    return container;
}

}  // namespace DovizIded
}  // namespace Zelbor
