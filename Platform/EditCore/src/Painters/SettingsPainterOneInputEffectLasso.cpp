/*
 * Saves, loads and compares a lasso painter for one-input effects, whose state is the sum of its
 * common painter, effects package, brush and selection parts. No lasso outline is stored by the
 * code here; the class adds only its id and a starting erase flag.
 */
#include <EditCore/Painters/SettingsPainterOneInputEffectLasso.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterOneInputEffectLasso, "SettingsPainterOneInputEffectLasso")

SettingsPainterOneInputEffectLasso::SettingsPainterOneInputEffectLasso()
{
    // Starts in the non-erasing state, which a stored "erase" value can change on loading.
    SetErase(false);
}

SettingsPainterOneInputEffectLasso::~SettingsPainterOneInputEffectLasso() = default;

void SettingsPainterOneInputEffectLasso::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializePackage(serializer);
    SerializeWithBrush(serializer);
    // SerializeSelection puts the blender in a child node, apart from the flat keys of the other
    // parts.
    SerializeSelection(serializer);
}

void SettingsPainterOneInputEffectLasso::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializePackage(serializer);
    DeserializeWithBrush(serializer);
    DeserializeSelection(serializer);
}

bool SettingsPainterOneInputEffectLasso::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsPackage(painter) && EqualsWithBrush(painter) &&
           EqualsSelection(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
