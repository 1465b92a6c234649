/*
 * Saves, loads and compares a selection lasso by passing everything to the common painter part;
 * the class itself contributes only its id.
 */
#include <EditCore/Painters/SettingsPainterSelLasso.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterSelLasso, "SettingsPainterSelLasso")

SettingsPainterSelLasso::SettingsPainterSelLasso() = default;

SettingsPainterSelLasso::~SettingsPainterSelLasso() = default;

void SettingsPainterSelLasso::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
}

void SettingsPainterSelLasso::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // Fields are loaded into the existing painter, which the factory has just created when it
    // calls this.
    DeserializePainter(serializer);
}

bool SettingsPainterSelLasso::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
