/*
 * Makes the erasing counterpart of the one-input effect brush from the same four parts: common
 * painter, effects package, effect settings with tag, and smoothing selection. What sets it apart
 * here is its class id and the erase flag it starts with.
 */
#include <EditCore/Painters/SettingsPainterOneInputEffectEraser.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterOneInputEffectEraser, "SettingsPainterOneInputEffectEraser")

SettingsPainterOneInputEffectEraser::SettingsPainterOneInputEffectEraser()
{
    // The flag is set before any loading, so it also serves as the default when stored data has no
    // "erase" key.
    SetErase(true);
}

SettingsPainterOneInputEffectEraser::~SettingsPainterOneInputEffectEraser() = default;

void SettingsPainterOneInputEffectEraser::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializePackage(serializer);
    SerializeWithBrush(serializer);
    SerializeSelection(serializer);
}

void SettingsPainterOneInputEffectEraser::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    // The parts share one node, so their keys must differ.
    DeserializePackage(serializer);
    DeserializeWithBrush(serializer);
    DeserializeSelection(serializer);
}

bool SettingsPainterOneInputEffectEraser::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsPackage(painter) && EqualsWithBrush(painter) &&
           EqualsSelection(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
