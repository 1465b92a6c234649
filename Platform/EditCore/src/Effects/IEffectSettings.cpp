/*
 * Finds effects in lists by class id and passes the making of new ones on to the factory, which
 * throws for an id it cannot make.
 */
#include <EditCore/Effects/EffectSettingsFactory.h>
#include <EditCore/Effects/IEffectSettings.h>

#include <algorithm>

namespace Zelbor {
namespace DovizIded {

namespace {

template <class List>
typename List::value_type FindIn(const List& list, const std::string& classId)
{
    // Lists may hold null entries, which are skipped before the class id is asked for.
    const auto found = std::find_if(list.begin(), list.end(), [&classId](const auto& effect) {
        return effect && effect->GetClassId() == classId;
    });
    // The first match wins when a class id occurs twice; no match gives a null pointer.
    return found == list.end() ? typename List::value_type() : *found;
}

}  // namespace

const std::string IEffectSettings::EFFECTS = "keyEffectsCollection";
// The face package saves each effect under this key, so a changed value would make packages saved
// earlier read back without effects.
const std::string IEffectSettings::EFFECT = "keyEffectItem";

IEffectSettings::~IEffectSettings() = default;

IEffectSettings::Ptr IEffectSettings::Find(const List& list, const std::string& classId)
{
    return FindIn(list, classId);
}

IEffectSettings::ConstPtr IEffectSettings::Find(const ConstList& list, const std::string& classId)
{
    return FindIn(list, classId);
}

IEffectSettings::ConstList IEffectSettings::ToConstList(const List& list)
{
    return ConstList(list.begin(), list.end());
}

IEffectSettings::Ptr IEffectSettings::CreateEffectSettings(const std::string& classId)
{
    return EffectSettingsFactory::Create(classId);
}

}  // namespace DovizIded
}  // namespace Zelbor
