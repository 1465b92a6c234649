/*
 * Provides the polygon variant of the one-input effect painters, with its state held in the common
 * painter, effects package, brush and selection parts. The methods chain the helpers of those
 * parts, so the stored layout is decided by the parts and not by this class.
 */
#include <EditCore/Painters/SettingsPainterOneInputEffectPolygon.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterOneInputEffectPolygon, "SettingsPainterOneInputEffectPolygon")

SettingsPainterOneInputEffectPolygon::SettingsPainterOneInputEffectPolygon()
{
    // The selection part writes this flag out, so it belongs to the saved state and to equality.
    SetErase(false);
}

SettingsPainterOneInputEffectPolygon::~SettingsPainterOneInputEffectPolygon() = default;

void SettingsPainterOneInputEffectPolygon::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializePackage(serializer);
    SerializeWithBrush(serializer);
    SerializeSelection(serializer);
}

void SettingsPainterOneInputEffectPolygon::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializePackage(serializer);
    DeserializeWithBrush(serializer);
    DeserializeSelection(serializer);
}

bool SettingsPainterOneInputEffectPolygon::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    // The chain stops at the first part that differs; later parts are then not compared.
    return EqualsPainter(painter) && EqualsPackage(painter) && EqualsWithBrush(painter) &&
           EqualsSelection(painter);
}

}  // namespace DovizIded
}  // namespace Zelbor
