#include <EditCore/Reflection/ReflectionContainer.h>

#include "Reflection/ReflectionTables.h"

namespace Zelbor {
namespace DovizIded {

ReflectionContainer::ReflectionContainer()
{
    Reflection::AddToneColorReflections(m_reflections);
    Reflection::AddShapeBlurReflections(m_reflections);
    Reflection::AddFaceNeuralReflections(m_reflections);
    Reflection::AddRuntimeReflections(m_reflections);
    Reflection::AddCoreRecordReflections(m_reflections);
}

std::shared_ptr<const SettingsReflection> ReflectionContainer::GetReflection(const std::string& classId) const
{
    const auto found = m_reflections.find(classId);
    return found == m_reflections.end() ? nullptr : found->second;
}

std::vector<std::string> ReflectionContainer::GetClassIds() const
{
    std::vector<std::string> ids;
    for (const auto& entry : m_reflections)
        ids.push_back(entry.first);
    return ids;
}

std::shared_ptr<ReflectionContainer> GetReflectionContainer()
{
    static const std::shared_ptr<ReflectionContainer> container(new ReflectionContainer());
    return container;
}

}  // namespace DovizIded
}  // namespace Zelbor
