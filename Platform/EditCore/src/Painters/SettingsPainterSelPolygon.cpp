/*
 * Saves, loads and compares a selection polygon whose handled state is the common painter part.
 * The points of a polygon are not stored by these methods.
 */
#include <EditCore/Painters/SettingsPainterSelPolygon.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterSelPolygon, "SettingsPainterSelPolygon")

SettingsPainterSelPolygon::SettingsPainterSelPolygon() = default;

SettingsPainterSelPolygon::~SettingsPainterSelPolygon() = default;

void SettingsPainterSelPolygon::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
}

void SettingsPainterSelPolygon::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
}

bool SettingsPainterSelPolygon::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    // Two polygons with equal painter parts are equal, whatever their identity as objects.
    return EqualsPainter(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
