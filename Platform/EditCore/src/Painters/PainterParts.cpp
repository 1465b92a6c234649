/*
 * Compares, stores and restores effect settings held by pointer; ReadEffect takes the class to
 * create from the node's name.
 */
#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {
namespace PainterParts {

const std::string KEY_PACKAGE_NAME = "packageName";
const std::string KEY_ITEM_NAME = "itemName";

bool SameEffect(const IEffectSettings::ConstPtr& a, const IEffectSettings::ConstPtr& b)
{
    if (a == b)
        return true;
    // Reached when the pointers differ, so at least one is set; the null tests keep the
    // dereference to two real objects.
    return a && b && *a == *b;
}

void WriteEffect(const Serializer& serializer, const std::string& key,
                 const IEffectSettings::ConstPtr& effect)
{
    if (effect)
        serializer->WriteObject(key, *effect);
}

void ReadEffect(const ConstSerializer& serializer, const std::string& key, IEffectSettings::Ptr& effect)
{
    const ConstSerializer node = serializer->GetChild(key);
    if (!node)
        return;
    const std::string classId = node->GetName();
    if (classId.empty())
        return;
    IEffectSettings::Ptr read = IEffectSettings::CreateEffectSettings(classId);
    read->Deserialize(node);
    // Assigned last, so a throw while creating or reading leaves the caller's pointer as it was.
    effect = read;
}

}  // namespace PainterParts
}  // namespace DovizIded
}  // namespace Zelbor
