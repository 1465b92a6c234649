/*
 * Saves, loads and compares the eraser used in background removal, from the common painter part
 * and the shared smoothing level.
 */
#include <EditCore/Painters/SettingsPainterSelEraserRemoveBackground.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterSelEraserRemoveBackground,
                            "SettingsPainterSelEraserRemoveBackground")

SettingsPainterSelEraserRemoveBackground::SettingsPainterSelEraserRemoveBackground() = default;

SettingsPainterSelEraserRemoveBackground::~SettingsPainterSelEraserRemoveBackground() = default;

void SettingsPainterSelEraserRemoveBackground::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    // Only the level is added here. The "erase" key of the smoothing selection part is not
    // written, so the eraser role rests on the class itself.
    SerializeSmoothing(serializer);
}

void SettingsPainterSelEraserRemoveBackground::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializeSmoothing(serializer);
}

bool SettingsPainterSelEraserRemoveBackground::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    // The smoothing levels are compared only if the painter parts match.
    return EqualsPainter(painter) && EqualsSmoothing(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
