/*
 * Stores, restores and compares the common painter state together with the blender state. What
 * sets it apart from the brush painter in these methods is its class id, which operator==
 * compares, so the two are unequal even with the same settings.
 */
#include <EditCore/Painters/SettingsPainterEffectBlenderWithErase.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterEffectBlenderWithErase, "SettingsPainterEffectBlenderWithErase")

SettingsPainterEffectBlenderWithErase::SettingsPainterEffectBlenderWithErase() = default;

SettingsPainterEffectBlenderWithErase::~SettingsPainterEffectBlenderWithErase() = default;

void SettingsPainterEffectBlenderWithErase::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializeBlender(serializer);
}

void SettingsPainterEffectBlenderWithErase::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializeBlender(serializer);
}

bool SettingsPainterEffectBlenderWithErase::IsEqualTo(const ISettingsPainter& other) const
{
    // Throws std::bad_cast for a painter of another class.
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsBlender(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
