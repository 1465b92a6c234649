/*
 * Provides the wand variant of the one-input effect painters, built on the common painter, effects
 * package, brush and selection parts. Each part reads and writes its own keys in the painter's
 * node through a helper.
 */
#include <EditCore/Painters/SettingsPainterOneInputEffectWand.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterOneInputEffectWand, "SettingsPainterOneInputEffectWand")

SettingsPainterOneInputEffectWand::SettingsPainterOneInputEffectWand()
{
    // Begins as a non-erasing painter; DeserializeSelection may replace the flag with a stored
    // one.
    SetErase(false);
}

SettingsPainterOneInputEffectWand::~SettingsPainterOneInputEffectWand() = default;

void SettingsPainterOneInputEffectWand::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializePackage(serializer);
    SerializeWithBrush(serializer);
    SerializeSelection(serializer);
}

void SettingsPainterOneInputEffectWand::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    // Loading changes the painter in place, so keys missing from the selection data keep the
    // values it already has.
    DeserializePainter(serializer);
    DeserializePackage(serializer);
    DeserializeWithBrush(serializer);
    DeserializeSelection(serializer);
}

bool SettingsPainterOneInputEffectWand::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsPackage(painter) && EqualsWithBrush(painter) &&
           EqualsSelection(painter) && EqualsWand(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
