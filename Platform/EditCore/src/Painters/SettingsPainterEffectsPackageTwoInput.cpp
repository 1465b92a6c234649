/*
 * Combines the common painter part and the effects package part into a concrete painter that can
 * be saved, loaded and compared. A new inherited part would have to be added to Serialize,
 * Deserialize and IsEqualTo together, or a loaded copy could differ from its source.
 */
#include <EditCore/Painters/SettingsPainterEffectsPackageTwoInput.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterEffectsPackageTwoInput, "SettingsPainterEffectsPackageTwoInput")

SettingsPainterEffectsPackageTwoInput::SettingsPainterEffectsPackageTwoInput() = default;

SettingsPainterEffectsPackageTwoInput::~SettingsPainterEffectsPackageTwoInput() = default;

void SettingsPainterEffectsPackageTwoInput::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializePackage(serializer);
}

void SettingsPainterEffectsPackageTwoInput::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializePackage(serializer);
}

bool SettingsPainterEffectsPackageTwoInput::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    // The package parts are compared only when the painter parts are equal.
    return EqualsPainter(painter) && EqualsPackage(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
