/*
 * Provides the edge removal settings with their identifier, a heap copy and a comparison through
 * the base class.
 */
#include <PictureParams/SettingsEffectEdgeRemove.h>

namespace Zelbor {
namespace Proc {

const std::string SettingsEffectEdgeRemove::CLASS_ID = "EFFECT_EDGE_REMOVE";

const std::string& SettingsEffectEdgeRemove::GetClassId() const
{
    return CLASS_ID;
}

Settings* SettingsEffectEdgeRemove::Clone() const
{
    return new SettingsEffectEdgeRemove(*this);
}

bool SettingsEffectEdgeRemove::IsEqualTo(const Settings& other) const
{
    // Throws std::bad_cast when the other object is of an unrelated class.
    return *this == dynamic_cast<const SettingsEffectEdgeRemove&>(other);
}

}  // namespace Proc
}  // namespace Zelbor
