/*
 * Makes settings objects by class id out of EffectCatalog, turning the catalog's null into an
 * exception so that callers of Create need no null check of their own.
 */
#include <EditCore/Effects/EffectSettingsFactory.h>

#include "Effects/EffectCatalog.h"

#include <EditCore/Exceptions/DovizIdedException.h>

#include <BaseRuntime/Exceptions/AddStack.h>

namespace Zelbor {
namespace DovizIded {

IEffectSettings::Ptr EffectSettingsFactory::Create(const std::string& classId)
{
    IEffectSettings::Ptr settings = EffectCatalog::Create(classId);
    if (!settings)
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("No effect settings for the class " + classId)));
    return settings;
}

// Also false for an effect declared without a creator, though the catalog has its traits.
bool EffectSettingsFactory::IsKnown(const std::string& classId)
{
    return EffectCatalog::CanCreate(classId);
}

std::vector<std::string> EffectSettingsFactory::GetClassIds()
{
    return EffectCatalog::GetClassIds();
}

}  // namespace DovizIded
}  // namespace Zelbor
