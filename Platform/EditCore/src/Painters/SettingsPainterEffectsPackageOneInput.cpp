/*
 * Saves, loads and compares a painter that adds no fields of its own here to the common painter
 * part and the effects package part. Serialize and Deserialize run the two parts in the same order
 * on one serializer.
 */
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterEffectsPackageOneInput, "SettingsPainterEffectsPackageOneInput")

SettingsPainterEffectsPackageOneInput::SettingsPainterEffectsPackageOneInput() = default;

SettingsPainterEffectsPackageOneInput::~SettingsPainterEffectsPackageOneInput() = default;

void SettingsPainterEffectsPackageOneInput::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializePackage(serializer);
}

void SettingsPainterEffectsPackageOneInput::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // Both parts read from the same node, so a key added to one must not be in use by the other.
    DeserializePainter(serializer);
    DeserializePackage(serializer);
}

bool SettingsPainterEffectsPackageOneInput::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsPackage(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
