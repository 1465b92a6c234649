/*
 * Combines the common painter state with the blender state and adds no stored field of its own.
 * Both parts write to the same serializer, so a key used by one must not be taken by the other.
 */
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterEffectBlenderWithBrush, "SettingsPainterEffectBlenderWithBrush")

SettingsPainterEffectBlenderWithBrush::SettingsPainterEffectBlenderWithBrush() = default;

SettingsPainterEffectBlenderWithBrush::~SettingsPainterEffectBlenderWithBrush() = default;

void SettingsPainterEffectBlenderWithBrush::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializeBlender(serializer);
}

void SettingsPainterEffectBlenderWithBrush::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializeBlender(serializer);
}

bool SettingsPainterEffectBlenderWithBrush::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    // The painter part is compared first, so the effects settings are skipped when that already
    // differs.
    return EqualsPainter(painter) && EqualsBlender(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
