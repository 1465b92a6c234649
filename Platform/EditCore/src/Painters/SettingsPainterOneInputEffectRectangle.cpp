/*
 * Saves, loads and compares a rectangle painter for one-input effects. Besides the four inherited
 * parts used by its brush and lasso siblings, it keeps a radius of its own, which therefore
 * appears separately in each of the three methods.
 */
#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>

#include "Painters/PainterParts.h"

namespace Zelbor {
namespace DovizIded {

ZELBOR_DEFINE_PAINTER_CLASS(SettingsPainterOneInputEffectRectangle, "SettingsPainterOneInputEffectRectangle")

const std::string SettingsPainterOneInputEffectRectangle::RADIUS = "radius";

SettingsPainterOneInputEffectRectangle::SettingsPainterOneInputEffectRectangle()
{
    SetErase(false);
}

SettingsPainterOneInputEffectRectangle::~SettingsPainterOneInputEffectRectangle() = default;

void SettingsPainterOneInputEffectRectangle::Serialize(const SP<RudidUtil::ISerializer>& serializer) const
{
    SerializePainter(serializer);
    SerializePackage(serializer);
    SerializeWithBrush(serializer);
    SerializeSelection(serializer);
    // This "radius" key sits in the same node as the selection part's "smoothRadius", so the two
    // names must stay distinct.
    serializer->WriteInt64(RADIUS, m_radius);
}

void SettingsPainterOneInputEffectRectangle::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    DeserializePainter(serializer);
    DeserializePackage(serializer);
    DeserializeWithBrush(serializer);
    DeserializeSelection(serializer);
    // The stored number is 64 bits wide but is narrowed to int here, so the radius has to stay
    // within the int range to come back unchanged.
    m_radius = static_cast<int>(serializer->ReadInt64(RADIUS, m_radius));
}

bool SettingsPainterOneInputEffectRectangle::IsEqualTo(const ISettingsPainter& other) const
{
    const auto& painter = PainterParts::SameClass(*this, other);
    return EqualsPainter(painter) && EqualsPackage(painter) && EqualsWithBrush(painter) &&
           EqualsSelection(painter) && m_radius == painter.m_radius;
}

}  // namespace DovizIded
}  // namespace Zelbor
