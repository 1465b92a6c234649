/*
 * Builds a brush painter for one-input effects from four inherited parts: common painter, effects
 * package, effect settings with tag, and smoothing selection. Saving, loading and comparing visit
 * the parts in the same order, each through its own helper.
 */
#include <EditCore/Painters/SettingsPainterOneInputEffectBrush.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterOneInputEffectBrush, "SettingsPainterOneInputEffectBrush")

SettingsPainterOneInputEffectBrush::SettingsPainterOneInputEffectBrush()
{
    // This is only a starting value: DeserializeSelection reads the erase flag too, so stored data
    // can replace it.
    SetErase(false);
}

SettingsPainterOneInputEffectBrush::~SettingsPainterOneInputEffectBrush() = default;

void SettingsPainterOneInputEffectBrush::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializePackage(serializer);
    SerializeWithBrush(serializer);
    SerializeSelection(serializer);
}

void SettingsPainterOneInputEffectBrush::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializePackage(serializer);
    DeserializeWithBrush(serializer);
    DeserializeSelection(serializer);
}

bool SettingsPainterOneInputEffectBrush::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    // Two painters are equal only if all four parts are.
    return EqualsPainter(painter) && EqualsPackage(painter) && EqualsWithBrush(painter) &&
           EqualsSelection(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
