/*
 * Saves, loads and compares the refining brush used in background removal, made of the common
 * painter part and the shared smoothing level. The three methods must cover the same parts for a
 * loaded copy to equal its source.
 */
#include <EditCore/Painters/SettingsPainterSelBrushRefineRemoveBackground.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterSelBrushRefineRemoveBackground,
                            "SettingsPainterSelBrushRefineRemoveBackground")

SettingsPainterSelBrushRefineRemoveBackground::SettingsPainterSelBrushRefineRemoveBackground() = default;

SettingsPainterSelBrushRefineRemoveBackground::~SettingsPainterSelBrushRefineRemoveBackground() = default;

void SettingsPainterSelBrushRefineRemoveBackground::Serialize(
    const SP<RudidUtil::ISerializer>& serializer) const
{
    // The painter part is written first, and Deserialize keeps to the same order.
    SerializePainter(serializer);
    SerializeSmoothing(serializer);
}

void SettingsPainterSelBrushRefineRemoveBackground::Deserialize(
    const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializeSmoothing(serializer);
}

bool SettingsPainterSelBrushRefineRemoveBackground::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    // A different smoothing level alone makes two of these brushes unequal.
    return EqualsPainter(painter) && EqualsSmoothing(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
